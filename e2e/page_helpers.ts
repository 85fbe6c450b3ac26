// What the owner-side end-to-end tests share: one bativa-web per test file with its own
// profile folders, fresh browser pages, the setup assistant, reading and writing the
// page's database, opening a register and a record, and waits for page state (never a
// single read right after an action).
import assert from 'node:assert/strict';
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { chromiumFlags, launchBrowser, root, startWebHost, temporaryFolder, type WebHost } from './harness';

declare const BATIVA_BUILD: string;

export const DESKTOP = { width: 1280, height: 800 };
export const PHONE = { width: 390, height: 844 };
export type Viewport = { width: number; height: number };

export const captures = join(BATIVA_BUILD, 'e2e-captures');
export const DATABASE = 'kolvar_com_kolvar_bativa';

export interface FreshPage { page: Page; context: BrowserContext; errors: string[] }

export interface HostedFile {
  host: () => WebHost;                 // the running bativa-web (after `before`)
  profile: () => string;               // its USERPROFILE (Documents lands in there)
  freshPage: (viewport: Viewport) => Promise<FreshPage>;
}

// Registers the file's hooks: one bativa-web (`executable`, by default the native one)
// with temporary USERPROFILE and LOCALAPPDATA before the tests, every browser closed and
// the folders removed after.
export function hostForThisFile(prefix: string, env: Record<string, string> = {}, executable?: string): HostedFile {
  const folders = temporaryFolder(prefix);
  const browsers: { close: () => Promise<void> }[] = [];
  let host: WebHost | undefined;
  before(async () => {
    mkdirSync(captures, { recursive: true });
    host = await startWebHost({
      USERPROFILE: join(folders.path, 'profil'), LOCALAPPDATA: join(folders.path, 'local'), ...env,
    }, executable);
  });
  after(async () => {
    for (const browser of browsers) await browser.close();
    await host?.stop();
    folders.remove();
  });
  return {
    host: () => {
      if (!host) throw new Error('bativa-web is not started');
      return host;
    },
    profile: () => join(folders.path, 'profil'),
    freshPage: async (viewport) => {
      const browser = await launchBrowser();
      browsers.push(browser);
      const page = browser.context.pages()[0] ?? await browser.context.newPage();
      await page.setViewportSize(viewport);
      const errors: string[] = [];
      page.on('pageerror', (error) => errors.push(error.message));
      return { page, context: browser.context, errors };
    },
  };
}

export const isPhone = (page: Page) => (page.viewportSize()?.width ?? 0) < 640;
export const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
export const text = async (page: Page, selector: string) =>
  ((await page.locator(selector).first().textContent()) ?? '').trim();
export const texts = async (page: Page, selector: string) =>
  (await page.locator(selector).allTextContents()).map((t) => t.trim());

export async function capture(page: Page, name: string, fullPage = false): Promise<void> {
  if (fullPage) await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: join(captures, `${name}.png`), fullPage });
}

// Waits until an element matching `selector` shows exactly `expected` (trimmed).
export async function waitForText(page: Page, selector: string, expected: string): Promise<void> {
  await page.waitForFunction(
    ([s, t]) => Array.from(document.querySelectorAll(s as string)).some((e) => e.textContent?.trim() === t),
    [selector, expected],
  );
}

// Reads `read` again until it deep-equals `expected` (5 s), then asserts on the last
// value, so a failure still shows the difference.
export async function eventually<T>(read: () => Promise<T>, expected: T, timeoutMs = 5000): Promise<void> {
  const end = Date.now() + timeoutMs;
  let last = await read();
  while (!isDeepEqual(last, expected) && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    last = await read();
  }
  assert.deepEqual(last, expected);
}

function isDeepEqual(a: unknown, b: unknown): boolean {
  try {
    assert.deepEqual(a, b);
    return true;
  } catch {
    return false;
  }
}

// Opens the detail view of the list's row `row` (from 0).
export async function openRecord(page: Page, row: number): Promise<void> {
  const line = page.locator('.tableau-liste tbody tr').nth(row);
  if (isPhone(page)) await line.locator('td.cellule-telephone').first().click();
  else await line.getByRole('button', { name: 'Ouvrir', exact: true }).click();
  await page.locator('.fiche-detail').waitFor();
}

// A preference-store value read as JSON ({} when absent).
export async function storedJson(page: Page, key: string): Promise<Record<string, unknown>> {
  return JSON.parse(await page.evaluate((k) => localStorage.getItem(k) ?? '{}', key)) as Record<string, unknown>;
}

export async function storedText(page: Page, key: string): Promise<string | null> {
  return page.evaluate((k) => localStorage.getItem(k), key);
}

// A fresh installation: the setup assistant's first step with an owner and a PIN,
// then the dashboard; with `samples`, the fifteen sample records too.
export async function setUp(
  page: Page, url: string, { identifiant = 'Chef', pin = '123456', samples = false } = {},
): Promise<void> {
  await page.goto(url);
  await page.getByLabel('Identifiant du Propriétaire *').fill(identifiant);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill(pin);
  await button(page, 'Créer le compte et démarrer').click();
  await page.locator('.tableau-de-bord').waitFor();
  if (!samples) return;
  await button(page, 'Charger des exemples (5 modules)').click();
  await button(page, 'Charger des exemples (5 modules)').waitFor({ state: 'detached' });
}

// Every row of a table of the page's database.
export async function rows<T>(page: Page, table: string): Promise<T[]> {
  return page.evaluate(([database, name]) => new Promise<T[]>((resolve, reject) => {
    const open = indexedDB.open(database as string, 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const read = open.result.transaction(name as string).objectStore(name as string).getAll();
      read.onsuccess = () => { open.result.close(); resolve(read.result as T[]); };
      read.onerror = () => { open.result.close(); reject(read.error); };
    };
  }), [DATABASE, table] as const);
}

// Writes rows into a table of the page's database, as the store keeps them.
export async function putRows(page: Page, table: string, values: unknown[]): Promise<void> {
  await page.evaluate(([database, name, list]) => new Promise<void>((resolve, reject) => {
    const open = indexedDB.open(database as string, 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(name as string, 'readwrite');
      for (const value of list as unknown[]) tx.objectStore(name as string).put(value);
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), [DATABASE, table, values] as const);
}

interface JournalRow { horodatage: string; action: string; cible: string; details: string }

// The journal as "ACTION cible details" lines, oldest first.
export async function journal(page: Page): Promise<string[]> {
  const entries = await rows<JournalRow>(page, 'journal');
  return entries.sort((a, b) => a.horodatage.localeCompare(b.horodatage))
    .map((e) => `${e.action} ${e.cible} ${e.details}`);
}

// An account row as the store keeps it, its PIN (and password) hashed like the page does.
export function account(
  id: string, identifiant: string, role: string, pin: string,
  { nomComplet = identifiant, actif = true, premierAcces = false } = {},
) {
  const sel = id.replace(/[^0-9a-f]/g, '').padEnd(32, '0').slice(0, 32);
  const hash = pbkdf2Sync(pin, Buffer.from(sel, 'hex'), 600000, 32, 'sha256').toString('hex');
  return {
    id, identifiant, nom_affiche: identifiant, nom_complet: nomComplet, role, sel_hex: sel, pin_hash_hex: hash,
    mot_de_passe_hash_hex: hash, actif, premier_acces: premierAcces, telephone_whatsapp: '+242 06 000 00 00',
    cree_le: '2030-01-01T00:00:00.000Z',
  };
}

export const SITES = 'Chantiers et clients';
export const QUOTES = 'Devis, métrés et encaissements';
export const MATERIALS = 'Matériaux et approvisionnements';
export const CREW = 'Équipe, pointage et paie';
export const CASH = 'Outillage, matériel et caisse';

// Opens a register by its name, from the side bar or the phone's bottom bar and "Plus",
// and waits for its list.
export async function openModule(page: Page, nom: string): Promise<void> {
  if (isPhone(page)) {
    const short: Record<string, string> = { [SITES]: 'Chantiers', [QUOTES]: 'Devis & Reçus', [MATERIALS]: 'Matériaux' };
    const shortName = short[nom];
    if (shortName) await page.locator('.barre-basse').getByRole('button', { name: shortName }).click();
    else {
      await button(page, 'Plus').click();
      await page.locator('.tiroir-plus').getByRole('button', { name: nom }).click();
    }
  } else {
    await page.locator('.barre-laterale').getByRole('button', { name: nom }).click();
  }
  await waitForText(page, '.tete-module .titre-ecran', nom);
  await page.locator('.etat-liste').waitFor({ state: 'detached' });
}

// Types into an input key by key, as a person does.
export async function typeInto(page: Page, label: string, value: string): Promise<void> {
  const input = page.getByLabel(label, { exact: true });
  await input.fill('');
  await input.pressSequentially(value);
}

// The settings from the header's button, or from the phone's "Plus" drawer.
export async function openSettings(page: Page): Promise<void> {
  if (isPhone(page)) {
    await button(page, 'Plus').click();
    await page.locator('.tiroir-plus').getByRole('button', { name: 'Paramètres' }).click();
  } else {
    await button(page, 'Paramètres').click();
  }
  await page.locator('.ecran-parametres').waitFor();
}

// Opens the Équipe & Wi-Fi screen from the side bar, or from the phone's "Plus" drawer.
export async function openTeam(page: Page): Promise<void> {
  if (isPhone(page)) {
    await button(page, 'Plus').click();
    await page.locator('.tiroir-plus').getByRole('button', { name: 'Équipe & Wi-Fi' }).click();
  } else {
    await page.locator('.barre-laterale').getByRole('button', { name: 'Équipe', exact: true }).click();
  }
  await page.locator('.ecran-equipe').waitFor();
}

// ---------------------------------------------------------------- Wi-Fi sharing

export const sharingMessage = (page: Page, expected: string) => waitForText(page, '.bandeau-message span', expected);

// Switches sharing on from the Équipe screen; the server's address once the badge says so.
export async function switchSharingOn(page: Page): Promise<string> {
  await button(page, 'Activer le partage Wi-Fi local').click();
  const badge = page.locator('.ligne-partage .badge-statut', { hasText: 'Actif · ' });
  await badge.waitFor();
  const urlBase = ((await badge.textContent()) ?? '').replace('Actif · ', '').trim();
  assert.match(urlBase, /^http:\/\/127\.0\.0\.1:\d+$/);
  await sharingMessage(page,
    `Partage Wi-Fi local actif sur ${urlBase}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`);
  return urlBase;
}

export async function switchSharingOff(page: Page): Promise<void> {
  await button(page, 'Arrêter le partage Wi-Fi').click();
  await sharingMessage(page, 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.');
  await waitForText(page, '.ligne-partage .badge-statut', 'Serveur Wi-Fi arrêté');
  await page.locator('.cadre-appareils').waitFor({ state: 'detached' });
}

export interface Collaborator { identifiant: string; password: string; pin: string; code: string }

// Creates a collaborator from the Équipe screen's card; its invitation code.
export async function createCollaborator(
  page: Page, nom: string, identifiant: string, role = 'gestionnaire',
): Promise<Collaborator> {
  const card = page.locator('form', { hasText: 'Créer un collaborateur' });
  await card.getByLabel('Nom complet *').fill(nom);
  await card.getByLabel('Identifiant *').fill(identifiant);
  await card.getByLabel('Mot de passe *').fill('chantier1');
  await card.getByLabel('PIN (6 chiffres) *').fill('246810');
  await card.getByLabel('Rôle').selectOption(role);
  // The message names the new invitation's code (another creation may have left its own).
  const shown = page.locator('.bandeau-message span', { hasText: 'Collaborateur créé (premier accès protégé).' });
  const earlier = (await shown.count()) > 0 ? await shown.first().textContent() : null;
  await button(page, 'Créer collaborateur & invitation 15 min').click();
  await page.waitForFunction((before) => Array.from(document.querySelectorAll('.bandeau-message span'))
    .some((e) => e.textContent?.startsWith('Collaborateur créé (premier accès protégé).') && e.textContent !== before),
  earlier);
  const code = /Invitation (\d{6}) valable/.exec((await shown.first().textContent()) ?? '')?.[1] ?? '';
  assert.match(code, /^\d{6}$/);
  await waitForText(page, '.code-invitation', code);
  // The card empties its inputs once the creation is done: the next one may be typed.
  await eventually(() => card.getByLabel('Nom complet *').inputValue(), '');
  return { identifiant: identifiant.toLowerCase(), password: 'chantier1', pin: '246810', code };
}

// A raw request to the Wi-Fi server, as a phone would send it.
export async function wifiApi(urlBase: string, path: string, body: unknown, token?: string) {
  const response = await fetch(`${urlBase}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() as Record<string, unknown> };
}

const wifiHash = (secret: string, sel: string) =>
  pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600000, 32, 'sha256').toString('hex');

// The collaborator's phone: joins with the code, then signs in, personalising its first
// access; the session's token.
export async function wifiSignIn(urlBase: string, who: Collaborator, deviceLabel: string): Promise<string> {
  // The account and its invitation reach the server with the push that follows the
  // creation; the tries are spaced, as the server limits refused codes per address.
  let joined = await wifiApi(urlBase, '/api/wifi/rejoindre', { code: who.code });
  for (let tries = 1; joined.status !== 200 && tries < 20; tries++) {
    await new Promise((resolve) => setTimeout(resolve, 500));
    joined = await wifiApi(urlBase, '/api/wifi/rejoindre', { code: who.code });
  }
  assert.equal(joined.status, 200, JSON.stringify(joined.body));
  const sel = String(joined.body['sel_hex']);
  const newSel = randomBytes(16).toString('hex');
  const login = await wifiApi(urlBase, '/api/wifi/login', {
    identifiant: who.identifiant, pin_hash_hex: wifiHash(who.pin, sel),
    mot_de_passe_hash_hex: wifiHash(who.password, sel), code_invite: who.code, nouveau_sel_hex: newSel,
    nouveau_pin_hash_hex: wifiHash('135790', newSel), nouveau_mdp_hash_hex: wifiHash('personnel1', newSel),
    device_label: deviceLabel,
  });
  assert.equal(login.status, 200, JSON.stringify(login.body));
  return String(login.body['token']);
}

// Collaborators' devices: one Chromium (closed by `close`), one context (its own storage) per device. Each
// context loads the page from the Wi-Fi server with the tests' build of app.js (the one
// that hands its Wi-Fi client to the tests as `kolvarWifiClient`), and starts signed in
// with `token` (kept in the session store, as after a sign-in, then a reload).
export function collaboratorDevices(): {
  open: (urlBase: string, token: string, viewport: Viewport) => Promise<FreshPage>;
  close: () => Promise<void>;
} {
  let browser: Browser | undefined;
  return {
    open: async (urlBase, token, viewport) => {
      browser ??= await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: chromiumFlags });
      const context = await browser.newContext({ viewport });
      await context.route('**/app.js', (route) =>
        route.fulfill({ path: join(BATIVA_BUILD, 'app-e2e', 'app.js'), contentType: 'text/javascript' }));
      const page = await context.newPage();
      const errors: string[] = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(`${urlBase}/`);
      await page.evaluate((t) => sessionStorage.setItem('kolvar-wifi-secondary-token', t), token);
      await page.reload();
      await page.locator('.banniere-wifi').waitFor();
      return { page, context, errors };
    },
    close: async () => {
      await browser?.close();
      browser = undefined;
    },
  };
}

// A save through a collaborator page's record port (the tests' build), over the copy's
// version of the record when it exists; the outcome's kind and message.
export async function portSave(
  page: Page, table: string, id: string, values: Record<string, unknown>, base?: number,
): Promise<string> {
  return page.evaluate(async ([name, recordId, fields, given]) => {
    const client = (window as unknown as { kolvarWifiClient: {
      readTable(t: string): Promise<{ id: string; version_enregistrement: number }[]>;
      save(t: string, v: Record<string, unknown>, b: number | null): Promise<{ kind: string; message?: string }>;
    } }).kolvarWifiClient;
    const copy = (await client.readTable(name as string)).find((record) => record.id === recordId);
    const base = (given as number | null) ?? copy?.version_enregistrement ?? null;
    const outcome = await client.save(name as string, { ...(fields as object), id: recordId }, base);
    return `${outcome.kind}${outcome.message ? ` ${outcome.message}` : ''}`;
  }, [table, id, values, base ?? null] as const);
}

// Makes the context's pages lack WebCrypto, as a phone's page served over plain HTTP
// on the LAN does (127.0.0.1 itself is a secure context): hashes then go through the
// core in the page's Worker.
export async function withoutWebCrypto(context: BrowserContext): Promise<void> {
  await context.addInitScript(() => Object.defineProperty(Crypto.prototype, 'subtle', { get: () => undefined }));
}

// Waits until the Wi-Fi server knows the collaborator (its account and invitation
// arrive with the owner's next push), through the salt lookup, which changes nothing.
export async function waitUntilServerKnows(urlBase: string, identifiant: string): Promise<void> {
  await eventually(async () => (await fetch(`${urlBase}/api/wifi/salt?identifiant=${identifiant}`)).status, 200, 10000);
}

interface Violation {
  id: string;
  impact: string | null;
  nodes: { target: string[] }[];
}

// The serious and critical accessibility violations of the page as shown (axe-core),
// one line each.
export async function seriousViolations(page: Page, screen: string): Promise<string[]> {
  await page.evaluate(readFileSync(join(root, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8'));
  const violations = await page.evaluate(async () => {
    const axe = (window as unknown as { axe: { run: (context: Document) => Promise<{ violations: Violation[] }> } }).axe;
    return (await axe.run(document)).violations;
  });
  return violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .map((violation) => `${screen}: ${violation.id} (${violation.impact}) ${violation.nodes
      .map((node) => node.target.join(' ')).slice(0, 5).join(' | ')}`);
}

// A client's site as typed into the "Chantier maçonnerie" form: every required field
// but the end date, by label.
export const SITE_FIELDS: Record<string, string> = {
  'Nom du client *': 'Mme Mabiala Joséphine',
  'Téléphone client *': '+242 06 512 34 56',
  'Quartier / Site *': 'Moungali',
  'Surface m² *': '120,5',
  'Montant marché (FCFA) *': '25 000',
  'Avances reçues (FCFA) *': '10000',
};

// Types a site into the open "Chantier maçonnerie" form, field by field in this order.
export async function typeSiteFields(page: Page, fields: Record<string, string> = SITE_FIELDS): Promise<void> {
  for (const [label, value] of Object.entries(fields)) await typeInto(page, label, value);
}
