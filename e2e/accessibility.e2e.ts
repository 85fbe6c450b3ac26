// An automated accessibility scan (axe-core) of the dashboard, a register's list, its
// form (with the messages of a refused save) and the journal, in both themes, on a
// desktop and on a phone (with its "Plus" drawer): no serious or critical violation.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import {
  button, DESKTOP, hostForThisFile, isPhone, openModule, PHONE, QUOTES, seriousViolations, setUp, waitForText,
  type Viewport,
} from './page_helpers';

const hosted = hostForThisFile('accessibilite');
async function openJournal(page: Page): Promise<void> {
  if (isPhone(page)) {
    await button(page, 'Plus').click();
    await page.locator('.tiroir-plus').getByRole('button', { name: 'Audit SHA-256' }).click();
  } else {
    await page.locator('.barre-laterale').getByRole('button', { name: 'Audit' }).click();
  }
  await page.locator('.ecran-journal tbody tr').first().waitFor();
}

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as [string, Viewport][]) {
  test(`no serious or critical violation on the main screens, in both themes (${name})`, async () => {
    const { page, errors } = await hosted.freshPage(viewport);
    await setUp(page, hosted.host().url, { samples: true });
    const found: string[] = [];
    for (const theme of ['clair', 'sombre']) {
      await page.evaluate((value) => localStorage.setItem('kolvar-theme', value), theme);
      await page.reload();
      await page.locator('.tableau-de-bord').waitFor();
      await page.waitForFunction((value) => document.documentElement.dataset['theme'] === value, theme);
      found.push(...await seriousViolations(page, `${theme} tableau de bord`));
      if (isPhone(page)) {
        await button(page, 'Plus').click();
        await page.locator('.tiroir-plus').waitFor();
        found.push(...await seriousViolations(page, `${theme} tiroir Plus`));
        await page.keyboard.press('Escape');
        await page.locator('.tiroir-plus').waitFor({ state: 'detached' });
      }

      await openModule(page, QUOTES);
      found.push(...await seriousViolations(page, `${theme} liste`));

      await button(page, 'Ajouter Devis / Reçu chantier').click();
      await page.getByLabel('Client concerné *', { exact: true }).fill('');
      await page.getByLabel('Quantité unités *', { exact: true }).fill('-3');
      await page.locator('.pied-formulaire').getByRole('button', { name: 'Enregistrer' }).click();
      await waitForText(page, '.erreur-champ', 'Le champ « Client concerné » est obligatoire.');
      found.push(...await seriousViolations(page, `${theme} formulaire`));
      await page.locator('.pied-formulaire').getByRole('button', { name: 'Annuler' }).click();
      await button(page, 'Abandonner').click();
      await page.locator('.formulaire-fiche').waitFor({ state: 'detached' });

      await openJournal(page);
      found.push(...await seriousViolations(page, `${theme} journal`));
    }
    assert.deepEqual(found, []);
    assert.deepEqual(errors, []);
  });
}
