// The synchronisation package as the owner uses it on the Équipe screen, in Chromium
// against bativa-web: an export whose file another PC imports, a record changed on
// both sides shown in the conflict dialog and resolved either way (versions 4 and 4 →
// 5, journalled), Escape and back dropping the pending conflicts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  button, capture, DESKTOP, eventually, hostForThisFile, journal, openTeam, PHONE, putRows, rows, setUp, text,
  waitForText,
} from './page_helpers';
import type { Viewport } from './page_helpers';

const hosted = hostForThisFile('paquet');
const documents = () => join(hosted.profile(), 'Documents', 'KOLVAR Bativa');
const SITES = 'chantiers_maconnerie';
const DIALOG = '.dialogue-conflit';

const site = (id: string, version: number, montant: number) => ({
  id, op_uuid: `op-${id}-${version}-${montant}`, version_enregistrement: version, cree_le: '2026-11-05T09:14:03.512Z',
  modifie_le: '2026-11-05T09:14:03.512Z', est_exemple: false, est_formation: false, code_chantier: `CHA-${id}`,
  client_nom: 'M. Aimé Mabiala', montant_verse: montant,
});

async function conflictsResolvedBothWays(viewport: Viewport, name: string): Promise<void> {
  const { page, errors } = await hosted.freshPage(viewport);
  await setUp(page, hosted.host().url);
  await putRows(page, SITES, [site('a0000000-local', 4, 150000), site('b0000000-local', 4, 150000)]);
  await page.reload();
  await page.locator('.tableau-de-bord').waitFor();
  await openTeam(page);
  await button(page, 'Exporter paquet sync (.json)').click();
  const exported = 'Paquet de synchronisation exporté (incluant 0 suppression(s)). Fichier enregistré dans : ';
  await page.waitForFunction((start) => Array.from(document.querySelectorAll('.bandeau-message span'))
    .some((e) => e.textContent?.startsWith(start)), exported);
  const file = readdirSync(documents()).filter((f) => f.startsWith('sync-btv-')).sort().pop() ?? '';
  assert.equal(await text(page, '.bandeau-message span'), exported + join(documents(), file));
  const sent = JSON.parse(readFileSync(join(documents(), file), 'utf8')) as { tables: Record<string, unknown[]> };
  // The other PC changed both records without raising their version.
  sent.tables[SITES] = [site('a0000000-local', 4, 250000), site('b0000000-local', 4, 300000)];
  const received = join(hosted.profile(), `recu-${name}.json`);
  writeFileSync(received, JSON.stringify(sent, null, 2));
  const importIt = async () => {
    await page.locator('input[type="file"][aria-label="Importer paquet sync (.json)"]').setInputFiles(received);
    await page.locator(DIALOG).waitFor();
  };

  await importIt();
  await waitForText(page, '.bandeau-message span',
    'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 2 conflit(s) à arbitrer.');
  await waitForText(page, `${DIALOG} h2`, 'Conflit de synchronisation (2 restants)');
  await capture(page, `paquet-conflit-${name}`);
  await page.keyboard.press('Escape');
  await page.locator(DIALOG).waitFor({ state: 'detached' });
  await importIt();
  await page.goBack();
  await page.locator(DIALOG).waitFor({ state: 'detached' });
  await page.locator('.ecran-equipe').waitFor();
  assert.deepEqual((await rows<{ version_enregistrement: number }>(page, SITES)).map((r) => r.version_enregistrement), [4, 4]);

  await importIt();
  await button(page, 'Garder ma version locale').click();
  await waitForText(page, `${DIALOG} h2`, 'Conflit de synchronisation (1 restant)');
  await button(page, 'Prendre la version distante').click();
  await page.locator(DIALOG).waitFor({ state: 'detached' });
  await waitForText(page, '.bandeau-message span', 'Conflit résolu sur b0000000-l (version distante appliquée).');
  await eventually(async () => (await rows<{ id: string; version_enregistrement: number; montant_verse: number }>(page, SITES))
    .map((r) => `${r.id} v${r.version_enregistrement} ${r.montant_verse}`),
  ['a0000000-local v5 150000', 'b0000000-local v5 300000']);
  const lines = await journal(page);
  assert.deepEqual(lines.slice(-2), [
    `CONFLIT_RESOLU_LOCAL ${SITES}:a0000000-local version=5`, `CONFLIT_RESOLU_DISTANT ${SITES}:b0000000-local version=5`,
  ]);
  assert.deepEqual(errors, []);
}

test('a package conflict is resolved both ways, Escape and back postpone it (1280 × 800)', () =>
  conflictsResolvedBothWays(DESKTOP, '1280'));
test('a package conflict is resolved both ways, Escape and back postpone it (390 × 844)', () =>
  conflictsResolvedBothWays(PHONE, '390'));
