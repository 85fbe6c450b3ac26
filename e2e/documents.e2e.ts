// The registers' documents in Chromium against bativa-web: record and selection PDFs
// saved into the Documents folder of the temporary profile and read back (qpdf,
// pdftotext), the A4 preview's pages, orientation and keyboard, the orientation
// preference, the blank entry sheet, printing through the hidden frame (the browser's
// print call stubbed inside the page), a phone's action sheet, and the download of a
// browser without the host.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import type { Page } from 'playwright-core';
import {
  button, capture, DESKTOP, eventually, hostForThisFile, openModule, openRecord, PHONE, putRows, QUOTES,
  setUp as setUpInstallation, SITES, storedJson, text, texts, waitForText,
} from './page_helpers';

const hosted = hostForThisFile('documents');
const setUp = (page: Page, samples = true) => setUpInstallation(page, hosted.host().url, { samples });
const documentsFolder = () => join(hosted.profile(), 'Documents', 'KOLVAR Bativa');
const ORIENTATION_KEY = 'kolvar-doc-orientation-v1';

// The info bar's message once it starts with `start`.
async function infoStartingWith(page: Page, start: string): Promise<string> {
  await page.waitForFunction((s) => Array.from(document.querySelectorAll('.barre-info p'))
    .some((p) => p.textContent?.startsWith(s)), start);
  return text(page, '.barre-info p');
}

// The path in a "Fichier enregistré dans : {path} ({orientation})" message.
function savedPath(message: string, orientation: string): string {
  const start = 'Fichier enregistré dans : ';
  const end = ` (${orientation})`;
  assert.ok(message.startsWith(start) && message.endsWith(end), message);
  return message.slice(start.length, -end.length);
}

// The PDF checked by qpdf, and its text as pdftotext lays it out.
function checkedPdfText(path: string): string {
  const check = spawnSync('qpdf', ['--check', path], { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stdout + check.stderr);
  const extracted = spawnSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
  assert.equal(extracted.status, 0, extracted.stderr);
  return extracted.stdout;
}

function pdfInfo(path: string): string {
  return spawnSync('pdfinfo', [path], { encoding: 'utf8' }).stdout;
}

// A stored quote (module2) with its computed amounts, modified at minute `n`.
function quote(n: number) {
  const stamp = `2030-03-01T10:${String(n).padStart(2, '0')}:00.000Z`;
  const quantite = n + 1;
  return {
    id: `0000aaaa-0000-4000-8000-${String(n).padStart(12, '0')}`, op_uuid: `op-${n}`, cree_le: stamp,
    modifie_le: stamp, version_enregistrement: 1, est_exemple: false, est_formation: false,
    numero_piece: `CAI-2030-${String(1000 + n)}`, date_piece: '01/03/2030', code_chantier: 'CHA-2030-0001',
    client_nom: 'Mme Ngoma', designation: `Tranche ${n}`, etape_travaux: 'Élévation parpaings',
    quantite, prix_unitaire: 1000, montant_total: quantite * 1000, montant_verse: 500,
    reste_a_payer: quantite * 1000 - 500, mode_reglement: 'Espèces', statut: 'Acompte', observations: '',
  };
}

const previewDialog = (page: Page) => page.getByRole('dialog', { name: /^Visualiseur PDF A4 : / });

test('a record sheet and a selection statement are saved as PDFs in the Documents folder', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  await openModule(page, SITES);
  await openRecord(page, 0);
  const code = (await text(page, '.titre-fiche')).replace(/^Fiche Chantier maçonnerie — /, '');
  await button(page, 'Exporter PDF').click();
  const sheetPath = savedPath(await infoStartingWith(page, 'Fichier enregistré dans : '), 'Portrait (A4 vertical)');
  // Named after the record: its code (a site's display key is its code too).
  assert.equal(basename(sheetPath), `${code}.pdf`);
  assert.equal(join(documentsFolder(), basename(sheetPath)), sheetPath);
  const sheet = checkedPdfText(sheetPath);
  for (const expected of ['CHANTIER MAÇONNERIE', 'Mon Entreprise', `Réf. : ${code}`, 'Rubrique',
    'Information enregistrée', 'Reste à encaisser', 'Signature et cachet', 'A4 Portrait · Page 1 sur 1']) {
    assert.ok(sheet.includes(expected), `${expected}\n${sheet}`);
  }

  // Two ticked records, exported in the list's (recommended) landscape orientation.
  await page.locator('.barre-info').getByRole('button', { name: 'Fermer' }).click();
  await button(page, 'Retour à la liste').click();
  await page.getByRole('checkbox', { name: 'Sélectionner cette ligne' }).nth(0).check();
  await page.getByRole('checkbox', { name: 'Sélectionner cette ligne' }).nth(2).check();
  await button(page, 'Exporter PDF sélection').click();
  const listPath = savedPath(await infoStartingWith(page, 'Fichier enregistré dans : '), 'Paysage (A4 horizontal)');
  assert.match(basename(listPath), /^module1-landscape-\d{13}\.pdf$/);
  const list = checkedPdfText(listPath);
  for (const expected of ['CHANTIERS ET CLIENTS — SÉLECTION', 'Mon Entreprise', 'Téléphone client', 'Fin prévue',
    'TOTAL (2)', 'A4 Paysage · Page 1 sur 1']) {
    assert.ok(list.includes(expected), `${expected}\n${list}`);
  }
  assert.match(pdfInfo(listPath), /Page size:\s+841\.89 x 595\.28/);
  assert.deepEqual(errors, []);
});

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`a quote's PDF is named after its number and designation; an arrow is drawn, not a box (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page, false);
    await putRows(page, 'devis_encaissements', [{
      ...quote(0), numero_piece: 'CAI-2026-0417', designation: 'Élévation R+1 — mur / clôture',
      observations: 'Poteaux → chaînage ≥ 4 HA10 ✓',
    }]);
    await openModule(page, QUOTES);
    await openRecord(page, 0);
    let saved: string;
    if (viewport === PHONE) {
      await button(page, 'PDF interne').click();
      await previewDialog(page).getByRole('button', { name: 'Enregistrer PDF' }).click();
      saved = savedPath(await statusStartingWith(page, 'Fichier enregistré dans : '), 'Portrait (A4 vertical)');
    } else {
      await button(page, 'Exporter PDF').click();
      saved = savedPath(await infoStartingWith(page, 'Fichier enregistré dans : '), 'Portrait (A4 vertical)');
    }
    assert.equal(saved, join(documentsFolder(), 'CAI-2026-0417 - Elevation R_1 _ mur _ cloture.pdf'));
    const pdf = checkedPdfText(saved);
    assert.ok(pdf.includes('Poteaux → chaînage ≥ 4 HA10 ✓'), pdf);
    // The characters Roboto lacks come from the second embedded font, as a subset.
    const fonts = spawnSync('pdffonts', [saved], { encoding: 'utf8' }).stdout;
    assert.match(fonts, /[A-Z]{6}\+Roboto-Regular\s+CID TrueType\s+Identity-H\s+yes yes yes/);
    assert.match(fonts, /[A-Z]{6}\+DejaVuSans\s+CID TrueType\s+Identity-H\s+yes yes yes/);
    assert.deepEqual(errors, []);
  });
}

test('a preview of 17 quotes has two pages, the totals and the signature only on the second', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, false);
  await putRows(page, 'devis_encaissements', Array.from({ length: 17 }, (_, i) => quote(i)));
  await openModule(page, QUOTES);
  const orientation = page.locator('.outils-module').getByRole('group', {
    name: 'Orientation du document A4 (impression et PDF)',
  });
  await orientation.getByRole('button', { name: 'Portrait' }).click();
  await eventually(async () => (await storedJson(page, ORIENTATION_KEY))['liste'], 'portrait');
  const opener = button(page, 'Aperçu');
  await opener.click();
  const dialog = page.getByRole('dialog', { name: 'Visualiseur PDF A4 : État — Devis, métrés et encaissements' });
  await dialog.waitFor();
  await waitForText(page, '.page-apercu', 'Page 1 / 2');
  assert.equal(await dialog.locator('.table-feuille tbody tr').count(), 16);
  assert.equal(await dialog.locator('.totaux-feuille').count(), 0);
  assert.equal(await dialog.locator('.signature-feuille').count(), 0);
  assert.equal(await dialog.getByRole('button', { name: 'Préc.' }).isDisabled(), true);
  assert.deepEqual(await texts(page, '.mentions-feuille span'),
    ['République du Congo', 'Devise : FCFA (XAF)', 'Date : ' + await todayOnPage(page), 'Format : A4 Portrait']);
  assert.equal(await text(page, '.sous-titre-feuille'), 'Format Portrait (A4 vertical) (210 × 297 mm) · 6 colonnes');
  assert.equal(await text(page, '.pied-feuille strong'), 'A4 Portrait · Page 1 / 2');
  await capture(page, 'documents-apercu-page1');

  await dialog.getByRole('button', { name: 'Suiv.' }).click();
  await waitForText(page, '.page-apercu', 'Page 2 / 2');
  assert.equal(await dialog.locator('.table-feuille tbody tr').count(), 1);
  // 1 000 + 2 000 + … + 17 000 and 17 × 500 paid.
  assert.deepEqual(await texts(page, '.totaux-feuille td'),
    ['TOTAL (17)', '', '', '', '153 000 FCFA', '144 500 FCFA']);
  assert.equal(await text(page, '.place-signature'), 'Signature et cachet');
  assert.equal(await text(page, '.lieu-signature'), `Fait à Brazzaville, le ${await todayOnPage(page)}`);
  assert.equal(await dialog.getByRole('button', { name: 'Suiv.' }).isDisabled(), true);

  // Zoom: "+" leaves the fit to width; "Largeur" comes back to it.
  const zoom = () => text(page, '.valeur-zoom');
  const fitted = await zoom();
  await dialog.getByRole('button', { name: 'Agrandir le zoom' }).click();
  await page.waitForFunction((z) => document.querySelector('.valeur-zoom')?.textContent !== z, fitted);
  await dialog.getByRole('button', { name: 'Largeur' }).click();
  await waitForText(page, '.valeur-zoom', fitted);

  // The PDF of the same definition: every row, the same totals, unsplit on its pages.
  await dialog.getByRole('button', { name: 'Enregistrer PDF' }).click();
  const status = await statusStartingWith(page, 'Fichier enregistré dans : ');
  const pdf = checkedPdfText(savedPath(status, 'Portrait (A4 vertical)'));
  for (const expected of ['ÉTAT — DEVIS, MÉTRÉS ET ENCAISSEMENTS', 'CAI-2030-1000', 'CAI-2030-1016', 'TOTAL (17)',
    '153 000 FCFA', '144 500 FCFA']) {
    assert.ok(pdf.includes(expected), `${expected}\n${pdf}`);
  }

  // Escape closes the preview and gives the focus back to "Aperçu".
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
  await page.waitForFunction(() => document.activeElement?.textContent === 'Aperçu');
  assert.deepEqual(errors, []);
});

// Today's date as the page writes it (JJ/MM/AAAA).
function todayOnPage(page: Page): Promise<string> {
  return page.evaluate(() => new Date().toLocaleDateString('fr-FR', { day: '2-digit', month: '2-digit', year: 'numeric' }));
}

async function statusStartingWith(page: Page, start: string): Promise<string> {
  await page.waitForFunction((s) => document.querySelector('.statut-apercu')?.textContent?.startsWith(s), start);
  return text(page, '.statut-apercu');
}

test('orientation choices are stored; the blank sheet follows the list orientation changed in this visit', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  await page.evaluate(([key]) => localStorage.setItem(key as string, JSON.stringify({ vierge: 'portrait', liste: 'portrait' })),
    [ORIENTATION_KEY]);
  await openModule(page, SITES);

  // The stored blank-sheet orientation while the list orientation is untouched: 5 fields, 12 rows.
  await button(page, 'Fiche vierge').click();
  const portraitPath = savedPath(await infoStartingWith(page, 'Fichier enregistré dans : '), 'Portrait (A4 vertical)');
  assert.equal(portraitPath, join(documentsFolder(), 'fiche-vierge-module1-portrait.pdf'));
  const portrait = checkedPdfText(portraitPath);
  // pdftotext reads the "[ ]" boxes as "[]".
  for (const expected of ['FICHE DE SAISIE VIERGE — CHANTIERS ET CLIENTS', 'Repère', 'Quartier / Site', 'Reporté',
    'Réf. app', '[]', 'A4 Portrait · Page 1 sur 1']) {
    assert.ok(portrait.includes(expected), `${expected}\n${portrait}`);
  }
  assert.ok(!portrait.includes('Date début') && !portrait.includes('Signature et cachet'), portrait);
  assert.ok(/^\s*12\s/m.test(portrait) && !/^\s*13\s/m.test(portrait), portrait);

  // Switching the list to landscape in this visit: 8 fields, 10 rows.
  await page.locator('.outils-module').getByRole('button', { name: 'Paysage' }).click();
  await eventually(async () => (await storedJson(page, ORIENTATION_KEY))['liste'], 'landscape');
  await button(page, 'Fiche vierge').click();
  await page.waitForFunction(() => document.querySelector('.barre-info p')?.textContent?.includes('landscape.pdf'));
  const landscape = checkedPdfText(join(documentsFolder(), 'fiche-vierge-module1-landscape.pdf'));
  for (const expected of ['Date début', 'Fin prévue', 'Surface m²', 'A4 Paysage · Page 1 sur 1']) {
    assert.ok(landscape.includes(expected), `${expected}\n${landscape}`);
  }
  assert.ok(!landscape.includes('Montant marché'), landscape);
  assert.ok(/^\s*10\s/m.test(landscape) && !/^\s*11\s/m.test(landscape), landscape);

  // Landscape chosen in a record's preview is stored for record sheets and as the last choice.
  await openRecord(page, 0);
  await page.locator('.actions-fiche').getByRole('button', { name: 'Aperçu' }).click();
  const dialog = previewDialog(page);
  await dialog.waitFor();
  assert.deepEqual(await texts(page, '.table-feuille thead th'), ['Rubrique', 'Information enregistrée']);
  await dialog.getByRole('button', { name: 'Paysage' }).click();
  await eventually(async () => {
    const stored = await storedJson(page, ORIENTATION_KEY);
    return [stored['fiche'], stored['derniere'], stored['vierge']];
  }, ['landscape', 'landscape', 'portrait']);
  await page.waitForFunction(() => document.querySelectorAll('.table-feuille thead th').length === 4);
  assert.equal(await text(page, '.pied-feuille strong'), 'A4 Paysage · Page 1 / 1');
  await capture(page, 'documents-apercu-fiche-paysage');
  // The detail view's selector follows the preview's choice; "Retour" closes.
  await dialog.getByRole('button', { name: 'Retour' }).click();
  await dialog.waitFor({ state: 'detached' });
  assert.equal(await page.locator('.actions-fiche').getByRole('button', { name: 'Paysage' })
    .getAttribute('aria-pressed'), 'true');
  assert.deepEqual(errors, []);
});

test('printing writes the core\'s print page into a hidden frame and calls its print', async () => {
  const { page, context, errors } = await hosted.freshPage(DESKTOP);
  // The browser's print call, stubbed in every frame: it records the page it was asked to print.
  await context.addInitScript(() => {
    window.print = () => {
      const record = { cadre: window !== window.top, titre: document.title, langue: document.documentElement.lang,
        texte: document.body?.innerText ?? '' };
      const top = window.top as unknown as { impressions?: unknown[] };
      top.impressions = [...(top.impressions ?? []), record];
    };
  });
  await setUp(page);
  await openModule(page, SITES);
  await openRecord(page, 0);
  const code = (await text(page, '.titre-fiche')).replace(/^Fiche Chantier maçonnerie — /, '');
  await page.locator('.actions-fiche').getByRole('button', { name: 'Imprimer' }).click();
  assert.equal(await infoStartingWith(page, 'Aperçu'),
    "Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))");
  const printed = await page.evaluate(() => (window as unknown as { impressions: Record<string, unknown>[] }).impressions);
  assert.equal(printed.length, 1);
  const [call] = printed as { cadre: boolean; titre: string; langue: string; texte: string }[];
  assert.equal(call?.cadre, true, 'printed from the frame, not the application window');
  assert.equal(call?.titre, 'Chantier maçonnerie');
  assert.equal(call?.langue, 'fr');
  for (const expected of [`Réf. : ${code}`, 'Information enregistrée', 'Fait à Brazzaville', 'A4 Portrait · Page 1 / 1']) {
    assert.ok(call?.texte.includes(expected), `${expected}\n${call?.texte}`);
  }
  // The frame goes away 3 s after the dialog opened.
  await page.waitForFunction(() => document.querySelectorAll('iframe').length === 0, undefined, { timeout: 8000 });
  assert.deepEqual(errors, []);
});

test('on a phone the action sheet previews and prints a record sheet; back closes the preview', async () => {
  const { page, context, errors } = await hosted.freshPage(PHONE);
  await context.addInitScript(() => {
    window.print = () => {
      const top = window.top as unknown as { impressions?: number };
      top.impressions = (top.impressions ?? 0) + 1;
    };
  });
  await setUp(page);
  await openModule(page, SITES);
  await page.getByRole('button', { name: /^Actions pour / }).first().click();
  await button(page, 'Consulter / PDF A4 interne').click();
  const dialog = previewDialog(page);
  await dialog.waitFor();
  assert.equal(await text(page, '.titre-apercu'), 'Chantier maçonnerie');
  assert.equal(await dialog.getByRole('button', { name: 'Partager' }).count(), 1, 'a record shares its recap');
  await capture(page, 'documents-telephone-apercu');
  await dialog.getByRole('button', { name: 'Enregistrer PDF' }).click();
  const saved = savedPath(await statusStartingWith(page, 'Fichier enregistré dans : '), 'Portrait (A4 vertical)');
  assert.ok(existsSync(saved), saved);
  assert.match(basename(saved), /^BTV-2026-\d{3}\.pdf$/);
  // The shell's back request closes the preview first, leaving the list in place.
  await page.goBack();
  await dialog.waitFor({ state: 'detached' });
  await waitForText(page, '.tete-module .titre-ecran', SITES);

  await page.getByRole('button', { name: /^Actions pour / }).first().click();
  await button(page, 'Imprimer A4').click();
  await infoStartingWith(page, "Aperçu d'impression A4 envoyé vers l'imprimante.");
  assert.equal(await page.evaluate(() => (window as unknown as { impressions: number }).impressions), 1);

  // The detail view's "PDF interne" opens the preview.
  await openRecord(page, 0);
  await button(page, 'PDF interne').click();
  await dialog.waitFor();
  await dialog.getByRole('button', { name: 'Fermer' }).click();
  await dialog.waitFor({ state: 'detached' });
  assert.deepEqual(errors, []);
});

test('a browser without the host downloads the PDF under its name', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  // The page's own address without the bridge's token: no host commands.
  await setUpInstallation(page, `${hosted.host().origin}/`, { samples: true });
  assert.equal(await page.evaluate(() => '__KOLVAR_HOTE__' in window), false);
  await openModule(page, SITES);
  await openRecord(page, 0);
  const download = page.waitForEvent('download');
  await button(page, 'Exporter PDF').click();
  const file = await download;
  assert.match(file.suggestedFilename(), /^BTV-2026-\d{3}\.pdf$/);
  assert.equal(await infoStartingWith(page, 'Fichier'),
    `Fichier « ${file.suggestedFilename()} » téléchargé. (Portrait (A4 vertical))`);
  const folder = mkdtempSync(join(tmpdir(), 'bativa-telechargement-'));
  try {
    const path = join(folder, file.suggestedFilename());
    await file.saveAs(path);
    assert.ok(checkedPdfText(path).includes('CHANTIER MAÇONNERIE'));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
});
