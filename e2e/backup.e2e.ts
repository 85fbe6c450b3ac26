// The encrypted backup as the owner uses it, in Chromium against bativa-web: an export
// (its passphrase typed twice) that bativa-outils (OpenSSL) decrypts and checks without
// the application, a restore into a fresh profile shown first against what the profile
// holds and taking over the journal, a wrong passphrase and a broken file that change
// nothing, and the dialog's Escape, back and reload at desktop and phone sizes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { nodeBackup } from '../app/src/backup/node_backup';
import {
  button, capture, DESKTOP, eventually, hostForThisFile, journal, openSettings, PHONE, putRows, rows, setUp, waitForText,
} from './page_helpers';
import type { Viewport } from './page_helpers';

declare const BATIVA_BUILD: string;

const hosted = hostForThisFile('sauvegarde');
const outils = process.env['BATIVA_OUTILS'] ?? join(BATIVA_BUILD, 'native', 'host', 'outils', 'bativa-outils');

const PASS = 'pierre angulaire';
const INVALID = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
const TABLES = ['chantiers_maconnerie', 'devis_encaissements', 'materiaux_chantier', 'equipe_manoeuvres',
  'outillage_caisse'];
const DIALOG = '.dialogue-sauvegarde';

type Row = Record<string, unknown> & { id: string };

async function allTables(page: Page): Promise<Record<string, Row[]>> {
  const all: Record<string, Row[]> = {};
  for (const table of [...TABLES, 'parametres']) all[table] = await rows<Row>(page, table);
  return all;
}

// Runs bativa-outils with the passphrase on standard input.
function outilsRun(args: string[], passphrase: string) {
  return spawnSync(outils, args, { input: `${passphrase}\n`, encoding: 'utf8' });
}

function savedBackups(folder: string): string[] {
  if (!existsSync(folder)) return [];
  return readdirSync(folder).filter((name) => /^btv-sauvegarde-\d+\.kolvar\.json$/.test(name)).sort();
}

async function typePassphraseAndSubmit(page: Page, passphrase: string, action: string): Promise<void> {
  await page.getByLabel('Phrase secrète *', { exact: true }).fill(passphrase);
  await button(page, action).click();
}

// Types the passphrase of an export twice (`confirmation` the second time) and submits.
async function typeNewPassphrase(page: Page, passphrase: string, confirmation = passphrase): Promise<void> {
  await page.getByLabel('Phrase secrète *', { exact: true }).fill(passphrase);
  await page.getByLabel('Confirmer la phrase secrète *').fill(confirmation);
  await button(page, 'Chiffrer et enregistrer').click();
}

async function exportBackup(page: Page, passphrase: string): Promise<void> {
  await button(page, 'Exporter sauvegarde AES-256-GCM').click();
  await waitForText(page, `${DIALOG} h2`, 'Exporter une sauvegarde chiffrée');
  await typeNewPassphrase(page, passphrase);
  await page.locator(DIALOG).waitFor({ state: 'detached', timeout: 20000 });
}

const REPLACE = 'Remplacer les données de cet appareil';

// Decrypts the chosen file and waits for its preview (nothing replaced yet).
async function openRestorePreview(page: Page, passphrase: string): Promise<void> {
  await typePassphraseAndSubmit(page, passphrase, 'Déchiffrer et restaurer');
  await button(page, REPLACE).waitFor({ timeout: 20000 });
}

// The preview's rows: register, in the file, on this device.
const previewRows = (page: Page) => page.locator(`${DIALOG} tbody tr`).evaluateAll((rows) =>
  rows.map((row) => Array.from(row.children).map((cell) => cell.textContent?.trim() ?? '')));

async function chooseRestoreFile(page: Page, file: string): Promise<void> {
  await page.locator('input[type="file"][aria-label="Restaurer sauvegarde"]').setInputFiles(file);
  await waitForText(page, `${DIALOG} h2`, 'Restaurer une sauvegarde chiffrée');
}

const documents = () => join(hosted.profile(), 'Documents', 'KOLVAR Bativa');

test('an exported backup is decrypted by bativa-outils and restored into a fresh profile', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  const stored = (await rows<{ cle: string; valeur: Record<string, unknown> }>(page, 'parametres'))
    .find((row) => row.cle === 'structure');
  await putRows(page, 'parametres',
    [{ cle: 'structure', valeur: { ...stored?.valeur, nomOrganisme: 'Entreprise Mabiala & Fils' } }]);
  await page.reload();
  await page.locator('.tableau-de-bord').waitFor();
  const source = await allTables(page);
  await openSettings(page);

  await button(page, 'Exporter sauvegarde AES-256-GCM').click();
  await typeNewPassphrase(page, 'court');
  await waitForText(page, `${DIALOG} [role="alert"]`, 'La phrase secrète doit contenir au moins 6 caractères.');
  // Typing clears the error.
  await page.getByLabel('Phrase secrète *', { exact: true }).press('End');
  await page.getByLabel('Phrase secrète *', { exact: true }).pressSequentially('s');
  await page.locator(`${DIALOG} [role="alert"]`).waitFor({ state: 'detached' });
  // One typo in the second typing: nothing is saved.
  await typeNewPassphrase(page, PASS, 'pierre anguliare');
  await waitForText(page, `${DIALOG} [role="alert"]`, 'Les deux saisies de la phrase secrète ne sont pas identiques.');
  assert.deepEqual(savedBackups(documents()), []);
  await page.getByLabel('Confirmer la phrase secrète *').fill(PASS);
  await button(page, 'Chiffrer et enregistrer').click();
  await page.locator(`${DIALOG} progress`).waitFor();
  await capture(page, 'sauvegarde-derivation-1280');
  await page.locator(DIALOG).waitFor({ state: 'detached', timeout: 20000 });
  const [file] = savedBackups(documents());
  assert.ok(file, 'a backup file was saved');
  const path = join(documents(), file);
  await waitForText(page, '.bandeau-message span',
    `Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : ${path}`);
  await exportBackup(page, PASS);
  await eventually(async () => savedBackups(documents()).length, 2);

  // Outside the application: OpenSSL reads the page's file.
  const verified = outilsRun(['sauvegarde', 'verifier', path], PASS);
  assert.equal(verified.status, 0, verified.stderr);
  assert.match(verified.stdout, /^Chantiers et clients : 3 fiche\(s\)$/m);
  assert.match(verified.stdout, /^Total : 5 module\(s\), 15 fiche\(s\)\.$/m);
  const decrypted = outilsRun(['sauvegarde', 'dechiffrer', path], PASS);
  assert.equal(decrypted.status, 0, decrypted.stderr);
  const payload = JSON.parse(decrypted.stdout) as Record<string, unknown>;
  for (const table of TABLES) assert.deepEqual(payload[table], source[table], table);
  const wrong = outilsRun(['sauvegarde', 'dechiffrer', path, join(documents(), 'clair.json')], 'pierre');
  assert.equal(wrong.status, 1);
  assert.equal(wrong.stderr.trim(), INVALID);
  // Two exports of the same data share neither salt, IV nor data.
  const [a, b] = savedBackups(documents()).map((name) =>
    JSON.parse(readFileSync(join(documents(), name), 'utf8')) as Record<string, number[]>);
  for (const key of ['sel', 'iv', 'donnees']) assert.notDeepEqual(a?.[key], b?.[key], key);

  // A new PC: a fresh profile with its own owner and no records.
  const sourceJournal = await journal(page);
  const fresh = await hosted.freshPage(DESKTOP);
  await setUp(fresh.page, hosted.host().url, { identifiant: 'Nouveau', pin: '654321' });
  await openSettings(fresh.page);
  const before = await allTables(fresh.page);
  const freshJournal = await journal(fresh.page);
  await chooseRestoreFile(fresh.page, path);
  await typePassphraseAndSubmit(fresh.page, 'pierre angulairE', 'Déchiffrer et restaurer');
  await waitForText(fresh.page, `${DIALOG} [role="alert"]`, INVALID);
  assert.deepEqual(await allTables(fresh.page), before, 'a wrong passphrase changes nothing');
  // The file is shown against the device before anything is replaced; Escape replaces nothing.
  await openRestorePreview(fresh.page, PASS);
  assert.match(await fresh.page.locator(`${DIALOG} strong`).first().innerText(),
    /^Sauvegarde du \d{2}\/\d{2}\/\d{4} à \d{2}:\d{2}$/);
  assert.deepEqual(await previewRows(fresh.page), [
    ...['Chantiers et clients', 'Devis, métrés et encaissements', 'Matériaux et approvisionnements',
      'Équipe, pointage et paie', 'Outillage, matériel et caisse'].map((name) => [name, '3 fiche(s)', '0 fiche(s)']),
    ["Journal d'audit", `${sourceJournal.length} entrée(s), chaîne intacte`, `${freshJournal.length} entrée(s)`],
  ]);
  await capture(fresh.page, 'sauvegarde-apercu-restauration-1280');
  await fresh.page.keyboard.press('Escape');
  await fresh.page.locator(DIALOG).waitFor({ state: 'detached' });
  assert.deepEqual(await allTables(fresh.page), before, 'a restore left at its preview changes nothing');
  await chooseRestoreFile(fresh.page, path);
  await openRestorePreview(fresh.page, PASS);
  await button(fresh.page, REPLACE).click();
  await waitForText(fresh.page, '.bandeau-message span', 'Sauvegarde restaurée : 5 module(s), 15 fiche(s). '
    + `Journal d'audit repris de la sauvegarde : ${sourceJournal.length} entrée(s), suivies de `
    + `${freshJournal.length} entrée(s) de cet appareil.`);
  const identity = (all: Record<string, Row[]>) =>
    (all['parametres']?.find((row) => row['cle'] === 'structure')?.['valeur'] as Record<string, unknown>)['nomOrganisme'];
  await eventually(async () => {
    const { parametres, ...restored } = await allTables(fresh.page);
    return { ...restored, nom: identity({ parametres: parametres ?? [] }) };
  }, { ...Object.fromEntries(TABLES.map((table) => [table, source[table]])), nom: 'Entreprise Mabiala & Fils' });
  // Neither audit trail loses an entry: the file's chain, this PC's own entries, the restore.
  const journalLines = await journal(fresh.page);
  assert.deepEqual(journalLines,
    [...sourceJournal, ...freshJournal, 'RESTAURATION_SAUVEGARDE base_locale tables=5;lignes=15']);
  assert.deepEqual(errors, []);
  assert.deepEqual(fresh.errors, []);
});

test('a backup with a row without id in its third table changes nothing', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  await openSettings(page);
  const before = await allTables(page);
  const broken = join(hosted.profile(), 'cassee.kolvar.json');
  writeFileSync(broken, nodeBackup({
    structure: { nomOrganisme: 'Autre entreprise' },
    chantiers_maconnerie: [{ id: 'x1' }], devis_encaissements: [{ id: 'x2' }],
    materiaux_chantier: [{ id: 'x3' }, { materiau: 'Sans identifiant' }], equipe_manoeuvres: [], outillage_caisse: [],
  }, PASS));
  await chooseRestoreFile(page, broken);
  await openRestorePreview(page, PASS);
  await button(page, REPLACE).click();
  await waitForText(page, `${DIALOG} [role="alert"]`,
    'Échec de la restauration, aucune donnée modifiée : une fiche sans identifiant');
  assert.deepEqual(await allTables(page), before);
  assert.deepEqual(errors, []);
});

test('a reload during a restore leaves the old tables or the restored ones, never a mix', async () => {
  const { page } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  const source = await allTables(page);
  const file = join(hosted.profile(), 'rechargement.kolvar.json');
  writeFileSync(file, nodeBackup(Object.fromEntries(TABLES.map((table) => [table, source[table]])), PASS, 600000));
  const fresh = await hosted.freshPage(PHONE);
  await setUp(fresh.page, hosted.host().url);
  await openSettings(fresh.page);
  await chooseRestoreFile(fresh.page, file);
  await openRestorePreview(fresh.page, PASS);
  // An older file without journal: the preview says so.
  assert.deepEqual((await previewRows(fresh.page)).at(-1)?.slice(0, 2),
    ["Journal d'audit", 'absent (ancienne sauvegarde)']);
  await capture(fresh.page, 'sauvegarde-apercu-restauration-390');
  await button(fresh.page, REPLACE).click();
  await fresh.page.reload();
  await fresh.page.locator('.ecran-parametres, .tableau-de-bord').first().waitFor();
  const after = await allTables(fresh.page);
  const restored = (await journal(fresh.page)).filter((line) => line.startsWith('RESTAURATION_SAUVEGARDE'));
  assert.ok(restored.length <= 1);
  for (const table of TABLES) {
    assert.deepEqual(after[table], restored.length === 0 ? [] : source[table], `${table} (${restored.length} restore)`);
  }
});

async function dialogClosesOnEscapeBackAndReload(viewport: Viewport, name: string): Promise<void> {
  const { page, errors } = await hosted.freshPage(viewport);
  await setUp(page, hosted.host().url);
  await openSettings(page);
  await page.locator('#parametres-affichage').scrollIntoViewIfNeeded();
  await button(page, 'Exporter sauvegarde AES-256-GCM').click();
  await page.locator(DIALOG).waitFor();
  await page.getByLabel('Phrase secrète *', { exact: true }).fill('secret-123');
  await capture(page, `sauvegarde-dialogue-${name}`);
  await page.keyboard.press('Escape');
  await page.locator(DIALOG).waitFor({ state: 'detached' });
  await page.waitForFunction(() => document.activeElement?.textContent?.trim() === 'Exporter sauvegarde AES-256-GCM');

  await button(page, 'Exporter sauvegarde AES-256-GCM').click();
  await page.locator(DIALOG).waitFor();
  // The dialog opens with an empty passphrase: nothing typed before is kept.
  assert.equal(await page.getByLabel('Phrase secrète *', { exact: true }).inputValue(), '');
  await page.goBack();
  await page.locator(DIALOG).waitFor({ state: 'detached' });
  await page.locator('.ecran-parametres').waitFor();

  await button(page, 'Exporter sauvegarde AES-256-GCM').click();
  await page.getByLabel('Phrase secrète *', { exact: true }).fill('secret-123');
  await page.reload();
  await page.locator('.ecran-parametres, .tableau-de-bord').first().waitFor();
  assert.equal(await page.locator(DIALOG).count(), 0);
  assert.equal(await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }).includes('secret-123')),
    false, 'the passphrase is stored nowhere');
  assert.deepEqual(errors, []);
}

test('the passphrase dialog closes on Escape and back, and a reload forgets it (1280 × 800)', () =>
  dialogClosesOnEscapeBackAndReload(DESKTOP, '1280'));
test('the passphrase dialog closes on Escape and back, and a reload forgets it (390 × 844)', () =>
  dialogClosesOnEscapeBackAndReload(PHONE, '390'));

for (const [name, viewport] of [['1280', DESKTOP], ['390', PHONE]] as const) {
  test(`the dashboard recalls a backup over 7 days old and makes one; storage asked to persist (${name})`, async () => {
    const { page, context, errors } = await hosted.freshPage(viewport);
    await context.addInitScript(() => {
      const storage = navigator.storage as StorageManager & { asked?: number };
      const persist = storage.persist.bind(storage);
      storage.persist = () => {
        storage.asked = (storage.asked ?? 0) + 1;
        return persist();
      };
    });
    await setUp(page, hosted.host().url, { samples: true });
    assert.ok(await page.evaluate(() => (navigator.storage as StorageManager & { asked?: number }).asked === 1),
      'the page asked for persistent storage at start');
    const reminder = page.locator('.carte-rappel');
    await waitForText(page, '.carte-rappel p', "Aucune sauvegarde n'a encore été faite sur cet appareil.");

    const tenDaysAgo = new Date(Date.now() - 10 * 24 * 3600 * 1000 - 60000).toISOString();
    await putRows(page, 'meta', [{ cle: 'derniere_sauvegarde', valeur: tenDaysAgo }]);
    await page.reload();
    await waitForText(page, '.carte-rappel p', 'Dernière sauvegarde : il y a 10 jours');
    await capture(page, `tableau-de-bord-rappel-sauvegarde-${name}`);
    const earlier = savedBackups(documents());
    await reminder.getByRole('button', { name: 'Faire une sauvegarde' }).click();
    await waitForText(page, `${DIALOG} h2`, 'Exporter une sauvegarde chiffrée');
    await typeNewPassphrase(page, PASS);
    await page.locator(DIALOG).waitFor({ state: 'detached', timeout: 20000 });
    const [file] = savedBackups(documents()).filter((name) => !earlier.includes(name));
    assert.ok(file, 'a new backup file');
    await waitForText(page, '.rappel-sauvegarde .bandeau-message span',
      `Sauvegarde chiffrée AES-256-GCM créée. Fichier enregistré dans : ${join(documents(), file)}`);
    await reminder.waitFor({ state: 'detached' });
    const last = (await rows<{ cle: string; valeur: string }>(page, 'meta'))
      .find((row) => row.cle === 'derniere_sauvegarde');
    assert.ok(last && Date.now() - Date.parse(last.valeur) < 60000, JSON.stringify(last));
    assert.deepEqual(errors, []);
  });
}
