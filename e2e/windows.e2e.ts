// The Windows build of the headless host, bativa-web.exe, run under Wine and driven by
// Linux Chromium: the setup assistant, one record saved, a PDF (drawn by
// bativa-outils.exe) saved through the bridge into the Documents folder of the Wine
// profile, and the Wi-Fi server started and answering on loopback.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { bativaWebWindows, programCommand, root, temporaryFolder, winePrefix } from './harness';
import { button, DESKTOP, hostForThisFile, rows, setUp, typeSiteFields, waitForText } from './page_helpers';

declare const BATIVA_BUILD: string;

const outils = join(BATIVA_BUILD, 'windows', 'bativa-outils.exe');
// Without the Windows build (`make windows`) there is nothing to run.
const built = existsSync(bativaWebWindows) && existsSync(outils);
const hosted = built ? hostForThisFile('windows', {}, bativaWebWindows) : undefined;

// A path of the Wine profile ("C:\users\…") as a path of this machine.
function unixPath(windowsPath: string): string {
  const match = /^C:\\(.*)$/i.exec(windowsPath);
  assert.ok(match, windowsPath);
  return join(winePrefix, 'drive_c', ...(match[1] as string).split('\\'));
}

// A record sheet drawn by bativa-outils.exe, as base64.
function pdfFromOutils(): string {
  const work = temporaryFolder('windows-pdf');
  try {
    writeFileSync(join(work.path, 'fiche.json'), JSON.stringify({
      titre: 'Fiche chantier', reference: 'CHA-2026-0001', dateDocument: '24/12/2026',
      structure: { nomOrganisme: 'Maçonnerie Mabiala & Fils', villeSignature: 'Brazzaville' },
      entetes: ['Champ', 'Valeur'], lignes: [['Nom du client', 'Mme Mabiala Joséphine']], orientation: 'portrait',
    }));
    const [command, args] = programCommand(outils, ['pdf', join(work.path, 'fiche.json'), join(work.path, 'fiche.pdf')]);
    const run = spawnSync(command, args, { cwd: root, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return readFileSync(join(work.path, 'fiche.pdf')).toString('base64');
  } finally {
    work.remove();
  }
}

test('bativa-web.exe under Wine serves the application to Chromium, host commands included', {
  skip: built ? false : 'no Windows build (make windows)',
}, async () => {
  if (!hosted) return;
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url);

  // One site saved through the register's form.
  await page.locator('.barre-laterale').getByRole('button', { name: 'Chantiers et clients' }).click();
  await button(page, 'Ajouter Chantier maçonnerie').click();
  await typeSiteFields(page);
  await page.getByLabel('Fin prévue *', { exact: true }).fill('24/12/2026');
  await button(page, 'Enregistrer').click();
  await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
  const sites = await rows<Record<string, unknown>>(page, 'chantiers_maconnerie');
  assert.deepEqual(sites.map((s) => [s['client_nom'], s['reste_a_payer']]), [['Mme Mabiala Joséphine', 15000]]);

  // A PDF saved into Documents\KOLVAR Bativa of the Wine profile.
  const saved = await page.evaluate((contenuBase64) => (window as unknown as {
    __KOLVAR_HOTE__: { invoke: (command: string, args: object) => Promise<string> };
  }).__KOLVAR_HOTE__.invoke('enregistrer_fichier_local', {
    dossierApp: 'KOLVAR Bativa', nomFichier: 'Fiche chantier.pdf', contenuBase64, ouvrirApres: false,
  }), pdfFromOutils());
  assert.match(saved, /^C:\\users\\[^\\]+\\Documents\\KOLVAR Bativa\\Fiche chantier\.pdf$/);
  const pdf = unixPath(saved);
  assert.ok(existsSync(pdf), pdf);
  const text = spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
  assert.match(text.stdout, /Maçonnerie Mabiala & Fils/);

  // The Wi-Fi server on Winsock: started through the bridge, answering on loopback.
  const snapshot = JSON.stringify({
    app_nom: 'KOLVAR Bativa', app_version: '1.0.1', structure: { nomOrganisme: 'Maçonnerie Mabiala & Fils' },
    tables: {}, comptes: [], invitations: [],
  });
  const status = JSON.parse(await page.evaluate((snapshotJson) => (window as unknown as {
    __KOLVAR_HOTE__: { invoke: (command: string, args: object) => Promise<string> };
  }).__KOLVAR_HOTE__.invoke('demarrer_serveur_wifi', { port: 0, snapshotJson }), snapshot)) as {
    actif: boolean; port: number; url_base: string;
  };
  assert.equal(status.actif, true);
  assert.equal(status.url_base, `http://127.0.0.1:${status.port}`);
  const info = await fetch(`http://127.0.0.1:${status.port}/api/wifi/info`);
  assert.equal(info.status, 200);
  const { revision, ...about } = await info.json() as Record<string, unknown>;
  assert.deepEqual(about, {
    app_nom: 'KOLVAR Bativa', app_version: '1.0.1', mode_principal: true, structure_nom: 'Maçonnerie Mabiala & Fils',
  });
  assert.equal(typeof revision, 'number');
  assert.deepEqual(errors, []);
});
