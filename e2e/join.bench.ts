// Benchmark of a collaborator's sign-in through the owner's Wi-Fi server on 127.0.0.1,
// from the click on the button to the token in the session store: the phone's path
// (page without WebCrypto, as over plain HTTP on the LAN: the core's PBKDF2 in wasm in
// the page's Worker, started by the first hash) next to the desktop's (WebCrypto), for
// a first access (four hashes) and a direct sign-in (salt lookup, two hashes). Also the
// longest task of the page's thread meanwhile. Prints the figures; asserts nothing
// about time.
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { launchBrowser, startWebHost, temporaryFolder } from './harness';
import {
  createCollaborator, openTeam, setUp, switchSharingOn, waitUntilServerKnows, withoutWebCrypto,
} from './page_helpers';
import type { Collaborator } from './page_helpers';

const ROUNDS = 3;
const TOKEN_KEY = 'kolvar-wifi-secondary-token';
const NEW_PASSWORD = 'personnel1';
const NEW_PIN = '135790';

// In the page: the longest task of the page's thread since the last reading.
function watchLongTasks(): void {
  const seen = { longest: 0 };
  (window as unknown as { __taches: typeof seen }).__taches = seen;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) seen.longest = Math.max(seen.longest, entry.duration);
  }).observe({ type: 'longtask', buffered: true });
}

interface Measure { ms: number; longestTask: number }

// Clicks the submit button and waits for the token; the longest task counts from the click.
async function timedSubmit(page: Page, name: string): Promise<Measure> {
  await page.evaluate(() => { (window as unknown as { __taches: { longest: number } }).__taches.longest = 0; });
  const start = performance.now();
  await page.getByRole('button', { name, exact: true }).click();
  await page.waitForFunction((key) => (sessionStorage.getItem(key) ?? '').length === 64, TOKEN_KEY, { polling: 10 });
  const ms = performance.now() - start;
  const longestTask = await page.evaluate(() => (window as unknown as { __taches: { longest: number } }).__taches.longest);
  await page.close();
  return { ms, longestTask };
}

async function firstAccess(context: BrowserContext, urlBase: string, who: Collaborator): Promise<Measure> {
  const page = await context.newPage();
  await page.goto(`${urlBase}/rejoindre-equipe?invite=${who.code}`);
  await page.getByRole('button', { name: "Valider le code d'invitation" }).click();
  await page.getByLabel('Nouveau PIN (6 chiffres) *').waitFor();
  await page.getByLabel('Mot de passe initial (remis par le Propriétaire) *').fill(who.password);
  await page.getByLabel('Code PIN initial à 6 chiffres *').fill(who.pin);
  await page.getByLabel('Nouveau mot de passe personnel (6+ car.) *').fill(NEW_PASSWORD);
  await page.getByLabel('Confirmer le nouveau mot de passe *').fill(NEW_PASSWORD);
  await page.getByLabel('Nouveau PIN (6 chiffres) *').fill(NEW_PIN);
  await page.getByLabel('Confirmer le nouveau PIN *').fill(NEW_PIN);
  return timedSubmit(page, "Enregistrer mes accès et ouvrir l'application");
}

async function directSignIn(context: BrowserContext, urlBase: string, who: Collaborator): Promise<Measure> {
  const page = await context.newPage();
  await page.goto(urlBase);
  await page.getByRole('button', { name: 'Connexion directe' }).click();
  await page.getByLabel('Identifiant collaborateur *').fill(who.identifiant);
  await page.getByLabel('Mot de passe personnel *').fill(NEW_PASSWORD);
  await page.getByLabel('Code PIN personnel à 6 chiffres *').fill(NEW_PIN);
  return timedSubmit(page, "Se connecter à l'équipe");
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
function line(name: string, measures: Measure[]): void {
  const times = measures.map((m) => m.ms);
  const tasks = measures.map((m) => m.longestTask);
  console.log(`${name} : médiane ${median(times).toFixed(0)} ms (min ${Math.min(...times).toFixed(0)}, max `
    + `${Math.max(...times).toFixed(0)}, ${times.length} mesures), plus longue tâche du fil de la page `
    + `${Math.max(...tasks).toFixed(0)} ms`);
}

const work = temporaryFolder('banc-rejoindre');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const ownerBrowser = await launchBrowser();
const phoneBrowser = await launchBrowser();
const desktopBrowser = await launchBrowser();
try {
  const ownerPage = await ownerBrowser.context.newPage();
  await setUp(ownerPage, host.url);
  await openTeam(ownerPage);
  const urlBase = await switchSharingOn(ownerPage);
  await withoutWebCrypto(phoneBrowser.context);
  for (const browser of [phoneBrowser, desktopBrowser]) await browser.context.addInitScript(watchLongTasks);

  const paths = [
    { name: 'téléphone (PBKDF2 wasm dans le Worker)', context: phoneBrowser.context, prefix: 'tel' },
    { name: 'bureau (WebCrypto)', context: desktopBrowser.context, prefix: 'pc' },
  ];
  for (const path of paths) {
    const accounts: Collaborator[] = [];
    for (let i = 0; i < ROUNDS; i++) accounts.push(await createCollaborator(ownerPage, `Banc ${path.prefix} ${i}`, `${path.prefix}${i}`));
    for (const who of accounts) await waitUntilServerKnows(urlBase, who.identifiant);
    const first: Measure[] = [];
    for (const who of accounts) first.push(await firstAccess(path.context, urlBase, who));
    const direct: Measure[] = [];
    for (const who of accounts) direct.push(await directSignIn(path.context, urlBase, who));
    line(`Premier accès, ${path.name}, 4 hachages`, first);
    line(`Connexion directe, ${path.name}, 2 hachages`, direct);
  }
} finally {
  await ownerBrowser.close();
  await phoneBrowser.close();
  await desktopBrowser.close();
  await host.stop();
  work.remove();
}
