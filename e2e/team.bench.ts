// Benchmark of the host's Wi-Fi intake cycle in headless Chromium against bativa-web and
// its real Wi-Fi server on 127.0.0.1, with 5,000 records in the registers, the owner on
// the Équipe screen: a cycle with nothing new (a pull only), a cycle with no pulled change
// after a new invitation (snapshot build and push), and one with 50 changes sent by a
// signed-in collaborator. For each: the main thread's busy time over the cycle (Chromium's
// own task time, less the same span of an idle page), and the longest frame meanwhile.
// Prints medians and worst cases; asserts nothing about time.
import { pbkdf2Sync, randomBytes, randomUUID } from 'node:crypto';
import { join } from 'node:path';
import type { CDPSession, Page } from 'playwright-core';
import { launchBrowser, startWebHost, temporaryFolder } from './harness';

const RECORDS = 5000;
const CHANGES = 50;
const CYCLES = 7;
const DATABASE = 'kolvar_com_kolvar_bativa';
const TABLES = ['chantiers_maconnerie', 'devis_encaissements', 'materiaux_chantier', 'equipe_manoeuvres', 'outillage_caisse'];

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const line = (name: string, values: number[]) => console.log(`${name} : médiane ${median(values).toFixed(1)} ms, pire ${
  Math.max(...values).toFixed(1)} ms (${values.length} mesures)`);

// In the page: `count` records spread over the five registers, written as the store keeps them.
function fillRegisters([database, tables, count]: [string, string[], number]): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(database, 1);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(tables, 'readwrite');
      for (let i = 0; i < count; i++) {
        const table = tables[i % tables.length] as string;
        tx.objectStore(table).put({
          id: `banc-${i}`, op_uuid: `op-banc-${i}`, cree_le: '2026-11-05T09:14:03.512Z', modifie_le: '2026-11-05T09:14:03.512Z',
          version_enregistrement: 1, est_exemple: false, est_formation: false,
          nom_chantier: `Chantier ${i}`, client_nom: ['M. Okemba', 'Mme Nkounkou', 'M. Mabiala'][i % 3],
          designation: `Murs en parpaings de 15 lot ${i % 97}`, quantite: 1 + (i * 13) % 200, prix_unitaire: 2500 * (1 + i % 40),
          montant_total: 2500 * (1 + i % 40) * (1 + (i * 13) % 200), statut: ['Soldé', 'Acompte', 'En attente'][i % 3],
          date_piece: `${String(1 + i % 28).padStart(2, '0')}/0${1 + i % 9}/2026`, observations: 'Métrés vérifiés sur place',
        });
      }
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  });
}

// In the page: frame times from requestAnimationFrame, kept in `window.framesBanc`.
function watchFrames(): void {
  const scope = window as unknown as { framesBanc: number[] };
  scope.framesBanc = [];
  let last = performance.now();
  const frame = (now: number) => {
    scope.framesBanc.push(now - last);
    last = now;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

const taskSeconds = async (cdp: CDPSession) =>
  (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration')?.value ?? 0;

interface CycleFigures { mainThreadMs: number; spanMs: number; longestFrameMs: number }

const isCommand = (body: string | null, command: string) => (body ?? '').includes(`"command":"${command}"`);

// Runs `trigger` and measures what follows: up to the answer to the snapshot's push, or,
// when there is nothing to push, from the next pull to the one after it.
async function nextCycle(
  page: Page, cdp: CDPSession, trigger: () => Promise<unknown>, end: 'publication' | 'tirage suivant',
): Promise<CycleFigures> {
  const waitForPull = () =>
    page.waitForRequest((request) => isCommand(request.postData(), 'tirer_mutations_wifi'), { timeout: 10000 });
  const pushed = end === 'publication'
    ? page.waitForResponse((response) => isCommand(response.request().postData(), 'maj_snapshot_wifi'), { timeout: 30000 })
    : null;
  if (!pushed) await waitForPull();
  const startTask = await taskSeconds(cdp);
  const startTime = Date.now();
  await page.evaluate(() => { (window as unknown as { framesBanc: number[] }).framesBanc = []; });
  await trigger();
  await (pushed ?? waitForPull());
  const mainThreadMs = (await taskSeconds(cdp) - startTask) * 1000;
  const spanMs = Date.now() - startTime;
  const frames = await page.evaluate(() => (window as unknown as { framesBanc: number[] }).framesBanc);
  return { mainThreadMs, spanMs, longestFrameMs: Math.max(0, ...frames) };
}

// The idle page's main-thread time over `spanMs` (frames and timers), to subtract.
async function idleTaskMs(cdp: CDPSession, spanMs: number): Promise<number> {
  const start = await taskSeconds(cdp);
  await new Promise((resolve) => setTimeout(resolve, spanMs));
  return (await taskSeconds(cdp) - start) * 1000;
}

async function api(urlBase: string, path: string, body: unknown, token?: string): Promise<Record<string, unknown>> {
  const response = await fetch(`${urlBase}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  return await response.json() as Record<string, unknown>;
}

const hash = (secret: string, sel: string) => pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600000, 32, 'sha256').toString('hex');

function report(label: string, figures: CycleFigures[], idlePerMs: number): void {
  console.log(`— ${label}`);
  line('temps du fil principal (moins la page au repos)', figures.map((f) => Math.max(0, f.mainThreadMs - idlePerMs * f.spanMs)));
  line('temps du fil principal (brut)', figures.map((f) => f.mainThreadMs));
  line('durée mesurée (jusqu\'à la réponse à la publication, ou d\'un tirage au suivant)', figures.map((f) => f.spanMs));
  line('image la plus longue pendant le cycle', figures.map((f) => f.longestFrameMs));
}

const work = temporaryFolder('banc-equipe');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const browser = await launchBrowser();
try {
  const page = browser.context.pages()[0] ?? await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(host.url);
  await page.getByLabel('Identifiant du Propriétaire *').fill('Chef');
  await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('123456');
  await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
  await page.locator('.tableau-de-bord').waitFor();
  await page.evaluate(fillRegisters, [DATABASE, TABLES, RECORDS] as [string, string[], number]);
  await page.reload();
  await page.locator('.tableau-de-bord').waitFor();

  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.evaluate(watchFrames);
  await page.locator('.barre-laterale').getByRole('button', { name: 'Équipe', exact: true }).click();
  await page.waitForTimeout(500);
  const idleSpan = 2000;
  const idlePerMs = (await idleTaskMs(cdp, idleSpan)) / idleSpan;
  await page.getByRole('button', { name: 'Activer le partage Wi-Fi local', exact: true }).click();
  const badge = page.locator('.ligne-partage .badge-statut', { hasText: 'Actif · ' });
  await badge.waitFor();
  const urlBase = ((await badge.textContent()) ?? '').replace('Actif · ', '').trim();
  const card = page.locator('form', { hasText: 'Créer un collaborateur' });
  await card.getByLabel('Nom complet *').fill('Paul Ngoma');
  await card.getByLabel('Identifiant *').fill('paul');
  await card.getByLabel('Mot de passe *').fill('chantier1');
  await card.getByLabel('PIN (6 chiffres) *').fill('246810');
  await page.getByRole('button', { name: 'Créer collaborateur & invitation 15 min', exact: true }).click();
  await page.locator('.code-invitation').waitFor();
  const code = ((await page.locator('.code-invitation').textContent()) ?? '').trim();
  // The invitation reaches the server with the next push.
  let joined = await api(urlBase, '/api/wifi/rejoindre', { code });
  while (joined['ok'] !== true) {
    await page.waitForTimeout(200);
    joined = await api(urlBase, '/api/wifi/rejoindre', { code });
  }
  const sel = String(joined['sel_hex']);
  const newSel = randomBytes(16).toString('hex');
  const login = await api(urlBase, '/api/wifi/login', {
    identifiant: 'paul', pin_hash_hex: hash('246810', sel), mot_de_passe_hash_hex: hash('chantier1', sel),
    code_invite: code, nouveau_sel_hex: newSel, nouveau_pin_hash_hex: hash('135790', newSel),
    nouveau_mdp_hash_hex: hash('personnel1', newSel), device_label: 'Banc',
  });
  if (typeof login['token'] !== 'string') throw new Error(`connexion refusée : ${JSON.stringify(login)}`);
  const token = login['token'];
  await page.waitForTimeout(3000);

  const nothing = async () => undefined;
  const quiet: CycleFigures[] = [];
  for (let i = 0; i < CYCLES; i++) quiet.push(await nextCycle(page, cdp, nothing, 'tirage suivant'));
  // A new invitation is a local change without any pulled one: the next cycle builds
  // and pushes the snapshot.
  const invite = page.locator('.tableau-comptes tr', { hasText: 'paul' }).getByRole('button', { name: 'Inviter (15 min)' });
  const pushed: CycleFigures[] = [];
  for (let i = 0; i < CYCLES; i++) pushed.push(await nextCycle(page, cdp, () => invite.click(), 'publication'));
  const busy: CycleFigures[] = [];
  for (let round = 0; round < CYCLES; round++) {
    // The changes go in right after a cycle's pull, so the next pull takes all 50.
    await page.waitForRequest((request) => isCommand(request.postData(), 'tirer_mutations_wifi'));
    await page.waitForTimeout(200);
    busy.push(await nextCycle(page, cdp, () => Promise.all(Array.from({ length: CHANGES }, (_, i) => api(urlBase, '/api/wifi/mutate', {
      type: 'upsert', table: TABLES[i % TABLES.length], op_uuid: randomUUID(),
      record: { id: `banc-${(round * CHANGES + i) * 7}`, designation: `Modifié au tour ${round}` },
    }, token))), 'publication'));
  }
  console.log(`${RECORDS} fiches dans les registres, un cycle toutes les 2 s, instantané construit dans un Web Worker`);
  report('cycle sans rien de nouveau (tirage seul, jusqu\'au tirage suivant)', quiet, idlePerMs);
  report('cycle sans modification tirée, après une invitation (construction et publication de l\'instantané)', pushed, idlePerMs);
  report(`cycle avec ${CHANGES} modifications tirées`, busy, idlePerMs);
} finally {
  await browser.close();
  await host.stop();
  work.remove();
}
