// Benchmark of the module screen in headless Chromium against bativa-web, with 5,000
// quotes written through the store's Save record in the page: opening the register,
// each search keystroke (filter, indicators and drawing; the list stays sorted), a
// status filter and a sort change. Prints medians and worst cases; asserts nothing
// about time.
import { build } from 'esbuild';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { launchBrowser, root, startWebHost, temporaryFolder } from './harness';

declare const BATIVA_BUILD: string;

const RECORDS = 5000;
const OPENINGS = 7;
const PASSES = 3;
const wasmFolder = join(BATIVA_BUILD, 'wasm', 'core', 'wasm');

// The page-side generator: the store's own Save record, one record at a time.
const generator = `
import { loadCore } from './core/core';
import { openStore } from './store/database';
import { saveRecord } from './store/records';
import { recompute } from './core/catalogue';
const phases = ['Implantation & Fouilles', 'Fondations & Soubassement', 'Élévation parpaings', 'Chaînage & Poteaux',
  'Coffrage & Dalle', 'Crépissage & Finitions', 'Clôture complète'];
const works = ['Fouilles en rigole', 'Semelles filantes', 'Murs en parpaings de 15', 'Chaînage haut', 'Dalle pleine',
  'Enduit extérieur', 'Clôture 40 m', 'Poteaux d\\'angle', 'Linteaux', 'Escalier béton'];
const clients = ['M. Okemba', 'Mme Nkounkou', 'M. Mabiala', 'Mme Loemba', 'M. Bouanga', 'Mme Ngoma', 'M. Kimbembe'];
const statuses = ['Soldé', 'Acompte', 'Devis envoyé', 'En attente'];
export async function generate(count) {
  await loadCore({ locateFile: () => '/banc/bativa_core.wasm' });
  const store = await openStore();
  for (let i = 0; i < count; i++) {
    const day = String(1 + (i * 7) % 28).padStart(2, '0');
    const month = String(1 + (i * 5) % 12).padStart(2, '0');
    const values = recompute('module2', {
      numero_piece: 'DEV-2026-' + String(i).padStart(5, '0'),
      date_piece: day + '/' + month + '/' + (2024 + i % 3),
      code_chantier: 'BTV-2026-00' + (1 + i % 3),
      client_nom: clients[i % clients.length],
      designation: works[i % works.length] + ' lot ' + (i % 97),
      etape_travaux: phases[i % phases.length],
      quantite: 1 + (i * 13) % 200,
      prix_unitaire: 2500 * (1 + i % 40),
      montant_verse: (i * 7919) % 400000,
      mode_reglement: 'Espèces',
      statut: statuses[i % statuses.length],
      observations: i % 4 === 0 ? 'Métrés vérifiés sur place' : '',
      est_exemple: false,
    });
    await saveRecord(store, 'devis_encaissements', values, 'Chef');
  }
  store.db.close();
}
`;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const worst = (values: number[]) => Math.max(...values);
const line = (name: string, values: number[]) => console.log(
  `${name} : médiane ${median(values).toFixed(1)} ms, pire ${worst(values).toFixed(1)} ms (${values.length} mesures)`);

// In the page: from the click on the register to its list drawn with every record counted.
function timeOpening(expected: string): Promise<number> {
  return new Promise((resolve) => {
    const entry = Array.from(document.querySelectorAll<HTMLButtonElement>('.barre-laterale button'))
      .find((b) => b.textContent?.includes('Devis, métrés et encaissements'));
    const start = performance.now();
    const done = () => document.querySelector('.compte-module')?.textContent === expected &&
      document.querySelector('.tableau-liste tbody tr') !== null;
    const observer = new MutationObserver(() => {
      if (!done()) return;
      observer.disconnect();
      void document.body.offsetHeight;
      resolve(performance.now() - start);
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    entry?.click();
  });
}

// In the page: each keystroke of `steps` (the search box's successive texts) timed from
// the input event to the drawn and laid-out list.
async function timeKeystrokes(steps: string[]): Promise<number[]> {
  const input = document.querySelector<HTMLInputElement>('input.recherche');
  if (!input) return [];
  const yieldTask = () => new Promise<void>((next) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => next();
    channel.port2.postMessage(null);
  });
  const times: number[] = [];
  for (const text of steps) {
    await new Promise((next) => setTimeout(next, 30));
    const start = performance.now();
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await yieldTask();
    void document.body.offsetHeight;
    times.push(performance.now() - start);
  }
  return times;
}

// In the page: one change of a select (status filter) or one header click (sort).
async function timeControl(target: { selector: string; value?: string }): Promise<number> {
  const element = document.querySelector<HTMLElement>(target.selector);
  if (!element) return NaN;
  const start = performance.now();
  if (target.value !== undefined && element instanceof HTMLSelectElement) {
    element.value = target.value;
    element.dispatchEvent(new Event('change', { bubbles: true }));
  } else {
    element.click();
  }
  await new Promise<void>((next) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => next();
    channel.port2.postMessage(null);
  });
  void document.body.offsetHeight;
  return performance.now() - start;
}

const typed = (word: string) => Array.from(word, (_, i) => word.slice(0, i + 1));

async function measure(page: Page, label: string): Promise<void> {
  const opening: number[] = [];
  for (let i = 0; i < OPENINGS; i++) {
    await page.locator('.barre-laterale').getByRole('button', { name: 'Accueil' }).click();
    await page.locator('.tableau-de-bord').waitFor();
    opening.push(await page.evaluate(timeOpening, `${RECORDS + 3} éléments`));
  }
  // The user looks at the list before typing: the search texts are prepared meanwhile.
  await page.waitForTimeout(1000);
  // Each sequence three times from an empty search box; per keystroke the best of the
  // three passes (the machine's other work left out) and all the passes.
  const sequence = async (steps: string[]) => {
    const passes: number[][] = [];
    for (let pass = 0; pass < PASSES; pass++) {
      await page.evaluate(timeKeystrokes, ['']);
      passes.push(await page.evaluate(timeKeystrokes, steps));
    }
    return { best: steps.map((_, i) => Math.min(...passes.map((times) => times[i] ?? NaN))), all: passes.flat() };
  };
  // Narrowing words, a text every record holds (all 5,003 shown), erasing, no match.
  const narrowing = await sequence([...typed('fondations'), ...typed('semelles lot 4')]);
  const everything = await sequence([...typed('2026'), ...typed('devis')]);
  const erasing = await sequence(typed('murs en parpaings').reverse().concat(['']));
  const nothing = await sequence(typed('zzzz'));
  const filter = [await page.evaluate(timeControl, { selector: 'select.filtre-statut', value: 'Acompte' }),
    await page.evaluate(timeControl, { selector: 'select.filtre-statut', value: 'TOUS' })];
  await page.evaluate(timeKeystrokes, ['']);
  const sorting: number[] = [];
  for (const header of [2, 2, 4, 5, 3]) {
    sorting.push(await page.evaluate(timeControl, { selector: `.tableau-liste thead th:nth-child(${header})` }));
  }
  console.log(`— ${label}`);
  line('ouverture du registre (clic → liste dessinée)', opening);
  for (const [name, times] of [
    ['frappe dans la recherche, mots qui restreignent', narrowing],
    ['frappe dans la recherche, texte présent partout (5 003 affichés)', everything],
    ['effacement lettre par lettre', erasing],
    ['frappe sans aucun résultat', nothing],
  ] as const) {
    line(`${name}, meilleure de ${PASSES} passes`, times.best);
    line(`${name}, toutes les passes`, times.all);
  }
  console.log(`   détail (meilleure passe, « fondations » puis « semelles lot 4 ») : ${
    narrowing.best.map((t) => t.toFixed(1)).join(' ')}`);
  line('filtre de statut', filter);
  line('changement de tri (date, date inversée, texte, montant, code)', sorting);
}

const work = temporaryFolder('banc-registres');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const browser = await launchBrowser();
try {
  const bundled = await build({
    stdin: { contents: generator, resolveDir: join(root, 'app', 'src'), loader: 'ts' },
    bundle: true, format: 'esm', target: 'es2020', write: false, logLevel: 'warning',
    alias: { 'bativa-core-wasm': join(wasmFolder, 'bativa_core.mjs') },
  });
  const page = browser.context.pages()[0] ?? await browser.context.newPage();
  await page.setViewportSize({ width: 1366, height: 900 });
  await page.route(`${host.origin}/banc/*`, (route) => {
    const wasm = route.request().url().endsWith('.wasm');
    void route.fulfill({
      body: wasm ? readFileSync(join(wasmFolder, 'bativa_core.wasm')) : Buffer.from(bundled.outputFiles[0]?.text ?? ''),
      contentType: wasm ? 'application/wasm' : 'text/javascript',
    });
  });
  await page.goto(host.url);
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('123456');
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.locator('.tableau-de-bord').waitFor();
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).waitFor({ state: 'detached' });
  const started = Date.now();
  await page.evaluate(async ({ count, address }) => {
    const module = (await import(address)) as { generate: (n: number) => Promise<void> };
    await module.generate(count);
  }, { count: RECORDS, address: '/banc/generateur.js' });
  console.log(`${RECORDS} devis enregistrés par Save record en ${((Date.now() - started) / 1000).toFixed(1)} s`);
  await page.reload();
  await page.locator('.tableau-de-bord').waitFor();
  await measure(page, 'bureau 1366 × 900');
} finally {
  await browser.close();
  await host.stop();
  work.remove();
}
