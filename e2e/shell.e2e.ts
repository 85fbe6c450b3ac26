// The application as a person uses it, in Chromium against bativa-web: the setup
// assistant with its draft, the dashboard and its samples, lock and PIN sign-in, the
// journal and its check, the theme; on a desktop and on a phone-sized window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  account, button, capture, DESKTOP, eventually, hostForThisFile, PHONE, putRows, setUp, storedJson, storedText, text,
  waitForText,
} from './page_helpers';
import type { Page } from 'playwright-core';

const hosted = hostForThisFile('shell');
const freshPage = hosted.freshPage;

async function typePin(page: Page, pin: string): Promise<void> {
  const field = page.getByLabel('Code PIN (6 chiffres) *');
  await field.fill('');
  await field.pressSequentially(pin);
}

async function signIn(page: Page, pin: string): Promise<void> {
  await typePin(page, pin);
  await button(page, "Déverrouiller l'application").click();
}

async function moduleCounts(page: Page): Promise<string[]> {
  return page.locator('.bouton-module .badge-compte').allTextContents();
}

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`fresh install to journal and theme (${name} ${viewport.width}×${viewport.height})`, async () => {
    const phone = viewport === PHONE;
    const { page, context, errors } = await freshPage(viewport);
    await page.goto(hosted.host().url);

    // Assistant, step 1: letters typed in the PIN vanish at once; the draft keeps the
    // answers (never the PIN) across a reload.
    await page.getByLabel('Identifiant du Propriétaire *').waitFor();
    assert.equal(await page.getByLabel('Identifiant du Propriétaire *').inputValue(), 'proprietaire');
    await page.getByLabel('Identifiant du Propriétaire *').fill('  Chef  ');
    await page.getByLabel('Code PIN personnel (6 chiffres) *').pressSequentially('12a3b456');
    assert.equal(await page.getByLabel('Code PIN personnel (6 chiffres) *').inputValue(), '123456');
    await page.getByLabel('Pays et devise (CFA / RDC hors ligne) *').selectOption('GA');
    assert.equal(await text(page, 'select option:checked'), 'Gabon (+241 — FCFA)');
    await capture(page, `shell-${name}-assistant`);
    await button(page, 'Configurer ma structure').click();
    await page.getByLabel('Nom de votre structure').fill('BTP Mabiala & Fils');
    await page.getByLabel('Fonction du signataire').fill('');
    // The draft is written after the page has drawn the change: wait for it.
    await eventually(() => storedJson(page, 'kolvar-assistant-draft-v1'), {
      etape: 2, identifiant: '  Chef  ', nomOrganisme: 'BTP Mabiala & Fils', paysCode: 'GA',
      villeSignature: 'Brazzaville', signataireNom: '', signataireFonction: '',
    });
    await page.reload();
    assert.equal(await page.getByLabel('Nom de votre structure').inputValue(), 'BTP Mabiala & Fils');
    await button(page, 'Créer le compte et démarrer').click();
    await waitForText(page, '.message-erreur', 'Le code PIN doit comporter exactement 6 chiffres.');
    await button(page, 'Précédent').click();
    assert.equal(await page.getByLabel('Code PIN personnel (6 chiffres) *').inputValue(), '');
    await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('123456');
    await button(page, 'Créer le compte et démarrer').click();

    // Dashboard of an empty installation, then the fifteen samples.
    await page.locator('.tableau-de-bord').waitFor();
    await eventually(() => storedText(page, 'kolvar-assistant-draft-v1'), null);
    assert.equal(await text(page, '.titre-ecran'), 'Tableau de bord — BTP Mabiala & Fils');
    if (phone) {
      assert.deepEqual(await page.locator('.puce').allTextContents(), ['Gabon · FCFA', 'Chef (Propriétaire)']);
      assert.deepEqual(await page.locator('.nom-module').allTextContents(),
        ['Chantiers', 'Devis & Reçus', 'Matériaux', 'Équipe & Paie', 'Outils & Caisse']);
    } else {
      assert.equal(await text(page, '.ligne-contexte'), 'Gabon · FCFA · Session : Chef (Propriétaire)');
    }
    assert.equal(await text(page, '.indicateur .valeur-indicateur'), '0');
    assert.deepEqual(await moduleCounts(page), ['0', '0', '0', '0', '0']);
    await button(page, 'Charger des exemples (5 modules)').click();
    await button(page, 'Charger des exemples (5 modules)').waitFor({ state: 'detached' });
    await waitForText(page, '.indicateur .valeur-indicateur', '15');
    await eventually(() => moduleCounts(page), ['3', '3', '3', '3', '3']);
    await capture(page, `shell-${name}-tableau-de-bord`);

    // A module shows its register's title.
    await page.locator('.bouton-module').nth(1).click();
    await waitForText(page, '.ecran-module .titre-ecran', 'Devis, métrés et encaissements');
    if (phone) {
      assert.equal(await page.locator('.barre-basse button.active').textContent(), 'Devis & Reçus');
    }

    // Lock, a wrong PIN, then the right one with the identifiant in upper case.
    await button(page, 'Verrouiller la session').click();
    await waitForText(page, '.sous-titre', 'Session verrouillée manuellement.');
    assert.equal(await page.getByLabel('Compte *').inputValue(), 'Chef');
    assert.equal(await text(page, '.etat-pin'), 'Saisissez vos 6 chiffres');
    await typePin(page, '4321');
    await waitForText(page, '.etat-pin', '4 / 6 chiffres saisis');
    await eventually(() => page.locator('.points-pin span.plein').count(), 4);
    await typePin(page, '654321');
    await waitForText(page, '.etat-pin', 'PIN complet — prêt à déverrouiller');
    await button(page, "Déverrouiller l'application").click();
    await waitForText(page, '.message-erreur', 'Code PIN incorrect. Veuillez réessayer.');
    assert.equal(await page.getByLabel('Code PIN (6 chiffres) *').inputValue(), '');
    assert.equal(await page.getByLabel('Compte *').inputValue(), 'Chef');
    await capture(page, `shell-${name}-pin-incorrect`);
    await page.getByLabel('Compte *').fill('CHEF');
    await eventually(() => page.locator('.message-erreur').count(), 0);
    await signIn(page, '123456');
    await page.locator('.tableau-de-bord').waitFor();

    // The journal: the two entries, newest first, and the chain check.
    if (phone) {
      await button(page, 'Plus').click();
      await page.locator('.tiroir-plus').getByRole('button', { name: 'Audit SHA-256' }).click();
      assert.equal(await text(page, '.titre-contexte'), "Journal d'audit SHA-256");
    } else {
      await page.locator('.barre-laterale').getByRole('button', { name: 'Audit' }).click();
    }
    await waitForText(page, '.ecran-journal .titre-ecran', "Journal d'audit chaîné (SHA-256)");
    await page.locator('.tableau tbody tr').nth(1).waitFor();
    const rows = await page.locator('.tableau tbody tr').evaluateAll((trs) =>
      trs.map((tr) => Array.from(tr.querySelectorAll('td'), (td) => td.textContent)));
    assert.deepEqual(rows.map((r) => r.slice(1, 4)), [
      ['Chef', 'GENERATION_EXEMPLES', 'tous_modules'],
      ['Chef', 'INITIALISATION', 'appareil_maitre'],
    ]);
    for (const row of rows) {
      assert.match(row[0] ?? '', /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
      assert.match(row[4] ?? '', /^[0-9a-f]{12}$/);
    }
    await button(page, "Vérifier l'intégrité SHA-256").click();
    await waitForText(page, '.boite-info', 'Chaîne SHA-256 intacte (2 entrées).');
    await capture(page, `shell-${name}-journal`);

    // Back goes home (the context bar's "Retour", or the browser's back on a desktop);
    // the theme switch turns the page dark for the device and the account.
    if (phone) await button(page, 'Retour').click();
    else await page.goBack();
    await page.locator('.tableau-de-bord').waitFor();
    if (phone) {
      await button(page, 'Menu principal').click();
      await page.locator('.tiroir-modules').getByRole('button', { name: 'Mode sombre' }).click();
      assert.equal(await page.locator('.tiroir-modules').count(), 0, 'the theme switch closes the drawer');
    } else {
      await button(page, 'Changer de thème').click();
    }
    await eventually(() => page.evaluate(() => ({
      theme: document.documentElement.dataset['theme'],
      device: localStorage.getItem('kolvar-theme'),
      account: localStorage.getItem(`kolvar-theme-${sessionStorage.getItem('kolvar-session-uid')}`),
    })), { theme: 'sombre', device: 'sombre', account: 'sombre' });
    await capture(page, `shell-${name}-sombre`);

    // A reload keeps the session and the theme; a new window asks for the PIN.
    await page.reload();
    await page.locator('.tableau-de-bord').waitFor();
    await eventually(() => page.evaluate(() => document.documentElement.dataset['theme']), 'sombre');
    const second = await context.newPage();
    await second.setViewportSize(viewport);
    await second.goto(hosted.host().origin);
    await waitForText(second, '.sous-titre', 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.');
    await second.close();
    assert.deepEqual(errors, []);
  });
}

test('sign-in refusals in their order, a revoked account, and the choice list of two active accounts', async () => {
  const { page } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  await button(page, 'Verrouiller la session').click();
  await putRows(page, 'comptes', [account('bbbb0001', 'marie', 'operateur', '222222', { nomComplet: 'Marie Loemba', actif: false })]);
  await page.reload();
  await page.getByLabel('Compte *').waitFor();

  // One active account, one revoked: a text input holding the active one.
  assert.equal(await page.locator('select').count(), 0);
  assert.equal(await page.getByLabel('Compte *').inputValue(), 'Chef');
  const refusals: [string, string, string][] = [
    ['  ', '123456', 'Sélectionnez ou saisissez votre identifiant.'],
    ['Chef', '12345', 'Saisissez votre code PIN personnel à 6 chiffres.'],
    ['inconnu', '123456', 'Identifiant introuvable sur cet appareil.'],
    ['MARIE', '222222', 'Ce compte a été révoqué par le Propriétaire.'],
  ];
  for (const [identifiant, pin, message] of refusals) {
    await page.getByLabel('Compte *').fill(identifiant);
    await signIn(page, pin);
    await waitForText(page, '.message-erreur', message);
    assert.equal(await page.getByLabel('Code PIN (6 chiffres) *').inputValue(), pin, 'only a wrong PIN empties it');
  }

  // A second active account: the list shows both, and a reader has no journal nor samples.
  await putRows(page, 'comptes', [account('cccc0002', 'lea', 'lecteur', '333333', { nomComplet: 'Léa Nkounkou' })]);
  await page.reload();
  await page.locator('select').waitFor();
  assert.deepEqual(await page.locator('select option').allTextContents(), ['Chef (Chef)', 'Léa Nkounkou (lea)']);
  await page.getByLabel('Compte *').selectOption('lea');
  await signIn(page, '333333');
  await page.locator('.tableau-de-bord').waitFor();
  assert.equal(await text(page, '.ligne-contexte'), 'République du Congo · FCFA · Session : Léa Nkounkou (Lecteur)');
  assert.equal(await button(page, 'Charger des exemples (5 modules)').count(), 0);
  assert.equal(await page.locator('.barre-laterale').getByRole('button', { name: 'Audit' }).count(), 0);
});

test('the idle lock, on a clock the test moves', async () => {
  const { page } = await freshPage(DESKTOP);
  await page.clock.install();
  await setUp(page, hosted.host().url);
  await page.mouse.click(640, 700);
  await page.clock.runFor(14 * 60_000);
  assert.equal(await page.locator('.tableau-de-bord').count(), 1, 'fourteen minutes do not lock');
  await page.clock.runFor(60_000 + 15_000);
  await waitForText(page, '.sous-titre', "Verrouillage automatique après 15 minutes d'inactivité.");

  await signIn(page, '123456');
  await page.locator('.tableau-de-bord').waitFor();
  const visibility = (state: 'hidden' | 'visible') => page.evaluate((value) => {
    Object.defineProperty(document, 'visibilityState', { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await visibility('hidden');
  await page.clock.runFor(16 * 60_000);
  assert.equal(await page.locator('.tableau-de-bord').count(), 1, 'hidden, the window waits to be shown');
  await visibility('visible');
  await waitForText(page, '.sous-titre', 'Verrouillage automatique après 15 minutes en arrière-plan.');
});

test('a tampered journal entry is named by its index on the journal screen', async () => {
  const { page } = await freshPage(PHONE);
  await setUp(page, hosted.host().url, { samples: true });
  const entries = await page.evaluate(() => new Promise<{ id: string; horodatage: string; details: string }[]>((resolve) => {
    const open = indexedDB.open('kolvar_com_kolvar_bativa', 1);
    open.onsuccess = () => {
      const read = open.result.transaction('journal').objectStore('journal').index('horodatage').getAll();
      read.onsuccess = () => { open.result.close(); resolve(read.result); };
    };
  }));
  assert.deepEqual(entries.map((e) => e.details), ['Mon Entreprise', 'nb=15']);

  const verify = async (expected: string) => {
    await button(page, 'Plus').click();
    await page.locator('.tiroir-plus').getByRole('button', { name: 'Audit SHA-256' }).click();
    await button(page, "Vérifier l'intégrité SHA-256").click();
    await waitForText(page, '.boite-info', expected);
    await button(page, 'Accueil').click();
  };
  await putRows(page, 'journal', [{ ...entries[1], details: 'nb=150' }]);
  await verify("Anomalie détectée à l'index 1.");
  await putRows(page, 'journal', [entries[1], { ...entries[0], details: 'Autre Entreprise' }]);
  await verify("Anomalie détectée à l'index 0.");
  await putRows(page, 'journal', [entries[0]]);
  await verify('Chaîne SHA-256 intacte (2 entrées).');
});
