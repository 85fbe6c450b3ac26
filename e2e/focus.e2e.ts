// Focus, Escape and back, in Chromium against bativa-web: every dialog (the A4 preview
// too), sheet and drawer takes the focus, keeps Tab inside when it is modal, closes on
// Escape and gives the focus back; a new screen or step focuses its heading or first
// field; back closes the phone's action sheet first and walks the setup assistant back
// a step; a lock keeps an edit in memory for the account that locked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Locator, Page } from 'playwright-core';
import {
  account, button, DESKTOP, eventually, hostForThisFile, openModule, PHONE, putRows, QUOTES, rows, setUp,
  SITES, waitForText,
} from './page_helpers';

const hosted = hostForThisFile('focus');

// The accessible name (or text) of the focused element, and whether it sits in `within`.
const focused = (page: Page, within = 'body') => () => page.evaluate((selector) => {
  const element = document.activeElement as HTMLElement | null;
  if (!element || !element.closest(selector)) return null;
  return element.getAttribute('aria-label') ?? element.id ?? element.textContent?.trim() ?? '';
}, within);

const focusedText = (page: Page) => () =>
  page.evaluate(() => (document.activeElement as HTMLElement | null)?.textContent?.trim() ?? null);

// Presses Tab `times` times and answers whether the focus stayed inside `selector` each time.
async function tabStaysIn(page: Page, selector: string, times: number): Promise<boolean> {
  for (let i = 0; i < times; i++) {
    await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
    if (!(await page.evaluate((s) => document.activeElement?.closest(s) !== null, selector))) return false;
  }
  return true;
}

const dialogGone = (page: Page) => page.locator('.voile').waitFor({ state: 'detached' });

test('each dialog takes the focus, keeps Tab inside, closes on Escape and gives the focus back', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  await openModule(page, SITES);
  await eventually(focusedText(page), SITES);

  // Unsaved changes: typing goes nowhere behind the dialog; Escape keeps the form.
  await button(page, 'Ajouter Chantier maçonnerie').click();
  await eventually(focusedText(page), 'Enregistrer — Chantier maçonnerie');
  const name = page.getByLabel('Nom du client *', { exact: true });
  await name.fill('Mme Mabiala');
  await button(page, 'Annuler').click();
  await eventually(focusedText(page), 'Continuer la saisie');
  await page.keyboard.type('xyz');
  assert.equal(await tabStaysIn(page, '.dialogue', 7), true);
  await page.keyboard.press('Escape');
  await dialogGone(page);
  await eventually(focusedText(page), 'Annuler');
  assert.equal(await name.inputValue(), 'Mme Mabiala');

  // The shell's guard: Escape stays on the form.
  await page.locator('.barre-laterale').getByRole('button', { name: QUOTES }).click();
  await eventually(focusedText(page), 'Continuer la saisie');
  assert.equal(await tabStaysIn(page, '.dialogue', 4), true);
  await page.keyboard.press('Escape');
  await dialogGone(page);
  await waitForText(page, '.titre-formulaire', 'Enregistrer — Chantier maçonnerie');

  // Quick creation over a quote: focus on its first field, Escape back to its "+".
  await button(page, 'Annuler').click();
  await button(page, 'Abandonner').click();
  await openModule(page, QUOTES);
  await button(page, 'Ajouter Devis / Reçu chantier').click();
  const plus = button(page, 'Créer rapidement : Chantier maçonnerie');
  await plus.click();
  await eventually(focused(page, '.dialogue-rapide'), 'rapide-module1-code_chantier');
  assert.equal(await tabStaysIn(page, '.dialogue-rapide', 14), true);
  // Escape in its calendar closes the calendar only.
  await page.locator('.dialogue-rapide').getByRole('button', { name: /^Choisir dans le calendrier/ }).click();
  await page.locator('.calendrier').waitFor();
  await page.keyboard.press('Escape');
  await page.locator('.calendrier').waitFor({ state: 'detached' });
  await page.locator('.dialogue-rapide').waitFor();
  await page.keyboard.press('Escape');
  await page.locator('.dialogue-rapide').waitFor({ state: 'detached' });
  await eventually(focused(page), 'Créer rapidement : Chantier maçonnerie');

  // Delete: the focus on "Annuler", Escape cancels and gives it back to "Supprimer (1)".
  await button(page, 'Annuler').click();
  await page.locator('.tableau-liste tbody tr').first().getByLabel('Sélectionner cette ligne').check();
  await button(page, 'Supprimer (1)').click();
  await eventually(focusedText(page), 'Annuler');
  await page.keyboard.press('Escape');
  await dialogGone(page);
  await eventually(focusedText(page), 'Supprimer (1)');
  assert.equal((await rows(page, 'devis_encaissements')).length, 3);

  // The A4 preview: the focus on "Retour", Tab inside, Escape back to "Aperçu".
  await button(page, 'Aperçu').click();
  await eventually(focusedText(page), 'Retour');
  assert.equal(await tabStaysIn(page, '.apercu-document', 24), true);
  await page.keyboard.press('Escape');
  await page.locator('.apercu-document').waitFor({ state: 'detached' });
  await eventually(focusedText(page), 'Aperçu');
  assert.deepEqual(errors, []);
});

test('drawers close on Escape; the phone sheet too, and back closes it before leaving the list', async () => {
  const { page, errors } = await hosted.freshPage(PHONE);
  await setUp(page, hosted.host().url, { samples: true });
  await button(page, 'Plus').click();
  await page.locator('.tiroir-plus').waitFor();
  await page.keyboard.press('Escape');
  await page.locator('.tiroir-plus').waitFor({ state: 'detached' });
  await eventually(focusedText(page), 'Plus');

  await openModule(page, QUOTES);
  await button(page, 'Outils ▾').click();
  await page.locator('.tiroir-outils').waitFor();
  await page.keyboard.press('Escape');
  await page.locator('.tiroir-outils').waitFor({ state: 'detached' });

  const more = page.getByRole('button', { name: 'Actions pour Coffrage, ferraillage et coulage dalle' });
  await more.click();
  await eventually(focusedText(page), 'Ouvrir la fiche détaillée');
  assert.equal(await tabStaysIn(page, '.feuille-actions', 5), true);
  await page.keyboard.press('Escape');
  await page.locator('.feuille-actions').waitFor({ state: 'detached' });
  await eventually(focused(page), 'Actions pour Coffrage, ferraillage et coulage dalle');

  await more.click();
  await page.locator('.feuille-actions').waitFor();
  await page.goBack();
  await page.locator('.feuille-actions').waitFor({ state: 'detached' });
  await waitForText(page, '.tete-module .titre-ecran', QUOTES);
  await page.locator('.tableau-telephone').waitFor();
  assert.deepEqual(errors, []);
});

test('the module drawer of a mid-size window closes on Escape', async () => {
  const { page } = await hosted.freshPage({ width: 800, height: 700 });
  await setUp(page, hosted.host().url);
  const menu = page.getByRole('button', { name: 'Menu principal' });
  await menu.click();
  await page.locator('.tiroir-modules').waitFor();
  await page.keyboard.press('Escape');
  await page.locator('.tiroir-modules').waitFor({ state: 'detached' });
  await eventually(focused(page), 'Menu principal');
});

test('the assistant: step 2 takes the focus on its first field, back returns to step 1, errors stay behind', async () => {
  const { page, errors } = await hosted.freshPage(PHONE);
  await page.goto(hosted.host().url);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('123');
  await button(page, 'Créer le compte et démarrer').click();
  await waitForText(page, '.message-erreur', 'Le code PIN doit comporter exactement 6 chiffres.');
  await button(page, 'Configurer ma structure').click();
  const organisation = page.getByLabel('Nom de votre structure');
  await organisation.waitFor();
  assert.equal(await page.locator('.message-erreur').count(), 0, 'the PIN error stays on step 1');
  await eventually(() => organisation.evaluate((input) => input === document.activeElement), true);
  await page.keyboard.type('BTP Mabiala');
  await page.keyboard.press('Tab');
  await eventually(() => page.getByLabel('Ville de signature').evaluate((input) => input === document.activeElement),
    true);

  await page.goBack();
  await page.getByLabel('Identifiant du Propriétaire *').waitFor();
  await eventually(() => page.getByLabel('Identifiant du Propriétaire *')
    .evaluate((input) => input === document.activeElement), true);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('123456');
  await button(page, 'Configurer ma structure').click();
  await eventually(() => organisation.inputValue(), 'BTP Mabiala');
  await button(page, 'Précédent').click();
  await page.getByLabel('Identifiant du Propriétaire *').waitFor();
  await button(page, 'Créer le compte et démarrer').click();
  await page.locator('.tableau-de-bord').waitFor();
  await eventually(focusedText(page), 'Tableau de bord — BTP Mabiala');
  assert.deepEqual(errors, []);
});

async function lockAndUnlock(page: Page, identifiant: string, pin: string): Promise<void> {
  await page.getByRole('button', { name: 'Verrouiller la session' }).first().click();
  const pinField = page.getByLabel('Code PIN (6 chiffres) *');
  await eventually(() => pinField.evaluate((input) => input === document.activeElement), true);
  await page.getByLabel('Compte *').selectOption(identifiant);
  await pinField.fill(pin);
  await button(page, "Déverrouiller l'application").click();
}

const editField = (page: Page): Locator => page.getByLabel('Quartier / Site *', { exact: true });

test('a lock keeps an edit in memory for the account that locked, never for another one', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  await putRows(page, 'comptes', [account('eeee0002', 'oscar', 'operateur', '444444')]);
  await openModule(page, SITES);
  await page.locator('.tableau-liste tbody tr').first().getByRole('button', { name: 'Modifier' }).click();
  await editField(page).fill('Poto-Poto, derrière le marché');

  // Locked: nothing of the edit is written anywhere; the same account finds it again.
  await page.getByRole('button', { name: 'Verrouiller la session' }).first().click();
  await page.getByLabel('Code PIN (6 chiffres) *').waitFor();
  const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }));
  assert.equal(stored.includes('derrière le marché'), false);
  await page.getByLabel('Compte *').selectOption('Chef');
  await page.getByLabel('Code PIN (6 chiffres) *').fill('123456');
  await button(page, "Déverrouiller l'application").click();
  await waitForText(page, '.titre-formulaire', 'Modifier — Chantier maçonnerie');
  await eventually(() => editField(page).inputValue(), 'Poto-Poto, derrière le marché');
  await button(page, 'Mettre à jour').click();
  await waitForText(page, '.barre-info p', 'Modifications enregistrées.');
  await eventually(async () => (await rows<Record<string, unknown>>(page, 'chantiers_maconnerie'))
    .some((site) => site['quartier'] === 'Poto-Poto, derrière le marché'), true);

  // Another account unlocks: the dashboard, and the edit is gone for good.
  await page.locator('.tableau-liste tbody tr').first().getByRole('button', { name: 'Modifier' }).click();
  await editField(page).fill('Moukondo');
  await lockAndUnlock(page, 'oscar', '444444');
  await page.locator('.tableau-de-bord').waitFor();
  await lockAndUnlock(page, 'Chef', '123456');
  await page.locator('.tableau-de-bord').waitFor();
  assert.equal(await page.locator('.formulaire-fiche').count(), 0);
  assert.equal((await rows<Record<string, unknown>>(page, 'chantiers_maconnerie'))
    .some((site) => site['quartier'] === 'Moukondo'), false);
  assert.deepEqual(errors, []);
});
