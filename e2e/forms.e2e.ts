// The record form as a mason types in it, in Chromium against bativa-web: typing over a
// filled amount, whole numbers, retyping part of a date, the quick-create dialog's date,
// the calendar inside the window on a desktop and on phones, labels that fit, texts
// saved without their surrounding spaces, and a refused save that shows its first message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import {
  button, capture, CREW, DESKTOP, eventually, hostForThisFile, MATERIALS, openModule, PHONE, QUOTES, rows,
  setUp as setUpInstallation,
  SITES, typeInto, waitForText, type Viewport,
} from './page_helpers';

const hosted = hostForThisFile('formulaires');
const setUp = (page: Page) => setUpInstallation(page, hosted.host().url, { samples: true });
const SMALL_PHONE = { width: 360, height: 640 };
const CALENDAR = 'Choisir dans le calendrier (sélection directe année / décennie)';

const field = (page: Page | Locator, label: string) => page.getByLabel(label, { exact: true });
const inputValue = (input: Locator) => () => input.inputValue();

async function newRecord(page: Page, register: string, objetCentral: string): Promise<void> {
  await openModule(page, register);
  await button(page, `Ajouter ${objetCentral}`).click();
  await page.locator('.formulaire-fiche').waitFor();
}

// The caret (or selection) of an input: [start, end].
const caretOf = (input: Locator) => () =>
  input.evaluate((element: HTMLInputElement) => [element.selectionStart, element.selectionEnd]);

test('an amount reached with Tab is replaced by what is typed; a click puts the caret, not a selection', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  await newRecord(page, SITES, 'Chantier maçonnerie');
  const market = field(page, 'Montant marché (FCFA) *');
  await typeInto(page, 'Montant marché (FCFA) *', '3500000');
  await typeInto(page, 'Avances reçues (FCFA) *', '500000');
  await eventually(inputValue(market), '3 500 000');

  await field(page, 'Surface m² *').focus();
  await page.keyboard.press('Tab');
  await eventually(caretOf(market), [0, 7]);
  await page.keyboard.type('3800000');
  await eventually(inputValue(market), '3800000');
  await page.keyboard.press('Tab');
  await eventually(inputValue(market), '3 800 000');
  await waitForText(page, '.valeur-calculee', '3 300 000 FCFA');

  // A click at the left edge of the grouped text: the caret before the first digit.
  const box = await market.boundingBox();
  assert.ok(box);
  await page.mouse.click(box.x + 3, box.y + box.height / 2);
  await eventually(inputValue(market), '3800000');
  await eventually(caretOf(market), [0, 0]);
  await page.keyboard.type('1');
  await eventually(inputValue(market), '13800000');
  assert.deepEqual(errors, []);
});

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as [string, Viewport][]) {
  test(`half days and decimal quantities count in the totals; a negative quantity is refused (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page);
    await newRecord(page, CREW, 'Fiche ouvrier / paie');
    const days = field(page, 'Jours travaillés *');
    await typeInto(page, 'Tarif journalier (FCFA) *', '10000');
    await days.click();
    await page.keyboard.type('5,5');
    await eventually(inputValue(days), '5,5');
    await waitForText(page, '.valeur-calculee', '55 000 FCFA');
    // Tab: the value and its total stay, shown in the French decimal format.
    await page.keyboard.press('Tab');
    await eventually(inputValue(days), '5,5');
    await waitForText(page, '.valeur-calculee', '55 000 FCFA');
    assert.equal(await page.locator('.note-refus').count(), 0);
    // A money field keeps reading "25.000" as 25000.
    await typeInto(page, 'Payé / Avance (FCFA) *', '25.000');
    await waitForText(page, '.valeur-calculee', '30 000 FCFA');
    await typeInto(page, 'Jours travaillés *', '-1');
    await page.locator('.pied-formulaire').getByRole('button', { name: 'Enregistrer' }).click();
    await waitForText(page, '.erreur-champ', 'Le champ « Jours travaillés » ne peut pas être négatif.');

    // Sand by the m³: 12,5 at 15 000 is 187 500.
    await page.locator('.pied-formulaire').getByRole('button', { name: 'Annuler' }).click();
    await button(page, 'Abandonner').click();
    await newRecord(page, QUOTES, 'Devis / Reçu chantier');
    await typeInto(page, 'Tarif unitaire (FCFA) *', '15000');
    await typeInto(page, 'Quantité unités *', '12,5');
    await waitForText(page, '.valeur-calculee', '187 500 FCFA');
    assert.deepEqual(errors, []);
  });

  test(`one segment of a date retyped in place; Backspace after a slash (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page);
    await newRecord(page, SITES, 'Chantier maçonnerie');
    const date = field(page, 'Date début *');
    await date.fill('15/11/2026');
    // A double click on the month selects it; typing 03 replaces it and nothing else.
    const x = await date.evaluate((input: HTMLInputElement) => {
      const style = getComputedStyle(input);
      const context = document.createElement('canvas').getContext('2d');
      if (!context) return 0;
      context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      return parseFloat(style.paddingLeft) + context.measureText('15/1').width;
    });
    const box = await date.boundingBox();
    assert.ok(box);
    await date.dblclick({ position: { x, y: box.height / 2 } });
    await eventually(caretOf(date), [3, 5]);
    await page.keyboard.type('03');
    await eventually(inputValue(date), '15/03/2026');
    await eventually(caretOf(date), [5, 5]);
    // The caret after the slash: Backspace takes the month's last digit, a digit goes back in.
    await date.evaluate((input: HTMLInputElement) => input.setSelectionRange(6, 6));
    await page.keyboard.press('Backspace');
    await eventually(inputValue(date), '15/0/2026');
    await page.keyboard.type('4');
    await eventually(inputValue(date), '15/04/2026');
    await date.blur();
    assert.equal(await page.locator('.champ-date', { has: date }).locator('.erreur-champ').count(), 0);
    assert.deepEqual(errors, []);
  });
}

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as [string, Viewport][]) {
  test(`a delivery's site chosen by its client; a code naming no site is warned, not refused (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page);
    await newRecord(page, MATERIALS, 'Bon matériaux');
    const site = field(page, 'Code chantier *');
    await site.click();
    const list = page.locator('.liste-suggestions');
    const codes = list.locator('.code-suggestion');
    await eventually(() => codes.allInnerTexts(), ['BTV-2026-001', 'BTV-2026-002', 'BTV-2026-003']);
    assert.deepEqual(await list.locator('.nom-suggestion').allInnerTexts(), ['M. Aimé Mabiala · Kintélé, Brazzaville',
      'Mme Estelle Nkounkou · Djiri, Brazzaville', 'M. Rodrigue Okemba · Loandjili, Pointe-Noire']);
    // Every code whole, the list inside the window, however narrow the field.
    const geometry = await list.evaluate((element) => ({
      cut: Array.from(element.querySelectorAll('.code-suggestion'))
        .filter((code) => code.scrollWidth > code.clientWidth + 0.5).length,
      left: element.getBoundingClientRect().left,
      right: element.getBoundingClientRect().right,
      width: document.documentElement.clientWidth,
    }));
    assert.equal(geometry.cut, 0);
    assert.ok(geometry.left >= 0 && geometry.right <= geometry.width, JSON.stringify(geometry));
    await capture(page, `formulaire-suggestions-chantier-${name}`);

    // Typing the client's name narrows the list; the keyboard chooses.
    await site.pressSequentially('okemba');
    await eventually(() => codes.allInnerTexts(), ['BTV-2026-003']);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await eventually(inputValue(site), 'BTV-2026-003');
    await page.keyboard.press('Tab');
    await waitForText(page, '.note-reference', 'Chantier maçonnerie : M. Rodrigue Okemba · Loandjili, Pointe-Noire');

    // A code that names no site: a warning once the field is left, and the save goes on.
    await site.fill('BTV-2026-099');
    await page.keyboard.press('Tab');
    await waitForText(page, '.note-reference',
      'Aucune fiche « Chantier maçonnerie » ne porte « BTV-2026-099 » : vérifiez le code '
      + "(l'enregistrement reste possible).");
    await typeInto(page, 'Fournisseur *', 'Socimat');
    await typeInto(page, 'Quantité livrée *', '12,5');
    await typeInto(page, 'Prix unitaire (FCFA) *', '15000');
    await typeInto(page, 'Montant réglé (FCFA) *', '0');
    await page.locator('.pied-formulaire').getByRole('button', { name: 'Enregistrer' }).click();
    await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
    const stored = (await rows<Record<string, unknown>>(page, 'materiaux_chantier'))
      .find((record) => record['fournisseur'] === 'Socimat');
    assert.deepEqual([stored?.['code_chantier'], stored?.['quantite'], stored?.['montant_total']],
      ['BTV-2026-099', 12.5, 187500]);
    assert.deepEqual(errors, []);
  });
}

test('the quick-create dialog stores the start date chosen in its calendar, then typed', async () => {
  const { page, errors } = await hosted.freshPage(PHONE);
  await setUp(page);
  await newRecord(page, QUOTES, 'Devis / Reçu chantier');
  await button(page, 'Créer rapidement : Chantier maçonnerie').click();
  const dialog = page.locator('.dialogue-rapide');
  const start = field(dialog, 'Date début *');
  await dialog.getByRole('button', { name: CALENDAR }).click();
  const calendar = page.locator('.calendrier');
  await calendar.getByLabel('Année').selectOption('2027');
  await calendar.getByLabel('Mois').selectOption('2');
  await calendar.getByRole('button', { name: '9', exact: true }).click();
  await eventually(inputValue(start), '09/02/2027');
  await start.fill('');
  await start.pressSequentially('05012027');
  await eventually(inputValue(start), '05/01/2027');
  await field(dialog, 'Nom du client *').fill('M. Okemba');
  await field(dialog, 'Téléphone client *').fill('06 600 00 00');
  await field(dialog, 'Quartier / Site *').fill('Talangaï');
  await field(dialog, 'Surface m² *').fill('90');
  await field(dialog, 'Montant marché (FCFA) *').fill('4500000');
  await field(dialog, 'Avances reçues (FCFA) *').fill('0');
  const code = await field(dialog, 'Code chantier *').inputValue();
  await dialog.getByRole('button', { name: 'Créer et sélectionner' }).click();
  await waitForText(page, '.barre-info p', `Chantier maçonnerie « ${code} » créé et sélectionné.`);
  const sites = await rows<Record<string, unknown>>(page, 'chantiers_maconnerie');
  assert.equal(sites.find((site) => site['code_chantier'] === code)?.['date_debut'], '05/01/2027');
  assert.deepEqual(errors, []);
});

// The calendar's box and its last day inside the window; day cells of a finger's size on a phone.
async function calendarFits(page: Page, viewport: Viewport, phone: boolean): Promise<void> {
  const calendar = page.locator('.calendrier');
  await calendar.waitFor();
  await page.waitForFunction(([width, height]) => {
    const box = document.querySelector('.calendrier')?.getBoundingClientRect();
    return box !== undefined && box.left >= 0 && box.top >= 0 && box.right <= (width as number) &&
      box.bottom <= (height as number);
  }, [viewport.width, viewport.height]);
  for (const name of ['+10a', 'Fermer', '30']) {
    const box = await calendar.getByRole('button', { name, exact: true }).boundingBox();
    assert.ok(box && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height, name);
    if (phone) assert.ok(box.height >= 44 && box.width >= 44, `${name}: ${box.width}×${box.height}`);
  }
  // Every month name is shown whole in its list.
  const month = calendar.getByLabel('Mois');
  await month.selectOption('12');
  assert.ok(await month.evaluate((select: HTMLSelectElement) => {
    const context = document.createElement('canvas').getContext('2d');
    if (!context) return false;
    const style = getComputedStyle(select);
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    // The text, the select's own padding and its arrow.
    return context.measureText('Septembre').width + parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) +
      20 <= select.clientWidth;
  }), 'the month list is wide enough for its names');
}

for (const [name, viewport] of [['390', PHONE], ['360', SMALL_PHONE], ['1280', DESKTOP]] as [string, Viewport][]) {
  test(`the calendar stays inside the window, in the form and in the quick-create dialog (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    const phone = viewport.width < 640;
    await setUp(page);
    await newRecord(page, SITES, 'Chantier maçonnerie');
    const end = page.locator('.champ-date', { has: field(page, 'Fin prévue *') });
    await end.getByRole('button', { name: CALENDAR }).click();
    await page.locator('.calendrier').getByLabel('Mois').selectOption('11');
    await calendarFits(page, viewport, phone);
    await capture(page, `formulaires-calendrier-${name}`);
    await page.locator('.calendrier').getByRole('button', { name: 'Fermer' }).click();
    await page.locator('.calendrier').waitFor({ state: 'detached' });
    await page.locator('.pied-formulaire').getByRole('button', { name: 'Annuler' }).click();
    await page.locator('.formulaire-fiche').waitFor({ state: 'detached' });

    await openModule(page, QUOTES);
    await button(page, 'Ajouter Devis / Reçu chantier').click();
    await button(page, 'Créer rapidement : Chantier maçonnerie').click();
    const dialog = page.locator('.dialogue-rapide');
    await dialog.getByRole('button', { name: CALENDAR }).click();
    await page.locator('.calendrier').getByLabel('Mois').selectOption('11');
    await calendarFits(page, viewport, phone);
    await capture(page, `formulaires-calendrier-rapide-${name}`);
    assert.deepEqual(errors, []);
  });
}

test('labels are whole at 1280 px; texts are saved trimmed; a refused save shows its first message', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  const cutLabels = () => page.locator('.formulaire-fiche .libelle').evaluateAll((labels) =>
    labels.filter((label) => label.scrollWidth > label.clientWidth + 1).map((label) => label.textContent));
  for (const [register, objetCentral] of [[QUOTES, 'Devis / Reçu chantier'], [CREW, 'Fiche ouvrier / paie']]) {
    await newRecord(page, register as string, objetCentral as string);
    await eventually(cutLabels, []);
    await capture(page, `formulaires-libelles-${objetCentral === 'Fiche ouvrier / paie' ? 'equipe' : 'devis'}`);
    await button(page, 'Annuler').click();
    await page.locator('.formulaire-fiche').waitFor({ state: 'detached' });
  }

  await newRecord(page, SITES, 'Chantier maçonnerie');
  await page.setViewportSize({ width: 1280, height: 500 });
  await button(page, 'Enregistrer').click();
  const first = field(page, 'Nom du client *');
  await page.waitForFunction(() => {
    const input = document.activeElement;
    const box = input?.getBoundingClientRect();
    return input?.getAttribute('aria-invalid') === 'true' && box !== undefined && box.top >= 0 &&
      box.bottom <= window.innerHeight;
  });
  assert.equal(await first.evaluate((input) => input === document.activeElement), true);

  await first.fill('  Mme Mabiala   Joséphine ');
  await typeInto(page, 'Téléphone client *', ' +242 06 512 34 56');
  await typeInto(page, 'Quartier / Site *', 'Moungali  ');
  await typeInto(page, 'Surface m² *', '120');
  await typeInto(page, 'Montant marché (FCFA) *', '1000000');
  await typeInto(page, 'Avances reçues (FCFA) *', '0');
  await field(page, 'Plans et consignes').fill('\n  Fondations en semelles filantes.\n');
  await button(page, 'Enregistrer').click();
  await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
  const saved = (await rows<Record<string, unknown>>(page, 'chantiers_maconnerie'))
    .find((site) => String(site['client_nom']).includes('Joséphine')) ?? {};
  assert.deepEqual(['client_nom', 'telephone', 'quartier', 'observations'].map((key) => saved[key]),
    ['Mme Mabiala   Joséphine', '+242 06 512 34 56', 'Moungali', 'Fondations en semelles filantes.']);
  assert.deepEqual(errors, []);
});
