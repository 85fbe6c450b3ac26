// The Équipe & Wi-Fi screen as the owner uses it, in Chromium against bativa-web with
// its real Wi-Fi server on 127.0.0.1: sharing switched on, a collaborator created with
// its invitation and QR code, the collaborator's change (sent with raw requests, as its
// phone would) taken into the owner's register by the 2-second intake, the device
// revoked, and a pulled batch that survives a reload in the middle of a cycle.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import {
  button, capture, captures, createCollaborator, DESKTOP, eventually, hostForThisFile, journal, openTeam, PHONE, rows,
  setUp, sharingMessage as message, switchSharingOff, switchSharingOn, waitForText, wifiApi as api, wifiSignIn as signIn,
} from './page_helpers';

const hosted = hostForThisFile('equipe');

const SITES = 'chantiers_maconnerie';

async function sendSite(urlBase: string, token: string, id: string, nom: string) {
  return api(urlBase, '/api/wifi/mutate', {
    type: 'upsert', table: SITES, op_uuid: randomUUID(), record: { id, nom_chantier: nom, client: 'M. Okemba' },
  }, token);
}

interface Site { id: string; nom_chantier: string; version_enregistrement: number }
const siteNamed = async (page: Page, id: string) =>
  (await rows<Site>(page, SITES)).filter((r) => r.id === id).map((r) => [r.nom_chantier, r.version_enregistrement]);
const entriesFor = async (page: Page, target: string) =>
  (await rows<{ utilisateur: string; action: string; cible: string }>(page, 'journal'))
    .filter((e) => e.cible === target).map((e) => `${e.utilisateur} ${e.action}`);

test('the owner shares, invites a collaborator by QR code, takes in its change and revokes its device', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  await openTeam(page);
  await waitForText(page, '.ligne-partage .badge-statut', 'Serveur Wi-Fi arrêté');
  const urlBase = await switchSharingOn(page);
  await eventually(async () => (await journal(page)).filter((l) => l.startsWith('DEMARRAGE')),
    [`DEMARRAGE_WIFI_LOCAL ${urlBase} actif`]);
  await waitForText(page, '.cadre-appareils h3', 'Appareils secondaires connectés (0)');

  const paul = await createCollaborator(page, 'Paul Ngoma', 'Paul');
  const link = `${urlBase}/rejoindre-equipe?invite=${paul.code}`;
  await waitForText(page, '.lien-invitation', link);
  const row = page.locator('.tableau-comptes tr', { hasText: 'paul' });
  await row.locator('.badge-statut', { hasText: 'À personnaliser' }).waitFor();
  await eventually(async () => (await journal(page)).filter((l) => l.startsWith('AJOUT')),
    ['AJOUT_COLLABORATEUR paul gestionnaire']);

  // The QR code shown decodes to the exact joining link.
  const qr = page.getByRole('img', { name: `QR Code invitation ${paul.code}` });
  assert.deepEqual(await qr.evaluate((img: HTMLImageElement) => [img.width, img.height]), [176, 176]);
  const qrFile = join(captures, 'equipe-qr.png');
  await qr.screenshot({ path: qrFile });
  assert.equal(execFileSync('zbarimg', ['--quiet', '--raw', qrFile]).toString().trim(), link);
  await capture(page, 'equipe-bureau', true);

  // The phone signs in and sends a new site: it reaches the owner's register within a cycle.
  const token = await signIn(urlBase, paul, 'Android Chrome');
  const sent = await sendSite(urlBase, token, 'site-paul-1', 'Villa Mbemba');
  assert.equal(sent.status, 200, JSON.stringify(sent.body));
  await eventually(() => siteNamed(page, 'site-paul-1'), [['Villa Mbemba', 1]], 6000);
  await eventually(() => entriesFor(page, `${SITES}:site-paul-1`), ['paul CREATION']);
  // The first access came back with the same cycle; the device is listed.
  await row.locator('.badge-statut', { hasText: 'Personnalisé' }).waitFor();
  const device = page.locator('.cadre-appareils tr', { hasText: 'Android Chrome' });
  await device.waitFor();
  assert.equal(((await device.locator('td').first().textContent()) ?? '').trim(), 'Paul Ngoma (paul)');
  await waitForText(page, '.cadre-appareils h3', 'Appareils secondaires connectés (1)');

  await device.getByRole('button', { name: 'Révoquer cet appareil' }).click();
  await message(page, 'Appareil « paul (Android Chrome) » déconnecté et révoqué immédiatement.');
  await device.waitFor({ state: 'detached' });
  const refused = await sendSite(urlBase, token, 'site-paul-2', 'Clôture');
  assert.equal(refused.status, 401);
  await eventually(async () => (await journal(page)).filter((l) => l.startsWith('REVOCATION_APPAREIL')),
    [`REVOCATION_APPAREIL_WIFI paul (Android Chrome) ${token.slice(0, 10)}`]);

  await switchSharingOff(page);
  await eventually(async () => (await journal(page)).filter((l) => l.startsWith('ARRET')), ['ARRET_WIFI_LOCAL serveur_lan arrete']);
  assert.deepEqual(errors, []);
});

test('a batch pulled just before a reload is applied after it, once', { timeout: 120000 }, async () => {
  const { page, context, errors } = await hosted.freshPage(DESKTOP);
  // Counts the committed writes that keep a pulled batch, seen from inside the page: a
  // read of the database would queue behind the cycle's blocked write.
  await page.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function keep(this: IDBObjectStore, value: unknown, key?: IDBValidKey) {
      const row = value as { cle?: string; valeur?: { mutations?: unknown[] } };
      if (this.name === 'meta' && row.cle === 'intake_wifi_en_attente' && (row.valeur?.mutations?.length ?? 0) > 0) {
        this.transaction.addEventListener('complete', () => {
          const seen = window as { batchesKept?: number };
          seen.batchesKept = (seen.batchesKept ?? 0) + 1;
        });
      }
      return put.call(this, value, key);
    };
  });
  await setUp(page, hosted.host().url, { identifiant: 'Maitre' });
  await openTeam(page);
  const urlBase = await switchSharingOn(page);
  const koffi = await createCollaborator(page, 'Koffi Mabiala', 'koffi');
  // The cycle that takes the first access in pushes a snapshot, which reads the sites:
  // the table is held only once a push has been answered after the first access shows,
  // so that later cycles merely pull.
  const pushed = page.waitForResponse((response) =>
    (response.request().postData() ?? '').includes('"command":"maj_snapshot_wifi"') && response.status() === 200);
  const token = await signIn(urlBase, koffi, 'Tablette');
  await page.locator('.tableau-comptes tr', { hasText: 'koffi' }).locator('.badge-statut', { hasText: 'Personnalisé' })
    .waitFor();
  await pushed;

  // Another tab holds the sites table, so the cycle pulls and keeps the batch but cannot apply it.
  const blocker = await context.newPage();
  await blocker.goto(`${hosted.host().origin}/app.css`);
  await blocker.evaluate(([database, table]) => new Promise<void>((resolve) => {
    const open = indexedDB.open(database as string, 1);
    open.onsuccess = () => {
      const tx = open.result.transaction(table as string, 'readwrite');
      const store = tx.objectStore(table as string);
      const keepBusy = () => { if (!(window as { release?: boolean }).release) store.get('x').onsuccess = keepBusy; };
      keepBusy();
      resolve();
    };
  }), ['kolvar_com_kolvar_bativa', SITES] as const);

  const sent = await sendSite(urlBase, token, 'site-koffi', 'Dalle Poto-Poto');
  assert.equal(sent.status, 200, JSON.stringify(sent.body));
  await page.waitForFunction(() => ((window as { batchesKept?: number }).batchesKept ?? 0) > 0);

  await page.reload();
  await blocker.evaluate(() => { (window as { release?: boolean }).release = true; });
  await blocker.close();
  await page.locator('.tableau-de-bord, .ecran-equipe').first().waitFor();
  await eventually(() => siteNamed(page, 'site-koffi'), [['Dalle Poto-Poto', 1]], 8000);
  // Two more cycles later it is still there once, journalled once.
  await page.waitForTimeout(4500);
  assert.deepEqual(await siteNamed(page, 'site-koffi'), [['Dalle Poto-Poto', 1]]);
  assert.deepEqual(await entriesFor(page, `${SITES}:site-koffi`), ['koffi CREATION']);
  await openTeam(page);
  await switchSharingOff(page);
  assert.deepEqual(errors, []);
});

test('on a phone the screen reads top to bottom and a revoked account loses its actions', async () => {
  const { page, errors } = await hosted.freshPage(PHONE);
  await setUp(page, hosted.host().url, { identifiant: 'Patron' });
  await openTeam(page);
  const awa = await createCollaborator(page, 'Awa Loemba', 'awa');
  assert.match(await page.locator('.lien-invitation').innerText(), new RegExp(`invite=${awa.code}$`));
  const row = page.locator('.tableau-comptes tr', { hasText: 'awa' });
  await row.getByRole('button', { name: 'Révoquer' }).click();
  await message(page, 'Accès de awa révoqué immédiatement.');
  await row.locator('.badge-statut', { hasText: 'Révoqué' }).waitFor();
  await row.getByRole('button', { name: 'Inviter (15 min)' }).waitFor({ state: 'detached' });
  await row.getByRole('button', { name: 'Réactiver' }).click();
  await message(page, 'Compte awa réactivé.');
  await eventually(async () => (await journal(page)).filter((l) => /^RE\w+_COLLAB /.test(l)),
    ['REVOCATION_COLLAB awa gestionnaire', 'REACTIVATION_COLLAB awa gestionnaire']);
  await capture(page, 'equipe-telephone', true);
  assert.deepEqual(errors, []);
});
