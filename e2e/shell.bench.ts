// Benchmarks of the page in headless Chromium against bativa-web: page load to the
// interactive sign-in screen, "Déverrouiller" to the dashboard without the PIN hash,
// and the PIN hash as the user waits for it (WebCrypto in the page; the core's wasm
// kernel in chunks, straight through as the hashing worker runs it and with a
// setTimeout(0) between chunks as the page's own thread does). Prints the figures;
// asserts nothing about time.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, startWebHost, temporaryFolder } from './harness';

declare const BATIVA_BUILD: string;

const ROUNDS = 10;
const PIN = '123456';
const wasmFolder = join(BATIVA_BUILD, 'wasm', 'core', 'wasm');

interface Probe {
  vus: Record<string, number>;
  hash: number[];
}

// In the page: when each selector first appears, and how long each PBKDF2 derivation took.
function probe(): void {
  const record: Probe = { vus: {}, hash: [] };
  (window as unknown as { __banc: Probe }).__banc = record;
  const watched = ['#pin-connexion', '.tableau-de-bord'];
  new MutationObserver(() => {
    for (const selector of watched) {
      if (!(selector in record.vus) && document.querySelector(selector)) record.vus[selector] = performance.now();
    }
  }).observe(document, { childList: true, subtree: true });
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) return;
  const derive = subtle.deriveBits.bind(subtle);
  subtle.deriveBits = async (...args: Parameters<SubtleCrypto['deriveBits']>) => {
    const start = performance.now();
    try {
      return await derive(...args);
    } finally {
      record.hash.push(performance.now() - start);
    }
  };
}

// In the page: the core's credential hash, 4096 iterations per call.
async function wasmHash({ rounds, pin, yielding }: { rounds: number; pin: string; yielding: boolean }): Promise<number[]> {
  type Core = { call(name: string, args: string): string };
  const address = '/banc/bativa_core.mjs';  // served by the test's route, not bundled
  const loader = (await import(address)) as { default: (o: object) => Promise<Core> };
  const core = await loader.default({ locateFile: () => '/banc/bativa_core.wasm' });
  const call = (name: string, args: object) => (JSON.parse(core.call(name, JSON.stringify(args))) as { valeur: never }).valeur;
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    let state: unknown = call('hash_identifiant_debut', { secret: pin, sel_hex: '00112233445566778899aabbccddeeff' });
    for (;;) {
      const step = call('hash_identifiant_etape', { etat: state, iterations: 4096 }) as { termine: boolean; etat: unknown };
      if (step.termine) break;
      state = step.etat;
      if (yielding) await new Promise((next) => setTimeout(next, 0));
    }
    times.push(performance.now() - start);
  }
  return times;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const line = (name: string, values: number[]) =>
  console.log(`${name} : médiane ${median(values).toFixed(1)} ms (${values.length} mesures)`);

const work = temporaryFolder('banc-shell');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const browser = await launchBrowser();
try {
  await browser.context.addInitScript(probe);
  const setup = await browser.context.newPage();
  await setup.goto(host.url);
  await setup.getByLabel('Code PIN personnel (6 chiffres) *').fill(PIN);
  await setup.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await setup.locator('.tableau-de-bord').waitFor();

  const signIn: number[] = [];
  const dashboard: number[] = [];
  const webCrypto: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    // A new tab has no session: the page starts on the sign-in screen.
    const page = await browser.context.newPage();
    await page.goto(host.origin);
    await page.locator('#pin-connexion').waitFor();
    signIn.push(await page.evaluate(() => (window as unknown as { __banc: Probe }).__banc.vus['#pin-connexion'] ?? NaN));
    await page.locator('#pin-connexion').fill(PIN);
    const clicked = await page.evaluate(() => {
      const at = performance.now();
      document.querySelector<HTMLButtonElement>('button[type=submit]')?.click();
      return at;
    });
    await page.locator('.tableau-de-bord').waitFor();
    const seen = await page.evaluate(() => (window as unknown as { __banc: Probe }).__banc);
    const hashed = seen.hash.reduce((a, b) => a + b, 0);
    webCrypto.push(hashed);
    dashboard.push((seen.vus['.tableau-de-bord'] ?? NaN) - clicked - hashed);
    await page.close();
  }

  const page = await browser.context.newPage();
  await page.route(`${host.origin}/banc/*`, (route) => {
    const wasm = route.request().url().endsWith('.wasm');
    void route.fulfill({
      body: readFileSync(join(wasmFolder, wasm ? 'bativa_core.wasm' : 'bativa_core.mjs')),
      contentType: wasm ? 'application/wasm' : 'text/javascript',
    });
  });
  await page.goto(host.origin);
  const straight = await page.evaluate(wasmHash, { rounds: 3, pin: PIN, yielding: false });
  const yielding = await page.evaluate(wasmHash, { rounds: 3, pin: PIN, yielding: true });

  line('page chargée → écran de connexion interactif', signIn);
  line('« Déverrouiller » → tableau de bord, hors calcul du PIN', dashboard);
  line('calcul du PIN, WebCrypto dans la page', webCrypto);
  line('calcul du PIN, noyau wasm par tranches de 4096, sans pause (worker)', straight);
  line('calcul du PIN, noyau wasm par tranches de 4096, setTimeout(0) entre tranches', yielding);
} finally {
  await browser.close();
  await host.stop();
  work.remove();
}
