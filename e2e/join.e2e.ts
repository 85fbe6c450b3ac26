// A collaborator's browser joins the team through the owner's Wi-Fi server on
// 127.0.0.1: the joining link fills the code in, the invitation leads to the sign-in
// tab, a first access personalises the password and the PIN (on a 390 px phone page
// without WebCrypto, so hashing runs in the core's Worker), a direct sign-in finds the
// first access through the salt lookup, a new tab asks to join again, and the owner's
// own page never asks for the Wi-Fi server's information.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Page, Request } from 'playwright-core';
import {
  button, capture, createCollaborator, DESKTOP, eventually, hostForThisFile, openTeam, PHONE, seriousViolations, setUp,
  switchSharingOn, waitForText, waitUntilServerKnows, withoutWebCrypto,
} from './page_helpers';
import type { FreshPage } from './page_helpers';

const hosted = hostForThisFile('rejoindre');
const TOKEN_KEY = 'kolvar-wifi-secondary-token';
const FIRST_ACCESS_DETECTED =
  'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.';

// The owner's page with sharing on, made once for the file; every request it sends to
// a Wi-Fi route is noted.
let owner: Promise<{ fresh: FreshPage; urlBase: string; wifiRequests: string[] }> | undefined;
function ownerSharing() {
  owner ??= (async () => {
    const fresh = await hosted.freshPage(DESKTOP);
    const wifiRequests: string[] = [];
    fresh.page.on('request', (request: Request) => {
      if (request.url().includes('/api/wifi/')) wifiRequests.push(request.url());
    });
    await setUp(fresh.page, hosted.host().url);
    await openTeam(fresh.page);
    return { fresh, urlBase: await switchSharingOn(fresh.page), wifiRequests };
  })();
  return owner;
}

const title = (page: Page, expected: string) => waitForText(page, '.carte-rejoindre h2', expected);
const errorLine = (page: Page, expected: string) => waitForText(page, '.carte-rejoindre [role="alert"]', expected);
const storedToken = (page: Page) => page.evaluate((key) => sessionStorage.getItem(key), TOKEN_KEY);

// The label of the focused field, or the text of the focused button.
const focusedName = (page: Page) => page.evaluate(() => {
  const element = document.activeElement as HTMLInputElement | null;
  return (element?.labels?.[0]?.textContent ?? element?.textContent ?? '').trim();
});

async function tabThrough(page: Page, names: string[]): Promise<void> {
  for (const name of names) {
    await page.keyboard.press('Tab');
    await eventually(() => focusedName(page), name);
  }
}

// Signed in: the token is kept and the dashboard opens on the snapshot, under the
// connection banner.
async function signedIn(page: Page): Promise<void> {
  await page.locator('.carte-rejoindre').waitFor({ state: 'detached' });
  await page.waitForFunction((key) => /^[0-9a-f]{64}$/.test(sessionStorage.getItem(key) ?? ''), TOKEN_KEY);
  await page.locator('.tableau-de-bord .titre-ecran').waitFor();
  await page.locator('.banniere-wifi', { hasText: 'Connecté au Wi-Fi équipe' }).waitFor();
}

function countInfoRequests(page: Page): () => number {
  let count = 0;
  page.on('request', (request: Request) => {
    if (new URL(request.url()).pathname === '/api/wifi/info') count += 1;
  });
  return () => count;
}

test('a phone opens the joining link, validates the code and personalises its first access', async () => {
  const { fresh: ownerPage, urlBase } = await ownerSharing();
  const paul = await createCollaborator(ownerPage.page, 'Paul Ngoma', 'Paul');
  await waitUntilServerKnows(urlBase, paul.identifiant);

  const { page, context, errors } = await hosted.freshPage(PHONE);
  await withoutWebCrypto(context);
  const infoRequests = countInfoRequests(page);
  await page.goto(`${urlBase}/rejoindre-equipe?invite=${paul.code}`);
  await title(page, "Rejoindre l'équipe");
  assert.equal(await page.evaluate(() => typeof crypto.subtle), 'undefined');
  const code = page.getByLabel("Code d'invitation à 6 chiffres *");
  await eventually(() => code.inputValue(), paul.code);
  assert.match(await page.locator('.carte-rejoindre .sous-titre').innerText(), /^KOLVAR Bativa · \S/);
  await capture(page, 'rejoindre-telephone-code');

  // A code typed over: letters are dropped, a short code is refused before any request.
  await code.fill('12a45');
  await eventually(() => code.inputValue(), '1245');
  await button(page, "Valider le code d'invitation").click();
  await errorLine(page, "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.");
  await code.fill(paul.code);
  await button(page, "Valider le code d'invitation").click();

  await title(page, 'Connexion collaborateur');
  await waitForText(page, '.info-rejoindre',
    'Invitation validée pour Paul Ngoma. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.');
  await waitForText(page, '.carte-rejoindre strong', 'Paul Ngoma');
  const identifiant = page.getByLabel('Identifiant collaborateur *');
  await eventually(() => identifiant.evaluate((i: HTMLInputElement) => [i.readOnly, i.value]), [true, 'paul']);
  // The password takes the focus; Tab walks the form in reading order.
  await eventually(() => focusedName(page), 'Mot de passe initial (remis par le Propriétaire) *');
  await tabThrough(page, [
    'Code PIN initial à 6 chiffres *', 'Nouveau mot de passe personnel (6+ car.) *', 'Confirmer le nouveau mot de passe *',
    'Nouveau PIN (6 chiffres) *', 'Confirmer le nouveau PIN *', "Enregistrer mes accès et ouvrir l'application",
  ]);

  await page.getByLabel('Mot de passe initial (remis par le Propriétaire) *').fill(paul.password);
  await page.getByLabel('Code PIN initial à 6 chiffres *').fill(paul.pin);
  await page.getByLabel('Nouveau mot de passe personnel (6+ car.) *').fill('personnel1');
  await page.getByLabel('Confirmer le nouveau mot de passe *').fill('personnel1');
  await page.getByLabel('Nouveau PIN (6 chiffres) *').fill(paul.pin);
  await page.getByLabel('Confirmer le nouveau PIN *').fill(paul.pin);
  await button(page, "Enregistrer mes accès et ouvrir l'application").click();
  await errorLine(page, 'Choisissez un PIN personnel différent du PIN initial.');
  await capture(page, 'rejoindre-telephone-premier-acces', true);

  await page.getByLabel('Nouveau PIN (6 chiffres) *').fill('13579x0');
  await page.getByLabel('Confirmer le nouveau PIN *').fill('135790');
  await button(page, "Enregistrer mes accès et ouvrir l'application").click();
  // Four hashes in the Worker: the button says so meanwhile.
  await button(page, 'Authentification sécurisée...').waitFor();
  await signedIn(page);
  assert.equal(infoRequests(), 1);

  // The server personalised the account and handed it back to the owner.
  await ownerPage.page.locator('.tableau-comptes tr', { hasText: 'paul' })
    .locator('.badge-statut', { hasText: 'Personnalisé' }).waitFor();

  // The token belongs to the tab: a new tab asks to join again.
  const other = await context.newPage();
  await other.goto(urlBase);
  await title(other, "Rejoindre l'équipe");
  assert.equal(await storedToken(other), null);
  assert.deepEqual(errors, []);
});

test('a direct sign-in finds the first access through the salt lookup and asks for the new credentials', async () => {
  const { fresh: ownerPage, urlBase } = await ownerSharing();
  const awa = await createCollaborator(ownerPage.page, 'Awa Loemba', 'awa');
  await waitUntilServerKnows(urlBase, awa.identifiant);

  const { page, errors } = await hosted.freshPage(DESKTOP);
  await page.goto(urlBase);
  await title(page, "Rejoindre l'équipe");
  const violations = await seriousViolations(page, 'invitation');
  await button(page, 'Connexion directe').click();
  await title(page, 'Connexion collaborateur');
  await tabThrough(page, ['Mot de passe personnel *', 'Code PIN personnel à 6 chiffres *', "Se connecter à l'équipe"]);

  await page.getByLabel('Identifiant collaborateur *').fill('inconnu');
  await page.getByLabel('Mot de passe personnel *').fill(awa.password);
  await page.getByLabel('Code PIN personnel à 6 chiffres *').fill(awa.pin);
  await button(page, "Se connecter à l'équipe").click();
  await errorLine(page, "Identifiant collaborateur introuvable sur l'appareil maître.");

  await page.getByLabel('Identifiant collaborateur *').fill('  AWA ');
  await button(page, "Se connecter à l'équipe").click();
  await errorLine(page, FIRST_ACCESS_DETECTED);
  await page.getByRole('group', { name: 'Premier accès — Personnalisation obligatoire' }).waitFor();
  await page.getByLabel('Mot de passe initial (remis par le Propriétaire) *').waitFor();
  await capture(page, 'rejoindre-bureau-premier-acces', true);
  violations.push(...await seriousViolations(page, 'premier accès'));
  assert.deepEqual(violations, []);

  await page.getByLabel('Nouveau mot de passe personnel (6+ car.) *').fill('maçonnerie');
  await page.getByLabel('Confirmer le nouveau mot de passe *').fill('maçonnerie');
  await page.getByLabel('Nouveau PIN (6 chiffres) *').fill('975310');
  await page.getByLabel('Confirmer le nouveau PIN *').fill('975310');
  await button(page, "Enregistrer mes accès et ouvrir l'application").click();
  await signedIn(page);
  await ownerPage.page.locator('.tableau-comptes tr', { hasText: 'awa' })
    .locator('.badge-statut', { hasText: 'Personnalisé' }).waitFor();

  // Signed in again in a new tab with the new credentials: no first access any more.
  const again = await page.context().newPage();
  await again.goto(urlBase);
  await button(again, 'Connexion directe').click();
  await again.getByLabel('Identifiant collaborateur *').fill('awa');
  await again.getByLabel('Mot de passe personnel *').fill('maçonnerie');
  await again.getByLabel('Code PIN personnel à 6 chiffres *').fill(awa.pin);
  await button(again, "Se connecter à l'équipe").click();
  await errorLine(again, 'Code PIN incorrect.');
  await again.getByLabel('Code PIN personnel à 6 chiffres *').fill('975310');
  await button(again, "Se connecter à l'équipe").click();
  await signedIn(again);
  assert.deepEqual(errors, []);
});

test("the owner's page, served with the host bridge, never asks for the Wi-Fi server's information", async () => {
  const { fresh, wifiRequests } = await ownerSharing();
  await fresh.page.reload();
  await fresh.page.locator('.tableau-de-bord').waitFor();
  assert.deepEqual(wifiRequests.filter((url) => new URL(url).pathname === '/api/wifi/info'), []);
  assert.deepEqual(fresh.errors, []);
});
