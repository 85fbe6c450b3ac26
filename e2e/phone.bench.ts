// Benchmark of the collaborator page on a phone-class CPU: bativa-web's Wi-Fi server on
// 127.0.0.1 serves the page to Chromium with its CPU slowed 4× through the DevTools
// protocol (set before the navigation), a 390 px viewport and no WebCrypto (a phone on
// plain HTTP). For a few fresh page loads it measures, inside the page, from the
// navigation's start to the join screen's code field taking input (in the document,
// enabled, and the page's thread free again to handle a key), then one sign-in hash as
// the user waits for it: the page's hash Worker started by its first request (cold), and
// one readied as the join screen readies its own, the 600,000 iterations in it, until the
// answer. Chromium slows only the page's thread (its
// protocol refuses the slowdown for a Worker: "only supported for pages"), so the hash
// is also given as 4× its figure without the slowdown, the phone-class estimate held
// against the goal. Prints the medians next to their goals, and the same figures
// without the slowdown as the peer; asserts nothing about time.
import { join } from 'node:path';
import type { BrowserContext } from 'playwright-core';
import { launchBrowser, startWebHost, temporaryFolder } from './harness';
import { openTeam, PHONE, setUp, switchSharingOn, withoutWebCrypto } from './page_helpers';

const ROUNDS = 5;
const SLOWDOWN = 4;
const CODE_FIELD = "Code d'invitation à 6 chiffres *";

interface Load { interactive: number; hash: number; preparedHash: number }

// In the page, from its first script on: the time (since the navigation's start) at
// which the join screen's code field is in the document and enabled, and the page's
// thread has run one task after that, so a key pressed then would be handled.
function watchCodeField(label: string): void {
  const seen: { interactive?: number } = {};
  (window as unknown as { __champCode: typeof seen }).__champCode = seen;
  const ready = (): boolean => Array.from(document.querySelectorAll('label')).some((element) =>
    element.textContent?.includes(label) && element.querySelector('input:not([disabled])') !== null);
  const observer = new MutationObserver(() => {
    if (!ready()) return;
    observer.disconnect();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { seen.interactive = performance.now(); };
    channel.port2.postMessage(null);
  });
  observer.observe(document, { childList: true, subtree: true, attributes: true });
}

// One fresh page load at `rate` (1: no slowdown), then one hash in the page's Worker.
async function load(context: BrowserContext, url: string, rate: number): Promise<Load> {
  const page = await context.newPage();
  try {
    await page.setViewportSize(PHONE);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(url);
    await page.waitForFunction(() =>
      (window as unknown as { __champCode: { interactive?: number } }).__champCode.interactive !== undefined,
    undefined, { timeout: 60000 });
    const interactive = await page.evaluate(() =>
      (window as unknown as { __champCode: { interactive: number } }).__champCode.interactive);
    // The Worker file the page itself starts for a hash (beside its script): cold, then
    // readied as the join screen readies its own, with half a second of typing after.
    const hashes = await page.evaluate(async () => {
      const script = document.querySelector<HTMLScriptElement>('script[type="module"]')?.src ?? location.href;
      const ask = (worker: Worker, request: object) => new Promise<string>((resolve, reject) => {
        worker.onmessage = (event: MessageEvent<{ valeur?: string; erreur?: string }>) => {
          if (event.data.valeur !== undefined) resolve(event.data.valeur);
          else reject(new Error(event.data.erreur ?? 'réponse inattendue du Worker'));
        };
        worker.onerror = () => reject(new Error('le Worker de hachage n’a pas démarré'));
        worker.postMessage(request);
      });
      const hashIn = async (worker: Worker, start: number) => {
        const hash = await ask(worker, { id: 2, secret: '246810', sel_hex: '00112233445566778899aabbccddeeff' });
        if (!/^[0-9a-f]{64}$/.test(hash)) throw new Error(`empreinte inattendue : ${hash}`);
        worker.terminate();
        return performance.now() - start;
      };
      const cold = await hashIn(new Worker(new URL('hash_worker.js', script)), performance.now());
      const readied = new Worker(new URL('hash_worker.js', script));
      await ask(readied, { id: 1, secret: '', sel_hex: '', preparer: true });
      await new Promise((resolve) => setTimeout(resolve, 500));
      return { cold, prepared: await hashIn(readied, performance.now()) };
    });
    await cdp.detach();
    return { interactive, hash: hashes.cold, preparedHash: hashes.prepared };
  } finally {
    await page.close();
  }
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const figure = (values: number[]) => `médiane ${median(values).toFixed(0)} ms (min ${Math.min(...values).toFixed(0)}, `
  + `max ${Math.max(...values).toFixed(0)}, ${values.length} chargements)`;

const work = temporaryFolder('banc-telephone');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const ownerBrowser = await launchBrowser();
const phoneBrowser = await launchBrowser();
try {
  const owner = await ownerBrowser.context.newPage();
  await setUp(owner, host.url);
  await openTeam(owner);
  const urlBase = await switchSharingOn(owner);
  await withoutWebCrypto(phoneBrowser.context);
  await phoneBrowser.context.addInitScript(watchCodeField, CODE_FIELD);

  const url = `${urlBase}/rejoindre-equipe`;
  const measured: Record<number, Load[]> = { [SLOWDOWN]: [], 1: [] };
  // Alternated, so that the machine's load weighs on both alike.
  for (let round = 0; round < ROUNDS; round++) {
    for (const rate of [SLOWDOWN, 1]) measured[rate]?.push(await load(phoneBrowser.context, url, rate));
  }
  const slow = measured[SLOWDOWN] ?? [];
  const fast = measured[1] ?? [];
  console.log(`Page collaborateur servie par le Wi-Fi (127.0.0.1), 390 px, sans WebCrypto, processeur ralenti ${SLOWDOWN}× :`);
  console.log(`  chargement → champ du code prêt à la saisie : ${figure(slow.map((l) => l.interactive))} (objectif ≤ 1 500 ms)`);
  console.log(`  un hachage de connexion (Worker, 1er appel) : ${figure(slow.map((l) => l.hash))}, `
    + 'le Worker non ralenti par Chromium');
  console.log(`  un hachage de connexion, estimé à ${SLOWDOWN}× la mesure sans ralentissement : Worker froid `
    + `${(SLOWDOWN * median(fast.map((l) => l.hash))).toFixed(0)} ms ; Worker préparé à l’ouverture de l’écran `
    + `${(SLOWDOWN * median(fast.map((l) => l.preparedHash))).toFixed(0)} ms (objectif ≤ 2 000 ms)`);
  console.log('Même page sans ralentissement (pair) :');
  console.log(`  chargement → champ du code prêt à la saisie : ${figure(fast.map((l) => l.interactive))}`);
  console.log(`  un hachage de connexion (Worker, 1er appel) : ${figure(fast.map((l) => l.hash))}`);
  console.log(`  un hachage de connexion (Worker préparé à l’ouverture de l’écran) : ${figure(fast.map((l) => l.preparedHash))}`);
} finally {
  await ownerBrowser.close();
  await phoneBrowser.close();
  await host.stop();
  work.remove();
}
