// Benchmark of the CSV tools in headless Chromium against bativa-web: a file of 5,000
// materials chosen through "Importer CSV" (one Save record per line, journal included),
// then the 5,000 records written through "CSV". Prints the times, the page's JavaScript
// heap before and at its peak during the import, the longest main-thread task while
// importing and how often the info bar showed the progress; asserts nothing about time.
import { join } from 'node:path';
import { launchBrowser, startWebHost, temporaryFolder } from './harness';
import { button, openModule, MATERIALS, setUp } from './page_helpers';

const RECORDS = 5000;
const materials = ['Parpaings de 15', 'Parpaings de 20', 'Ciment 50 kg', 'Fer à béton 12', 'Sable rivière m³'];
const suppliers = ['Socimat', 'Quincaillerie Sotralu', 'Bati Plus; Bacongo', 'Dépôt "Le Bon Prix"'];
const header = 'N° bon matériaux;Date livraison;Code chantier;Matériau livré;Fournisseur;Quantité livrée;'
  + 'Prix unitaire;Montant réglé;Statut livraison;Qualité et casse';
const quoted = (cell: string) => (/[;"\r\n]/.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell);
const lines = Array.from({ length: RECORDS }, (_, i) => [
  `MAT-2026-${String(i).padStart(5, '0')}`, `${String(1 + i % 28).padStart(2, '0')}/11/2026`, `CHA-2026-00${1 + i % 3}`,
  materials[i % materials.length] ?? '', suppliers[i % suppliers.length] ?? '', String(1 + (i * 13) % 400),
  String(500 * (1 + i % 30)), String((i * 7919) % 100000), 'Livré', i % 5 === 0 ? 'Deux sacs percés\nremplacés' : '',
].map(quoted).join(';'));
const file = Buffer.from(`\uFEFF${header}\r\n${lines.join('\r\n')}`);

// In the page: heap samples every 50 ms, the longest task, the info bar's texts, and the
// time from the file's choice to the final message.
function watchImport(): void {
  const memory = () => (performance as unknown as { memory?: { usedJSHeapSize: number } }).memory?.usedJSHeapSize ?? 0;
  const state = {
    start: 0, end: 0, peak: memory(), before: memory(), longest: 0, longestAt: 0, progress: new Set<string>(),
  };
  (window as unknown as { banc: typeof state }).banc = state;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (state.start === 0 || state.end > 0 || entry.duration <= state.longest) continue;
      state.longest = entry.duration;
      state.longestAt = entry.startTime;
    }
  }).observe({ type: 'longtask', buffered: false });
  const sampler = setInterval(() => { state.peak = Math.max(state.peak, memory()); }, 50);
  document.addEventListener('change', () => { state.start = performance.now(); }, true);
  new MutationObserver(() => {
    const info = document.querySelector('.barre-info p')?.textContent ?? '';
    if (info.startsWith('Import CSV en cours')) state.progress.add(info);
    if (!state.end && info.endsWith('importée(s) depuis le fichier CSV.')) {
      state.end = performance.now();
      clearInterval(sampler);
    }
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
}

// In the page: from the click on "CSV" to the saving message (the info bar emptied first,
// so that the same message again is seen).
async function timeExport(): Promise<number> {
  document.querySelector<HTMLButtonElement>('.barre-info button')?.click();
  await new Promise((next) => requestAnimationFrame(next));
  return new Promise((resolve) => {
    const tool = Array.from(document.querySelectorAll<HTMLButtonElement>('.outils-module button'))
      .find((candidate) => candidate.textContent === 'CSV');
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (!(document.querySelector('.barre-info p')?.textContent ?? '').includes('ligne(s) CSV exportée(s).')) return;
      observer.disconnect();
      resolve(performance.now() - start);
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    tool?.click();
  });
}

const work = temporaryFolder('banc-partage');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const browser = await launchBrowser(['--enable-precise-memory-info']);
try {
  const page = browser.context.pages()[0] ?? await browser.context.newPage();
  await page.setViewportSize({ width: 1366, height: 900 });
  await setUp(page, host.url);
  await openModule(page, MATERIALS);
  await page.evaluate(watchImport);
  const chooser = page.waitForEvent('filechooser');
  await button(page, 'Importer CSV').click();
  await (await chooser).setFiles({ name: 'materiaux.csv', mimeType: 'text/csv', buffer: file });
  await page.waitForFunction(() => (window as unknown as { banc: { end: number } }).banc.end > 0, null,
    { timeout: 0, polling: 500 });
  const watched = await page.evaluate(() => {
    const state = (window as unknown as {
      banc: { start: number; end: number; peak: number; before: number; longest: number; longestAt: number;
        progress: Set<string> };
    }).banc;
    return { ms: state.end - state.start, peak: state.peak, before: state.before, longest: state.longest,
      longestAt: state.longestAt - state.start,
      progress: state.progress.size, message: document.querySelector('.barre-info p')?.textContent ?? '' };
  });
  await page.waitForFunction((n) => document.querySelector('.compte-module')?.textContent === `${n} éléments`,
    RECORDS);
  const exports: number[] = [];
  for (let i = 0; i < 3; i++) {
    await page.locator('.barre-info').waitFor();
    exports.push(await page.evaluate(timeExport));
  }
  const mb = (bytes: number) => `${(bytes / 1048576).toFixed(1)} Mo`;
  console.log(`— CSV de ${RECORDS} bons de matériaux (${(file.length / 1024).toFixed(0)} Ko)`);
  console.log(`import : ${(watched.ms / 1000).toFixed(1)} s (${(watched.ms / RECORDS).toFixed(2)} ms par ligne) — « ${
    watched.message} »`);
  console.log(`import : tas JS ${mb(watched.before)} avant, ${mb(watched.peak)} au plus haut ; plus longue tâche ${
    watched.longest.toFixed(0)} ms (à ${(watched.longestAt / 1000).toFixed(1)} s) ; ${
    watched.progress} textes de progression affichés`);
  console.log(`export : ${exports.map((t) => `${t.toFixed(0)} ms`).join(', ')} (trois clics sur « CSV »)`);
} finally {
  await browser.close();
  await host.stop();
  work.remove();
}
