// A collaborator's phone against the owner's real Wi-Fi server on 127.0.0.1, in
// Chromium: signed in (token in the session store), it works from the snapshot, its
// saves reach the owner's register and the owner's reach its screen, an offline save
// waits in the queue and goes out when the network is back, a reload keeps the session
// and a new tab asks to join; a revocation, a reader's write and a disconnection end
// where they should.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import type { Page } from 'playwright-core';
import {
  button, capture, collaboratorDevices, createCollaborator, DESKTOP, eventually, hostForThisFile, isPhone, journal,
  openModule, openRecord, openTeam, PHONE, rows, setUp, SITES, switchSharingOff, switchSharingOn, typeInto, waitForText, wifiApi,
  wifiSignIn,
} from './page_helpers';

const hosted = hostForThisFile('collaborateur');
const devices = collaboratorDevices();
after(() => devices.close());

const TABLE = 'chantiers_maconnerie';
const banner = '.banniere-wifi';
const infoBar = '.barre-info p';
const joinAlert = (page: Page, message: string) =>
  page.locator('[role="alert"]', { hasText: message }).waitFor();

interface Site { id: string; client_nom: string; quartier: string; version_enregistrement: number }
const sites = async (page: Page) => (await rows<Site>(page, TABLE))
  .map((site) => `${site.client_nom} · ${site.quartier} · v${site.version_enregistrement}`).sort();

// Edits the quartier of the list's first record through the form (from its detail view
// when it is open).
async function editQuartier(page: Page, quartier: string): Promise<void> {
  if (await page.locator('.fiche-detail').count() === 0) await openRecord(page, 0);
  await button(page, 'Modifier').click();
  await typeInto(page, 'Quartier / Site *', quartier);
  await button(page, 'Mettre à jour').click();
}

test('a phone works from the snapshot, in step with the owner, offline included', async () => {
  const { page: owner, errors: ownerErrors } = await hosted.freshPage(DESKTOP);
  await setUp(owner, hosted.host().url);
  await openTeam(owner);
  const urlBase = await switchSharingOn(owner);
  const paul = await createCollaborator(owner, 'Paul Ngoma', 'Paul');
  const token = await wifiSignIn(urlBase, paul, 'Android Chrome');

  const { page, context, errors } = await devices.open(urlBase, token, PHONE);
  await waitForText(page, `${banner} .etat-wifi`, 'Connecté au Wi-Fi équipe · Paul Ngoma (Gestionnaire)');
  await page.locator('.carte.indicateur', { hasText: 'Mode collaborateur' })
    .locator('.valeur-indicateur', { hasText: 'Wi-Fi synchronisé' }).waitFor();
  // The owner's screens are not offered; the padlock and the menu disconnect instead.
  await button(page, 'Plus').click();
  const drawer = page.locator('.tiroir-plus');
  await drawer.getByRole('button', { name: 'Déconnexion Wi-Fi' }).waitFor();
  for (const name of ['Paramètres', 'Équipe & Wi-Fi', 'Audit SHA-256']) {
    assert.equal(await drawer.getByRole('button', { name, exact: true }).count(), 0, name);
  }
  await page.keyboard.press('Escape');
  await drawer.waitFor({ state: 'detached' });
  await page.getByRole('button', { name: 'Déconnecter la session Wi-Fi' }).waitFor();
  await capture(page, 'collaborateur-tableau-de-bord');

  // A site created on the phone reaches the owner's register, journalled under paul.
  await openModule(page, SITES);
  await button(page, 'Ajouter Chantier maçonnerie').click();
  for (const [label, value] of [['Nom du client *', 'Mme Loemba'], ['Téléphone client *', '+242 06 512 34 56'],
    ['Quartier / Site *', 'Moungali'], ['Surface m² *', '120'], ['Montant marché (FCFA) *', '1000000'],
    ['Avances reçues (FCFA) *', '0']]) await typeInto(page, label as string, value as string);
  await button(page, 'Enregistrer').click();
  await waitForText(page, infoBar, 'Enregistrement créé avec succès.');
  await eventually(() => sites(owner), ['Mme Loemba · Moungali · v1'], 8000);
  await eventually(async () => (await journal(owner)).filter((line) => line.startsWith('CREATION')).length, 1);

  // The owner's edit reaches the record open on the phone with the next synchronisation.
  await openRecord(page, 0);
  await openModule(owner, SITES);
  await editQuartier(owner, 'Poto-Poto');
  await waitForText(owner, infoBar, 'Modifications enregistrées.');
  await page.locator('.fiche-detail', { hasText: 'Poto-Poto' }).waitFor({ timeout: 10000 });

  // Offline: the save is kept, the banner turns orange and counts it; back online it goes.
  await context.route('**/api/wifi/**', (route) => route.abort('internetdisconnected'));
  await editQuartier(page, 'Bacongo');
  await waitForText(page, infoBar, 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.');
  await waitForText(page, `${banner} .attente-wifi`, '· 1 opération(s) en attente');
  assert.equal(await page.locator(banner).evaluate((e) => getComputedStyle(e).backgroundColor), 'rgb(180, 83, 9)');
  await openRecord(page, 0);
  await page.locator('.fiche-detail', { hasText: 'Bacongo' }).waitFor();
  await capture(page, 'collaborateur-hors-ligne');
  await context.unroute('**/api/wifi/**');
  await page.locator(`${banner} .attente-wifi`).waitFor({ state: 'detached', timeout: 10000 });
  await page.locator(`${banner}.en-ligne`).waitFor();
  assert.equal(await page.locator(banner).evaluate((e) => getComputedStyle(e).backgroundColor), 'rgb(29, 63, 145)');
  await eventually(() => sites(owner), ['Mme Loemba · Bacongo · v3'], 8000);

  // A reload keeps the session; a new tab has no token and asks to join.
  await page.reload();
  await waitForText(page, `${banner} .etat-wifi`, 'Connecté au Wi-Fi équipe · Paul Ngoma (Gestionnaire)');
  const tab = await context.newPage();
  await tab.goto(`${urlBase}/`);
  await tab.getByText("Rejoindre l'équipe", { exact: true }).waitFor();
  assert.equal(await tab.locator(banner).count(), 0);
  await tab.close();

  // The owner revokes the account: the phone's next exchange sends it back with the reason.
  await openTeam(owner);
  await owner.locator('.tableau-comptes tr', { hasText: 'paul' }).getByRole('button', { name: 'Révoquer' }).click();
  await joinAlert(page, 'Session révoquée par le Propriétaire.');
  assert.equal(await page.evaluate(() => sessionStorage.getItem('kolvar-wifi-secondary-token')), null);
  await switchSharingOff(owner);
  assert.deepEqual([...errors, ...ownerErrors], []);
});

test("a reader's write is refused by the server; the padlock disconnects the phone", async () => {
  const { page: owner } = await hosted.freshPage(DESKTOP);
  await setUp(owner, hosted.host().url, { identifiant: 'Patron' });
  await openTeam(owner);
  const urlBase = await switchSharingOn(owner);
  const lea = await createCollaborator(owner, 'Léa Mabiala', 'lea', 'lecteur');
  const token = await wifiSignIn(urlBase, lea, 'iPhone');

  const refused = await wifiApi(urlBase, '/api/wifi/mutate', {
    type: 'upsert', table: TABLE, op_uuid: randomUUID(), record: { id: 'site-lea', client_nom: 'Essai' },
  }, token);
  assert.deepEqual([refused.status, refused.body['erreur']], [403, 'Rôle Lecteur : accès strictement en lecture seule.']);

  const { page, errors } = await devices.open(urlBase, token, DESKTOP);
  await waitForText(page, `${banner} .etat-wifi`, 'Connecté au Wi-Fi équipe · Léa Mabiala (Lecteur)');
  assert.equal(isPhone(page), false);
  await page.getByRole('button', { name: 'Déconnecter la session Wi-Fi' }).click();
  await joinAlert(page, "Vous avez été déconnecté de l'équipe.");
  await eventually(async () => (await wifiApi(urlBase, '/api/wifi/mutate', {}, token)).status, 401);
  assert.deepEqual(errors, []);
});
