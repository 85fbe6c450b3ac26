// A register's CSV file and a record's WhatsApp recap, in Chromium against bativa-web:
// the export found on disk with its name and bytes, a hand-made comma file imported
// (a quoted cell over two lines, headers by label), an exported file imported back, the
// recap's link handed to the system opener (recorded by a stand-in) from the detail view
// and from the record's preview, on a desktop and a phone-sized window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { temporaryFolder } from './harness';
import {
  button, capture, CASH, DESKTOP, eventually, hostForThisFile, isPhone, journal, MATERIALS, openModule, PHONE, rows,
  setUp, SITES, waitForText,
} from './page_helpers';

// The system opener is a stand-in that writes each link it is given to a file.
const opener = temporaryFolder('ouvreur');
const openerRecord = join(opener.path, 'ouvertures.txt');
mkdirSync(join(opener.path, 'bin'));
writeFileSync(join(opener.path, 'bin', 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openerRecord}'\n`);
chmodSync(join(opener.path, 'bin', 'xdg-open'), 0o755);
const hosted = hostForThisFile('partage', { PATH: `${join(opener.path, 'bin')}:${process.env['PATH'] ?? '/usr/bin:/bin'}` });
const saveFolder = () => join(hosted.profile(), 'Documents', 'KOLVAR Bativa');

interface Row { [key: string]: unknown }

// Today as JJ/MM/AAAA, or with another separator (JJ-MM-AAAA in file names).
function today(separator = '/'): string {
  const now = new Date();
  return [String(now.getDate()).padStart(2, '0'), String(now.getMonth() + 1).padStart(2, '0'), now.getFullYear()]
    .join(separator);
}

// Uses a tool of the module header (inside the tools drawer on a phone).
async function useTool(page: Page, name: string): Promise<void> {
  if (isPhone(page)) await button(page, 'Outils ▾').click();
  await button(page, name).click();
}

// Chooses `content` as the file of "Importer CSV".
async function importFile(page: Page, name: string, content: string | Buffer): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await useTool(page, 'Importer CSV');
  await (await chooser).setFiles({ name, mimeType: 'text/csv', buffer: Buffer.from(content) });
}

const infoBar = '.barre-info p';
const fields = (record: Row) => Object.fromEntries(Object.entries(record).filter(([key]) => ![
  'id', 'op_uuid', 'cree_le', 'modifie_le', 'version_enregistrement', 'est_formation'].includes(key)));

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`the materials exported to Documents, read back as new records (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page, hosted.host().url, { samples: true });
    await openModule(page, MATERIALS);
    await page.getByPlaceholder('Rechercher…').fill('ciment');
    await waitForText(page, '.compte-module', '1 élément (exemples)');
    await page.getByPlaceholder('Rechercher…').fill('');
    await waitForText(page, '.compte-module', '3 éléments (exemples)');

    const fileName = `module3-${today('-')}.csv`;
    const path = join(saveFolder(), fileName);
    await useTool(page, 'CSV');
    await waitForText(page, infoBar, `3 ligne(s) CSV exportée(s). Fichier enregistré dans : ${path}`);
    assert.equal(await page.locator('.tiroir-outils').count(), 0, 'using a tool closes the drawer');
    const bytes = readFileSync(path);
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    const lines = bytes.subarray(3).toString('utf8').split('\r\n');
    assert.equal(lines.length, 4, 'the header and the three shown records');
    assert.equal(lines[0], 'N° bon matériaux;Date livraison;Code chantier;Matériau livré;Fournisseur;Quantité livrée;'
      + 'Prix unitaire;Coût matériaux;Montant réglé;Reste fournisseur;Statut livraison;Qualité et casse');
    assert.ok(!bytes.toString('utf8').endsWith('\r\n'), 'no line end after the last line');

    // The file read back into the same register: three more records, new ids, real ones.
    await importFile(page, fileName, bytes);
    await waitForText(page, infoBar, '3 ligne(s) importée(s) depuis le fichier CSV.');
    await waitForText(page, '.compte-module', '6 éléments');
    const stored = await rows<Row>(page, 'materiaux_chantier');
    const samples = stored.filter((record) => record['est_exemple'] === true);
    const imported = stored.filter((record) => record['est_exemple'] === false);
    assert.equal(imported.length, 3);
    assert.ok(imported.every((record) => !samples.some((sample) => sample['id'] === record['id'])));
    const byReference = (list: Row[]) => Object.fromEntries(list.map((record) => {
      const { est_exemple: _, ...rest } = fields(record);
      return [String(record['reference_bon']), rest];
    }));
    assert.deepEqual(byReference(imported), byReference(samples));
    const created = (await journal(page)).filter((line) => line.startsWith('CREATION materiaux_chantier:'));
    assert.equal(created.length, 3, 'each imported line is a creation in the journal');
    await capture(page, `partage-${name}-import`, true);
    assert.deepEqual(errors, []);
  });
}

test('a comma file made by hand: labels with accents, a quoted cell over two lines, counts', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  await openModule(page, SITES);
  assert.equal(await button(page, 'CSV').isDisabled(), true, 'nothing to export in an empty register');
  const file = [
    'Nom du client,Montant marché,Avances reçues,Plans et consignes,Colonne libre,statut',
    '"Ngoma, Élodie","3 800 000","1 200 000","Dalle R+1 ; ""urgent""',
    'prévoir 2 maçons",ignorée,Annulée',
    '',
    'M. Mabiala,abc,,,x,En cours',
  ].join('\r\n');
  await importFile(page, 'clients.csv', file);
  await waitForText(page, infoBar, '2 ligne(s) importée(s) depuis le fichier CSV.');
  await waitForText(page, '.compte-module', '2 éléments');
  const stored = await rows<Row>(page, 'chantiers_maconnerie');
  const ngoma = stored.find((record) => record['client_nom'] === 'Ngoma, Élodie');
  assert.ok(ngoma);
  assert.equal(ngoma['montant_attendu'], 3800000);
  assert.equal(ngoma['reste_a_payer'], 2600000);
  assert.equal(ngoma['observations'], 'Dalle R+1 ; "urgent"\r\nprévoir 2 maçons');
  assert.equal(ngoma['statut'], 'Annulée');
  assert.match(String(ngoma['code_chantier']), /^CHA-\d{4}-\d{4}$/);
  assert.match(String(ngoma['date_debut']), /^\d{2}\/\d{2}\/\d{4}$/);
  const mabiala = stored.find((record) => record['client_nom'] === 'M. Mabiala');
  assert.equal(mabiala?.['montant_attendu'], 0, '"abc" under an amount reads as 0');

  await importFile(page, 'vide.csv', '\uFEFFNom du client;Quartier / Site\r\n\r\n');
  await waitForText(page, infoBar, 'Le fichier CSV ne contient aucune donnée à importer.');
  await importFile(page, 'photo.csv', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0xff, 0xd8]));
  await waitForText(page, infoBar, "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.");
  await importFile(page, 'eleves.csv', 'Élève,Classe\nMoukoko,CM2\n');
  await waitForText(page, infoBar,
    'Aucune colonne de ce fichier CSV ne correspond aux champs de « Chantiers et clients » : aucune ligne importée.');
  assert.equal((await rows<Row>(page, 'chantiers_maconnerie')).length, 2, 'refused files write nothing');
  assert.deepEqual(errors, []);
});

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`a cash sheet saved by a French Excel (Windows-1252) is read, its types folded (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page, hosted.host().url);
    await openModule(page, CASH);
    // "CSV (séparateur : point-virgule)": Windows-1252 bytes, types typed without accents.
    const excel = Buffer.from('Motif ou outil;Type mouvement;Mode r\xe8glement;Montant;Statut\r\n'
      + 'Avance client B\xe9ranger;Entree;Esp\xe8ces;200 000;Valid\xe9\r\n'
      + 'Location b\xe9tonni\xe8re \x80;SORTIE;Wave;35 000;Valid\xe9\r\n', 'latin1');
    await importFile(page, 'caisse-excel.csv', excel);
    await waitForText(page, infoBar, '2 ligne(s) importée(s) depuis le fichier CSV. '
      + "Le fichier n'était pas en UTF-8 : il a été lu en Windows-1252 (encodage d'Excel), vérifiez les accents.");
    const stored = await rows<Row>(page, 'outillage_caisse');
    assert.deepEqual(stored.map((record) => [record['designation'], record['type_mouvement'], record['mode_paiement']])
      .sort(), [['Avance client Béranger', 'Entrée', 'Espèces'], ['Location bétonnière €', 'Sortie', 'Wave']]);
    // The inflow counts as one in the cards.
    const card = (label: string) => page.locator('.carte-indicateur', { hasText: label }).locator('.valeur-carte');
    await eventually(() => card('Total entrées').innerText(), '200 000 FCFA');
    await eventually(() => card('Solde net').innerText(), '165 000 FCFA');
    assert.deepEqual(errors, []);
  });
}

// The link the stand-in opener received last.
async function lastOpenedLink(): Promise<string> {
  if (!existsSync(openerRecord)) return '';
  return readFileSync(openerRecord, 'utf8').trim().split('\n').pop() ?? '';
}

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`a site's recap handed to WhatsApp through the host (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page, hosted.host().url);
    await openModule(page, SITES);
    await importFile(page, 'chantier.csv',
      'code_chantier;client_nom;telephone;montant_attendu;montant_verse;observations\n'
      + 'CHA-2026-0417;Mme Ngoma;06 612 34 56;3800000;0;"Dalle * R+1\nPoteaux d\'angle (4)"\n');
    await waitForText(page, infoBar, '1 ligne(s) importée(s) depuis le fichier CSV.');
    const line = page.locator('.tableau-liste tbody tr').first();
    if (isPhone(page)) await line.locator('td.cellule-telephone').first().click();
    else await line.getByRole('button', { name: 'Ouvrir', exact: true }).click();
    await button(page, 'WhatsApp').click();
    await waitForText(page, infoBar, 'WhatsApp ouvert avec le récapitulatif de la fiche.');
    const encodedDate = today('%2F');
    // Addressed to the client's own number, in international form (Congo: 242).
    await eventually(lastOpenedLink, 'https://wa.me/242066123456?text='
      + '*Mon%20Entreprise%20%E2%80%94%20Chantier%20ma%C3%A7onnerie*'
      + '%0A-%20Code%20chantier%20%3A%20CHA-2026-0417'
      + '%0A-%20Nom%20du%20client%20%3A%20Mme%20Ngoma'
      + '%0A-%20T%C3%A9l%C3%A9phone%20client%20%3A%2006%20612%2034%2056'
      + `%0A-%20Date%20d%C3%A9but%20%3A%20${encodedDate}%0A-%20Fin%20pr%C3%A9vue%20%3A%20${encodedDate}`
      + '%0A-%20Montant%20march%C3%A9%20%3A%203%20800%20000%20FCFA'
      + '%0A-%20Avances%20re%C3%A7ues%20%3A%200%20FCFA'
      + '%0A-%20Reste%20%C3%A0%20encaisser%20%3A%203%20800%20000%20FCFA'
      + "%0A-%20Plans%20et%20consignes%20%3A%20Dalle%20*%20R%2B1%0APoteaux%20d'angle%20(4)", 10000);
    await capture(page, `partage-${name}-whatsapp`, true);

    // The preview of the record shares the same recap.
    const opened = async () => (existsSync(openerRecord) ? readFileSync(openerRecord, 'utf8').trim().split('\n') : []);
    const first = await opened();
    await page.locator('.actions-fiche').getByRole('button', { name: 'Aperçu' }).click();
    await button(page, 'Partager').click();
    await eventually(async () => (await opened()).length, first.length + 1, 10000);
    assert.equal((await opened()).at(-1), first.at(-1));
    await page.keyboard.press('Escape');
    await page.locator('.apercu-document').waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
  });
}

test('in a phone browser without the host: the CSV downloaded, the recap opened in a new tab', async () => {
  const { page, context, errors } = await hosted.freshPage(PHONE);
  // No host entry point: whatever the served page tries to install is dropped.
  await page.addInitScript(() => Object.defineProperty(window, '__KOLVAR_HOTE__', {
    get: () => undefined, set: () => undefined, configurable: false,
  }));
  // WhatsApp's address never leaves the machine: the browser gets a blank answer.
  await context.route('https://wa.me/**', (route) => route.fulfill({ contentType: 'text/html', body: '' }));
  await setUp(page, hosted.host().url, { samples: true });
  await openModule(page, MATERIALS);
  const download = page.waitForEvent('download');
  await useTool(page, 'CSV');
  const file = await download;
  const fileName = `module3-${today('-')}.csv`;
  assert.equal(file.suggestedFilename(), fileName);
  await waitForText(page, infoBar, `3 ligne(s) CSV exportée(s). Fichier « ${fileName} » téléchargé.`);
  const bytes = readFileSync(await file.path());
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.equal(bytes.toString('utf8').split('\r\n').length, 4);

  await page.locator('.tableau-telephone tbody tr').first().locator('td.cellule-telephone').first().click();
  const tab = context.waitForEvent('page');
  await button(page, 'WhatsApp').click();
  await waitForText(page, infoBar, 'WhatsApp ouvert avec le récapitulatif de la fiche.');
  const opened = await tab;
  await opened.waitForURL(/^https:\/\/wa\.me\//);
  // A delivery note has no telephone field: the link names no one (WhatsApp asks for the contact).
  assert.match(opened.url(), /^https:\/\/wa\.me\/\?text=\*Mon%20Entreprise%20%E2%80%94%20Bon%20mat%C3%A9riaux\*%0A-%20N%C2%B0%20bon/);
  assert.deepEqual(errors, []);
});
