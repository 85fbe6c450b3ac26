// The five registers as a mason keeps them, in Chromium against bativa-web, on a
// desktop and on a phone-sized window: create, check, edit, search, sort and delete
// records; the date field and its calendar; number inputs; quick creation of a site
// from a quote; the entry draft and the unsaved-changes guard; a reader's session;
// the phone list and its action sheet; the alignment toolbar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import {
  account, button, capture as captureView, DESKTOP, eventually, hostForThisFile, isPhone, journal, MATERIALS,
  openModule, openRecord, PHONE, putRows, QUOTES, rows, setUp as setUpInstallation, SITES, storedJson, storedText,
  text, texts, typeInto, typeSiteFields, waitForText,
} from './page_helpers';

const hosted = hostForThisFile('registres');
const freshPage = hosted.freshPage;
const capture = (page: Page, name: string) => captureView(page, name, true);

// A fresh installation with its owner signed in and, unless told otherwise, the samples.
const setUp = (page: Page, samples = true) => setUpInstallation(page, hosted.host().url, { samples });

const AUDIT = "Cette opération est enregistrée dans le journal d'audit SHA-256.";

const countLine = (page: Page) => text(page, '.compte-module');

// The first data column of the shown rows (the sample badge left out).
async function firstColumn(page: Page): Promise<string[]> {
  return page.locator('.tableau-liste tbody tr:not(.suite-liste)').evaluateAll((trs) => trs.map((tr) => {
    const cell = tr.querySelectorAll('td')[1];
    return Array.from(cell?.childNodes ?? []).filter((n) => !(n as Element).classList?.contains('badge-exemple'))
      .map((n) => n.textContent).join('').trim();
  }));
}

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`a site created, checked, edited, found by its id and deleted with another (${name})`, async () => {
    const { page, errors } = await freshPage(viewport);
    const phone = viewport === PHONE;
    await setUp(page);
    await openModule(page, SITES);
    assert.equal(await countLine(page), '3 éléments (exemples)');
    assert.deepEqual(await texts(page, '.carte-indicateur .libelle-indicateur'),
      ['Total encaissé', 'Reste à recouvrer', 'Chantiers (En cours)', 'Total chantiers']);
    if (phone) {
      assert.deepEqual(await texts(page, '.tableau-telephone thead th:not(.colonne-case):not(.colonne-menu)'),
        ['Code chantier', 'Nom du client', 'Statut']);
      assert.equal(await page.locator('.ligne-totaux').count(), 0, 'the sites list no phone money column');
    }
    await capture(page, `registres-${name}-chantiers`);

    // A new form: the defaults, then every required field refused at once.
    await button(page, 'Ajouter Chantier maçonnerie').click();
    if (phone) assert.equal(await text(page, '.titre-vue-telephone'), 'Nouveau · Chantier maçonnerie');
    assert.equal(await text(page, '.titre-formulaire'), 'Enregistrer — Chantier maçonnerie');
    assert.match(await page.getByLabel('Code chantier *', { exact: true }).inputValue(), /^CHA-\d{4}-\d{4}$/);
    assert.equal(await page.getByLabel('Statut chantier *', { exact: true }).inputValue(), 'En cours');
    assert.equal(await text(page, '.valeur-calculee'), '0 FCFA');
    await button(page, 'Enregistrer').click();
    assert.deepEqual((await texts(page, '.erreur-champ')).slice(0, 2), [
      'Le champ « Nom du client » est obligatoire.', 'Le champ « Téléphone client » est obligatoire.',
    ]);

    // The money input: 25 000 stored as 25000, grouped without the focus, raw with it.
    await typeSiteFields(page);
    assert.equal(await text(page, '.valeur-calculee'), '15 000 FCFA', 'recomputed on every keystroke');
    assert.equal(await page.getByLabel('Montant marché (FCFA) *', { exact: true }).inputValue(), '25 000');
    await page.getByLabel('Montant marché (FCFA) *', { exact: true }).focus();
    assert.equal(await page.getByLabel('Montant marché (FCFA) *', { exact: true }).inputValue(), '25000');
    assert.equal(await page.getByLabel('Surface m² *', { exact: true }).inputValue(), '120,5');
    assert.equal(await text(page, '.erreur-champ'), 'Le champ « Nom du client » est obligatoire.',
      'typing leaves the errors of the last save attempt');

    // The date field's messages while typing and on leaving it.
    const date = page.getByLabel('Fin prévue *', { exact: true });
    const dateMessage = () => page.locator('.champ-date', { has: date }).locator('.erreur-champ').textContent();
    const typed: [string, string, string | null][] = [
      ['3', '3', null],
      ['32', '32', 'Le jour doit être compris entre 01 et 31.'],
      ['2011', '20/11', null],
      ['12132026', '12/13/2026', 'Le mois doit être compris entre 01 et 12.'],
      ['31042026', '31/04/2026', "La date 31/04/2026 n'existe pas dans le calendrier."],
      ['01011899', '01/01/1899', "L'année doit être comprise entre 1900 et 2100."],
      ['00052026', '00/05/2026', 'Le jour doit être compris entre 01 et 31.'],
      ['29022024', '29/02/2024', null],
    ];
    for (const [keys, shown, message] of typed) {
      await date.fill('');
      await date.pressSequentially(keys);
      assert.equal(await date.inputValue(), shown);
      assert.equal(message === null ? await date.getAttribute('aria-invalid') : await dateMessage(), message, keys);
    }
    await date.fill('00/05/2026');
    await date.blur();
    assert.equal(await dateMessage(), "La date 00/05/2026 n'existe pas dans le calendrier.", 'the full check on leaving');
    await date.fill('');
    await date.pressSequentially('2011');
    await date.blur();
    assert.equal(await dateMessage(), 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).');
    await date.fill('');
    await date.blur();
    assert.equal(await dateMessage(), 'La date est obligatoire (format JJ/MM/AAAA).');
    await date.fill('2026-12-24');
    assert.equal(await date.inputValue(), '24/12/2026');
    await date.blur();
    await capture(page, `registres-${name}-formulaire`);

    await button(page, 'Enregistrer').click();
    await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
    // The list reloads after the message: wait for the new count rather than race it.
    await waitForText(page, '.compte-module', '4 éléments');
    assert.equal(await countLine(page), '4 éléments');
    const created = (await rows<Record<string, unknown>>(page, 'chantiers_maconnerie'))
      .find((r) => r['client_nom'] === 'Mme Mabiala Joséphine') ?? {};
    const stored = ['montant_attendu', 'surface_m2', 'reste_a_payer', 'date_fin_prevue', 'est_exemple',
      'version_enregistrement'].map((key) => created[key]);
    assert.deepEqual(stored, [25000, 120.5, 15000, '24/12/2026', false, 1]);
    await eventually(() => storedText(page, 'kolvar-draft-module1-op'), null);

    // Found by part of its id; opened; edited: version 2 and a MODIFICATION entry.
    const id = String(created['id']);
    await page.getByLabel('Rechercher').fill(id.slice(9, 18).toUpperCase());
    assert.equal(await countLine(page), '1 élément');
    assert.deepEqual(await firstColumn(page), [String(created['code_chantier'])]);
    await openRecord(page, 0);
    assert.equal(await text(page, '.titre-fiche'), `Fiche Chantier maçonnerie — ${String(created['code_chantier'])}`);
    assert.equal(await text(page, '.fiche-detail .texte-discret'), 'Version 1');
    if (phone) assert.equal(await text(page, '.titre-vue-telephone'), 'Fiche · Chantier maçonnerie');
    await capture(page, `registres-${name}-fiche`);
    await button(page, 'Modifier').click();
    assert.equal(await text(page, '.titre-formulaire'), 'Modifier — Chantier maçonnerie');
    await typeInto(page, 'Quartier / Site *', 'Poto-Poto');
    await button(page, 'Mettre à jour').click();
    await waitForText(page, '.barre-info p', 'Modifications enregistrées.');
    await openRecord(page, 0);
    assert.equal(await text(page, '.fiche-detail .texte-discret'), 'Version 2');
    assert.ok((await journal(page)).includes(`MODIFICATION chantiers_maconnerie:${id} version=2`));
    if (phone) await page.locator('.barre-vue-telephone').getByRole('button', { name: 'Fermer' }).click();
    else await button(page, 'Retour à la liste').click();
    assert.equal(await page.getByLabel('Rechercher').inputValue(), id.slice(9, 18).toUpperCase(), 'the search stays');

    // Two ticked records, one of them hidden by the search, go in one bulk delete.
    await page.locator('.tableau-liste tbody tr').first().locator('input[type=checkbox]').check();
    await page.getByLabel('Rechercher').fill('');
    await page.locator('.tableau-liste tbody tr').nth(1).locator('input[type=checkbox]').check();
    await page.getByLabel('Rechercher').fill('Mabiala');
    await button(page, 'Supprimer (2)').click();
    await waitForText(page, '.dialogue-texte',
      `Voulez-vous supprimer définitivement 2 élément(s) sélectionné(s) ? ${AUDIT}`);
    await button(page, 'Confirmer la suppression').click();
    await waitForText(page, '.barre-info p', '2 élément(s) supprimé(s) définitivement.');
    await page.getByLabel('Rechercher').fill('');
    await waitForText(page, '.compte-module', '2 éléments (exemples)');
    assert.equal(await countLine(page), '2 éléments (exemples)');
    assert.equal((await journal(page)).at(-1), 'SUPPRESSION_GROUPEE chantiers_maconnerie nb=2');
    assert.deepEqual(errors, []);
  });
}

test('a date column sorts ascending then descending; indicators follow the search', async () => {
  for (const viewport of [DESKTOP, PHONE]) {
    const { page } = await freshPage(viewport);
    await setUp(page);
    await openModule(page, QUOTES);
    const header = page.locator('.tableau-liste thead th', { hasText: /^Date/ });
    const phone = viewport === PHONE;
    assert.equal(await header.textContent(), phone ? 'Date ▼' : 'Date document [Z-A]', 'the default sort');
    assert.deepEqual(await firstColumn(page), ['DEV-BTV-103', 'DEV-BTV-102', 'DEV-BTV-101']);
    await header.click();
    assert.equal(await header.textContent(), phone ? 'Date ▲' : 'Date document [A-Z]');
    assert.deepEqual(await firstColumn(page), ['DEV-BTV-101', 'DEV-BTV-102', 'DEV-BTV-103']);
    if (phone) {
      assert.deepEqual(await texts(page, '.ligne-totaux td'), ['', 'Total (3)', '', '4 650 000 FCFA', '']);
    }
    assert.deepEqual(await texts(page, '.valeur-carte'), ['4 650 000 FCFA', '1 900 000 FCFA', '0', '3']);
    await page.getByLabel('Rechercher').fill('dalle');
    assert.deepEqual(await texts(page, '.valeur-carte'), ['2 100 000 FCFA', '1 200 000 FCFA', '0', '1']);
    await page.getByLabel('Rechercher').fill('introuvable');
    await waitForText(page, '.etat-vide p', 'Aucun résultat ne correspond à votre recherche ou à vos filtres.');
    await button(page, 'Effacer les filtres').click();
    assert.equal(await countLine(page), '3 éléments (exemples)');
  }
});

test('a site created from a quote with the quick-create dialog, then the calendar', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page);
  await openModule(page, QUOTES);
  await button(page, 'Ajouter Devis / Reçu chantier').click();
  const site = page.getByLabel('Code chantier *', { exact: true });
  await site.focus();
  await eventually(async () => (await page.locator('.liste-suggestions .code-suggestion').allInnerTexts()).sort(),
    ['BTV-2026-001', 'BTV-2026-002', 'BTV-2026-003']);
  await page.keyboard.press('Escape');
  await button(page, 'Créer rapidement : Chantier maçonnerie').click();
  const dialog = page.locator('.dialogue-rapide');
  assert.equal(await text(page, '#titre-creation-rapide'), 'Création rapide — Chantier maçonnerie');
  assert.equal(await dialog.locator('select').first().locator('option').first().textContent(), 'Maison parpaings',
    'no empty first choice');
  await dialog.getByRole('button', { name: 'Créer et sélectionner' }).click();
  await waitForText(page, '.dialogue-rapide .message-erreur', 'Le champ « Nom du client » est obligatoire.');
  await dialog.getByLabel('Nom du client *').fill('M. Okemba');
  await dialog.getByLabel('Téléphone client *').fill('06 600 00 00');
  await dialog.getByLabel('Quartier / Site *').fill('Talangaï');
  await dialog.getByRole('button', { name: 'Créer et sélectionner' }).click();
  await waitForText(page, '.dialogue-rapide .message-erreur', 'Le champ « Surface m² » est obligatoire.');
  await dialog.getByLabel('Surface m² *').fill('90');
  await dialog.getByLabel('Montant marché (FCFA) *').fill('4500000');
  await dialog.getByLabel('Avances reçues (FCFA) *').fill('0');
  await capture(page, 'registres-bureau-creation-rapide');
  const code = await dialog.getByLabel('Code chantier *').inputValue();
  await dialog.getByRole('button', { name: 'Créer et sélectionner' }).click();
  await waitForText(page, '.barre-info p', `Chantier maçonnerie « ${code} » créé et sélectionné.`);
  assert.equal(await site.inputValue(), code);
  // The selection is a change like any other: the draft follows it.
  await eventually(async () => (await storedJson(page, 'kolvar-draft-module2-op'))['code_chantier'], code);
  const sites = await rows<Record<string, unknown>>(page, 'chantiers_maconnerie');
  assert.equal(sites.find((r) => r['code_chantier'] === code)?.['client_nom'], 'M. Okemba');

  // The calendar of "Date document": ten-year steps within 1920–2050, the month grid,
  // a chosen day; Escape, a press outside and the shell's back close it.
  const date = page.getByLabel('Date document *', { exact: true });
  await date.fill('15/11/2026');
  const toggle = page.getByRole('button', { name: 'Choisir dans le calendrier (sélection directe année / décennie)' });
  await toggle.click();
  const calendar = page.locator('.calendrier');
  assert.equal(await calendar.getByLabel('Mois').inputValue(), '11');
  assert.equal(await calendar.getByLabel('Année').inputValue(), '2026');
  assert.equal(await calendar.locator('.calendrier-vide').count(), 6);
  assert.equal(await text(page, '.calendrier-jour.choisi'), '15');
  await capture(page, 'registres-bureau-calendrier');
  await calendar.getByLabel('Année').selectOption('1925');
  await calendar.getByTitle('Reculer de 10 ans').click();
  assert.equal(await calendar.getByLabel('Année').inputValue(), '1920');
  await calendar.getByLabel('Année').selectOption('2045');
  await calendar.getByTitle('Avancer de 10 ans').click();
  assert.equal(await calendar.getByLabel('Année').inputValue(), '2050');
  await calendar.getByLabel('Année').selectOption('2027');
  await calendar.getByLabel('Mois').selectOption('2');
  assert.equal(await calendar.locator('.calendrier-vide').count(), 0);
  await calendar.getByRole('button', { name: '9', exact: true }).click();
  assert.equal(await date.inputValue(), '09/02/2027');
  assert.equal(await calendar.count(), 0);
  await toggle.click();
  await page.keyboard.press('Escape');
  assert.equal(await calendar.count(), 0);
  await toggle.click();
  await page.locator('.titre-formulaire').click();
  assert.equal(await calendar.count(), 0);
  await toggle.click();
  await page.goBack();
  await calendar.waitFor({ state: 'detached' });
  assert.equal(await text(page, '.titre-formulaire'), 'Enregistrer — Devis / Reçu chantier', 'back only closed it');
  await date.fill('');
  await date.pressSequentially('31/04/2026');
  await toggle.click();
  await button(page, "Aujourd'hui").click();
  assert.match(await date.inputValue(), /^\d\d\/\d\d\/\d{4}$/);
  assert.equal(await page.locator('.champ-date', { has: date }).locator('.erreur-champ').count(), 0);
  assert.deepEqual(errors, []);
});

test('an abandoned form keeps its draft; the guard holds a dirty form when the module changes', async () => {
  const { page } = await freshPage(DESKTOP);
  await setUp(page, false);
  await openModule(page, MATERIALS);
  await waitForText(page, '.etat-vide p', 'Aucun élément enregistré dans Matériaux et approvisionnements.');
  await button(page, 'Créer le premier élément').click();
  const reference = await page.getByLabel('N° bon matériaux *', { exact: true }).inputValue();
  await typeInto(page, 'Fournisseur *', 'Quincaillerie Sotralu');
  // The platform's back: first the unsaved-changes dialog, then a second back closes it.
  await page.goBack();
  await waitForText(page, '.dialogue h2', 'Modifications non enregistrées');
  await page.goBack();
  await page.locator('.dialogue').waitFor({ state: 'detached' });
  await button(page, 'Annuler').click();
  await waitForText(page, '.dialogue h2', 'Modifications non enregistrées');
  await button(page, 'Continuer la saisie').click();
  assert.equal(await page.getByLabel('Fournisseur *', { exact: true }).inputValue(), 'Quincaillerie Sotralu');
  await button(page, 'Annuler').click();
  await button(page, 'Abandonner').click();
  await waitForText(page, '.etat-vide p', 'Aucun élément enregistré dans Matériaux et approvisionnements.');

  await button(page, 'Ajouter Bon matériaux').click();
  assert.equal(await page.getByLabel('Fournisseur *', { exact: true }).inputValue(), 'Quincaillerie Sotralu');
  assert.equal(await page.getByLabel('N° bon matériaux *', { exact: true }).inputValue(), reference, 'the code is kept');

  // The shell's guard: stay, then leave without saving; the draft is still there.
  await typeInto(page, 'Quantité livrée *', '40');
  await page.locator('.barre-laterale').getByRole('button', { name: QUOTES }).click();
  await waitForText(page, '.dialogue-texte',
    'Un formulaire en cours comporte des modifications non enregistrées. ' +
    'Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?');
  await button(page, 'Continuer la saisie').click();
  assert.equal(await page.getByLabel('Quantité livrée *', { exact: true }).inputValue(), '40');
  await page.locator('.barre-laterale').getByRole('button', { name: QUOTES }).click();
  await button(page, 'Quitter sans enregistrer').click();
  await waitForText(page, '.tete-module .titre-ecran', QUOTES);
  await eventually(async () => {
    const draft = await storedJson(page, 'kolvar-draft-module3-op');
    return [draft['fournisseur'], draft['quantite'], draft['reference_bon']];
  }, ['Quincaillerie Sotralu', 40, reference]);
});


for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`a reader sees the registers without a way to change them; an operator cannot delete (${name})`, async () => {
    const { page, errors } = await freshPage(viewport);
    await setUp(page);
    await putRows(page, 'comptes', [account('dddd0001', 'lea', 'lecteur', '333333'),
      account('eeee0002', 'oscar', 'operateur', '444444')]);
    const signInAs = async (identifiant: string, pin: string) => {
      await button(page, 'Verrouiller la session').click();
      await page.getByLabel('Compte *').selectOption(identifiant);
      await page.getByLabel('Code PIN (6 chiffres) *').fill(pin);
      await button(page, "Déverrouiller l'application").click();
      await page.locator('.tableau-de-bord').waitFor();
    };
    await signInAs('lea', '333333');
    await openModule(page, QUOTES);
    assert.equal(await countLine(page), '3 éléments (exemples) · Lecture seule');
    assert.equal(await page.locator('.bouton-ajout').count(), 0);
    assert.equal(await page.getByRole('button', { name: 'Modifier' }).count(), 0);
    if (viewport === PHONE) await button(page, 'Outils ▾').click();
    await button(page, 'CSV').waitFor();
    assert.equal(await button(page, 'Importer CSV').count(), 0, 'a reader exports but does not import');
    if (viewport === PHONE) await page.keyboard.press('Escape');
    await page.locator('.tableau-liste tbody tr').first().locator('input[type=checkbox]').check();
    assert.equal(await page.getByRole('button', { name: /^Supprimer/ }).count(), 0);
    if (viewport === PHONE) {
      await page.getByRole('button', { name: /^Actions pour / }).first().click();
      assert.deepEqual(await texts(page, '.element-feuille'),
        ['Ouvrir la fiche détaillée', 'Consulter / PDF A4 interne', 'Imprimer A4']);
      await capture(page, `registres-${name}-lecteur-actions`);
      await page.locator('.barre-feuille').getByRole('button', { name: 'Fermer' }).click();
    }
    await openRecord(page, 0);
    // A reader keeps the recap and the document tools only.
    assert.deepEqual(await texts(page, '.actions-fiche > button'),
      ['WhatsApp', 'Aperçu', 'Imprimer', viewport === PHONE ? 'PDF interne' : 'Exporter PDF']);
    await capture(page, `registres-${name}-lecteur-fiche`);
    if (viewport === DESKTOP) {
      await page.goBack();
      await page.locator('.fiche-detail').waitFor({ state: 'detached' });
      await openRecord(page, 1);
      await button(page, 'Retour à la liste').click();
      await page.locator('.tableau-liste').waitFor();
    }

    await signInAs('oscar', '444444');
    await openModule(page, QUOTES);
    assert.equal(await countLine(page), '3 éléments (exemples)');
    await page.locator('.tableau-liste tbody tr').first().locator('input[type=checkbox]').check();
    assert.equal(await page.getByRole('button', { name: /^Supprimer/ }).count(), 0);
    await openRecord(page, 0);
    assert.deepEqual(await texts(page, '.actions-fiche > button'),
      ['Modifier', 'WhatsApp', 'Aperçu', 'Imprimer', viewport === PHONE ? 'PDF interne' : 'Exporter PDF']);
    assert.deepEqual(errors, []);
  });
}

test('the phone list: short titles, the action sheet, and the wide table in alignment mode', async () => {
  const { page } = await freshPage(PHONE);
  await setUp(page);
  await openModule(page, QUOTES);
  assert.deepEqual(await texts(page, '.tableau-telephone thead th:not(.colonne-case):not(.colonne-menu)'),
    ['Réf.', 'Date ▼', 'Total tranche']);
  await page.getByRole('button', { name: 'Actions pour Coffrage, ferraillage et coulage dalle' }).click();
  assert.equal(await text(page, '.nom-feuille'), 'Coffrage, ferraillage et coulage dalle');
  assert.deepEqual(await texts(page, '.element-feuille'),
    ['Ouvrir la fiche détaillée', "Modifier l'enregistrement", 'Consulter / PDF A4 interne', 'Imprimer A4', 'Supprimer']);
  await capture(page, 'registres-telephone-feuille-actions');
  await button(page, 'Supprimer').click();
  await waitForText(page, '.dialogue-texte',
    `Voulez-vous supprimer définitivement Coffrage, ferraillage et coulage dalle ? ${AUDIT}`);
  await button(page, 'Annuler').click();
  await page.getByRole('button', { name: 'Actions pour Coffrage, ferraillage et coulage dalle' }).click();
  await button(page, 'Ouvrir la fiche détaillée').click();
  assert.equal(await text(page, '.titre-fiche'), 'Fiche Devis / Reçu chantier — DEV-BTV-103');
  await button(page, 'Supprimer').click();
  await waitForText(page, '.dialogue-texte',
    `Voulez-vous supprimer définitivement cette fiche (Devis / Reçu chantier) ? ${AUDIT}`);
  await button(page, 'Confirmer la suppression').click();
  await waitForText(page, '.barre-info p', '1 élément(s) supprimé(s) définitivement.');
  assert.equal(await page.locator('.fiche-detail').count(), 0, 'back to the list');

  await button(page, 'Outils ▾').click();
  await button(page, 'Alignement').click();
  assert.equal(await page.locator('.tableau-telephone').count(), 0, 'alignment mode shows the wide table');
  assert.equal(await text(page, '.cible-alignement'), 'Ligne 1 · N° devis / reçu');
  await capture(page, 'registres-telephone-alignement');
});

test('the alignment toolbar changes a column and a cell and keeps them in the preference', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page);
  await openModule(page, QUOTES);
  const header = page.locator('.tableau-liste thead th', { hasText: 'Total tranche' });
  await header.dblclick();
  assert.equal(await text(page, '.cible-alignement'), 'En-tête · Total tranche');
  assert.equal(await header.textContent(), 'Total tranche', 'the double click does not sort');
  assert.deepEqual(await texts(page, '.bouton-segment.actif'), ['Colonne', 'Droite', 'Milieu', 'Normal']);
  await button(page, 'Gauche').click();
  await button(page, 'Confort').click();
  const cell = page.locator('.tableau-liste tbody tr').nth(1).locator('td').nth(5);
  const look = (td: HTMLElement) => {
    const style = getComputedStyle(td);
    return [style.textAlign, style.verticalAlign, `${style.paddingTop} ${style.paddingLeft}`];
  };
  assert.deepEqual(await cell.evaluate(look), ['left', 'middle', '14px 16px']);
  await cell.click();
  assert.equal(await text(page, '.cible-alignement'), 'Ligne 2 · Total tranche');
  await button(page, 'Droite').click();
  await button(page, 'Bas').click();
  assert.deepEqual(await cell.evaluate(look), ['right', 'bottom', '14px 16px']);
  await waitForText(page, '.outils-module button', 'Alignement (2)');
  const quotes = await rows<Record<string, unknown>>(page, 'devis_encaissements');
  const rowId = String(quotes.find((r) => r['numero_piece'] === 'DEV-BTV-102')?.['id']);
  await eventually(async () => (await storedJson(page, 'kolvar-table-align-v1'))['module2'], {
    densiteGlobale: 'normal',
    colonnes: { montant_total: { h: 'left', pad: 'confort' } },
    cellules: { [`${rowId}::montant_total`]: { h: 'right', v: 'bottom' } },
  });
  await capture(page, 'registres-bureau-alignement');
  await button(page, 'Réinitialiser').click();
  await waitForText(page, '.outils-module button', 'Alignement');
  assert.deepEqual(errors, []);
});
