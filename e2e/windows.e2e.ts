// The Windows build of the headless host, bativa-web.exe, run under Wine and driven by
// Linux Chromium as a mason would use it: the setup assistant, one site saved, its
// sheet exported as a PDF into the Documents folder of the Wine profile, and Wi-Fi
// sharing switched on, its server answering on loopback.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { bativaWebWindows, winePrefix } from './harness';
import {
  button, DESKTOP, hostForThisFile, openModule, openRecord, openTeam, rows, setUp, SITES, switchSharingOn,
  typeSiteFields, waitForText,
} from './page_helpers';

// Without the Windows build (`make windows`) there is nothing to run.
const built = existsSync(bativaWebWindows);
const hosted = built ? hostForThisFile('windows', {}, bativaWebWindows) : undefined;

// A path of the Wine profile ("C:\users\…") as a path of this machine.
function unixPath(windowsPath: string): string {
  const match = /^C:\\(.*)$/i.exec(windowsPath);
  assert.ok(match, windowsPath);
  return join(winePrefix, 'drive_c', ...(match[1] as string).split('\\'));
}

test('bativa-web.exe under Wine serves the application to Chromium, host commands included', {
  skip: built ? false : 'no Windows build (make windows)',
}, async () => {
  if (!hosted) return;
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url);

  // One site saved through the register's form.
  await openModule(page, SITES);
  await button(page, 'Ajouter Chantier maçonnerie').click();
  await typeSiteFields(page);
  await page.getByLabel('Fin prévue *', { exact: true }).fill('24/12/2026');
  await button(page, 'Enregistrer').click();
  await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
  const sites = await rows<Record<string, unknown>>(page, 'chantiers_maconnerie');
  assert.deepEqual(sites.map((s) => [s['client_nom'], s['reste_a_payer']]), [['Mme Mabiala Joséphine', 15000]]);

  // Its sheet exported into Documents\KOLVAR Bativa of the Wine profile.
  await openModule(page, SITES);
  await openRecord(page, 0);
  await button(page, 'Exporter PDF').click();
  const saved = page.locator('.barre-info p', { hasText: /^Fichier enregistré dans : / });
  await saved.waitFor();
  const message = (await saved.textContent()) ?? '';
  const path = /^Fichier enregistré dans : (.*) \(Portrait \(A4 vertical\)\)$/.exec(message)?.[1];
  assert.match(path ?? message, /^C:\\users\\[^\\]+\\Documents\\KOLVAR Bativa\\CHA-\d{4}-\d{4}\.pdf$/);
  const pdf = unixPath(path as string);
  assert.ok(existsSync(pdf), pdf);
  const text = spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
  assert.equal(text.status, 0, text.stderr);
  assert.match(text.stdout, /Mme Mabiala Joséphine/);

  // The Wi-Fi server on Winsock, switched on from the Équipe screen.
  await openTeam(page);
  const urlBase = await switchSharingOn(page);
  const info = await fetch(`${urlBase}/api/wifi/info`);
  assert.equal(info.status, 200);
  const about = await info.json() as Record<string, unknown>;
  assert.equal(about['app_nom'], 'KOLVAR Bativa');
  assert.equal(about['mode_principal'], true);
  assert.equal(typeof about['revision'], 'number');
  assert.deepEqual(errors, []);
});
