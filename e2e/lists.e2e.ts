// The registers' lists as a mason reads them, in Chromium against bativa-web: the cash
// cards after a tool's maintenance, phone lists whose references stay whole at 390 and
// 360 px with finger-sized targets, headers sorted from the keyboard, a focus ring seen
// in both themes, long texts that neither stretch a row nor widen the table, and a
// search that reads "oe" for "œ".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import {
  button, capture, CASH, CREW, DESKTOP, eventually, hostForThisFile, openModule, PHONE, putRows, QUOTES, setUp as
    setUpInstallation, SITES, texts, typeInto, waitForText, type Viewport,
} from './page_helpers';

const hosted = hostForThisFile('listes');
const setUp = (page: Page) => setUpInstallation(page, hosted.host().url, { samples: true });
const SMALL_PHONE = { width: 360, height: 640 };

const cards = (page: Page) => () => texts(page, '.valeur-carte');

// A stored quote as the store keeps it, with the code a new one gets.
function quote(reference: string, designation: string, total: number, modified: string) {
  return {
    id: `00000000-0000-4000-8000-${reference.replace(/\D/g, '').padStart(12, '0').slice(-12)}`,
    op_uuid: `10000000-0000-4000-8000-${reference.replace(/\D/g, '').padStart(12, '0').slice(-12)}`,
    cree_le: modified, modifie_le: modified, version_enregistrement: 1, est_exemple: false, est_formation: false,
    numero_piece: reference, date_piece: '05/11/2026', code_chantier: 'BTV-2026-001', client_nom: 'Mme Mabiala',
    designation, etape_travaux: 'Élévation parpaings', quantite: 1, prix_unitaire: total, montant_total: total,
    montant_verse: 0, reste_a_payer: total, mode_reglement: 'Espèces', statut: 'Acompte', observations: '',
  };
}

test('an "Entretien outil" is money going out in the tools and cash cards', async () => {
  // The samples alone, then the one real movement alone (the cards leave samples out).
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  await openModule(page, CASH);
  await eventually(cards(page), ['1 000 000 FCFA', '167 000 FCFA', '833 000 FCFA', '1']);
  await button(page, 'Ajouter Opération / Matériel').click();
  await page.getByLabel('Type mouvement *', { exact: true }).selectOption('Entretien outil');
  await typeInto(page, 'Code chantier *', 'BTV-2026-001');
  await typeInto(page, 'Motif ou outil *', 'Révision de la bétonnière');
  await typeInto(page, 'Montant (FCFA) *', '20000');
  await button(page, 'Enregistrer').click();
  await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
  await eventually(cards(page), ['0 FCFA', '20 000 FCFA', '-20 000 FCFA', '1']);
  assert.deepEqual(errors, []);
});

for (const [name, viewport] of [['390', PHONE], ['360', SMALL_PHONE]] as [string, Viewport][]) {
  test(`phone lists keep references whole, the search usable and targets finger-sized (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page);
    await putRows(page, 'devis_encaissements', [
      quote('CAI-2026-0417', 'Élévation murs façade', 1250000, '2030-01-01T00:00:00.000Z'),
      quote('CAI-2026-0418', 'Chaînage haut', 12500000, '2030-01-02T00:00:00.000Z'),
    ]);
    await openModule(page, QUOTES);
    await waitForText(page, '.compte-module', '5 éléments');
    // Every reference shows whole, and the table fits the screen.
    const cut = () => page.locator('.tableau-telephone tbody tr:not(.suite-liste) td:nth-child(2)')
      .evaluateAll((cells) => cells.filter((cell) => cell.scrollWidth > cell.clientWidth + 1)
        .map((cell) => cell.textContent));
    await eventually(cut, []);
    await eventually(() => page.locator('.tableau-liste-cadre').evaluate((frame) =>
      frame.scrollWidth <= frame.clientWidth), true);
    await capture(page, `listes-telephone-${name}`);

    // Finger-sized: "+", "⋮", the check boxes.
    const targets = [
      button(page, 'Ajouter Devis / Reçu chantier'),
      page.getByRole('button', { name: /^Actions pour / }).first(),
      page.locator('tbody .case-cochage').first(),
      page.locator('thead .case-cochage'),
    ];
    for (const target of targets) {
      const box = await target.boundingBox();
      assert.ok(box && box.width >= 44 && box.height >= 44, `${await target.textContent()}: ${box?.width}×${box?.height}`);
    }

    // A ticked row: the search keeps its width.
    await page.locator('tbody .case-cochage').first().click();
    await button(page, 'Supprimer (1)').waitFor();
    const search = await page.getByLabel('Rechercher').boundingBox();
    assert.ok(search && search.width >= 150, `search ${search?.width}`);
    await capture(page, `listes-telephone-${name}-selection`);

    // In a form: the calendar button and the quick-create "+".
    await button(page, 'Ajouter Devis / Reçu chantier').click();
    for (const target of [page.getByRole('button', { name: /^Choisir dans le calendrier/ }).first(),
      button(page, 'Créer rapidement : Chantier maçonnerie')]) {
      const box = await target.boundingBox();
      assert.ok(box && box.width >= 44 && box.height >= 44, `${box?.width}×${box?.height}`);
    }
    assert.deepEqual(errors, []);
  });
}

test('headers sort from the keyboard and say how; the focus ring is seen in both themes', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  await openModule(page, QUOTES);
  const header = page.locator('.tableau-liste thead th', { hasText: 'Date document' });
  await eventually(() => header.getAttribute('aria-sort'), 'descending');
  await header.getByRole('button').focus();
  await page.keyboard.press('Enter');
  await eventually(() => header.getAttribute('aria-sort'), 'ascending');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await eventually(() => page.locator('.tableau-liste thead th', { hasText: 'Code chantier' })
    .getAttribute('aria-sort'), 'ascending');

  // The ring of a focused button and of a focused input stand out at 3:1 at least.
  const contrast = () => page.evaluate(() => {
    const luminance = (colour: string) => {
      const [r, g, b] = (colour.match(/[\d.]+/g) ?? []).slice(0, 3).map((c) => {
        const v = Number(c) / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * (r ?? 0) + 0.7152 * (g ?? 0) + 0.0722 * (b ?? 0);
    };
    const ratio = (a: string, b: string) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return ((x ?? 0) + 0.05) / ((y ?? 0) + 0.05);
    };
    const surface = getComputedStyle(document.querySelector('.carte') as Element).backgroundColor;
    const page = getComputedStyle(document.body).backgroundColor;
    const style = getComputedStyle(document.activeElement as HTMLElement);
    return style.outlineStyle === 'none' ? ratio(style.borderTopColor, surface) : ratio(style.outlineColor, page);
  });
  for (const theme of ['clair', 'sombre']) {
    await page.evaluate((value) => { document.documentElement.dataset['theme'] = value; }, theme);
    await page.getByLabel('Rechercher').focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    assert.ok(await contrast() >= 3, `input ring (${theme}) ${await contrast()}`);
    await page.keyboard.press('Tab');
    assert.ok(await contrast() >= 3, `button ring (${theme}) ${await contrast()}`);
  }
  assert.deepEqual(errors, []);
});

test('a long text shows three lines, a long reference does not widen the table, "manoeuvre" finds "Manœuvre"', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page);
  const long = 'Élévation des murs de façade en parpaings de 15 avec chaînage '.repeat(32).slice(0, 2000);
  const reference = `CAI-${'9'.repeat(300)}`;
  await putRows(page, 'devis_encaissements', [
    quote('CAI-2026-0417', long, 1250000, '2030-01-01T00:00:00.000Z'),
    quote(reference, 'Chaînage haut', 500000, '2030-01-02T00:00:00.000Z'),
  ]);
  await openModule(page, QUOTES);
  await waitForText(page, '.compte-module', '5 éléments');
  const frame = page.locator('.tableau-liste-cadre');
  await eventually(() => frame.evaluate((element) => element.scrollWidth <= element.clientWidth), true);
  const rowHeights = await page.locator('.tableau-liste tbody tr').evaluateAll((trs) =>
    trs.map((tr) => tr.getBoundingClientRect().height));
  assert.ok(Math.max(...rowHeights) < 120, `rows ${rowHeights.join(', ')}`);
  assert.equal(await page.locator('.texte-cellule', { hasText: 'Élévation des murs' }).getAttribute('title'), long);
  await capture(page, 'listes-textes-longs');

  await openModule(page, CREW);
  await page.getByLabel('Rechercher').fill('manoeuvre');
  await waitForText(page, '.compte-module', '1 élément (exemples)');
  await openModule(page, SITES);
  assert.deepEqual(errors, []);
});
