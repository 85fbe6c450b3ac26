// Export and restore of an encrypted backup of 5,000 records (1,000 per register) in
// headless Chromium, with the application's own code on a page served from 127.0.0.1:
// total time, the share of the key derivation (PBKDF2, 600,000 iterations) and the
// page's JavaScript memory at its peak (read every 20 ms through the DevTools protocol).
import type { Page } from 'playwright-core';
import { launchBrowser, serveBenchPage } from './harness';

const served = await serveBenchPage('backup-page', 'backup_bench_page.ts', []);
const browser = await launchBrowser();

// Runs `work` while sampling the page's used JavaScript heap; resolves with its result
// and the peak in MB.
async function withPeakMemory<T>(page: Page, work: () => Promise<T>): Promise<{ result: T; peakMb: number }> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  let peak = 0;
  let sampling = true;
  const sample = async () => {
    while (sampling) {
      const { metrics } = await cdp.send('Performance.getMetrics');
      const used = metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? 0;
      peak = Math.max(peak, used);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };
  const sampler = sample();
  try {
    const result = await work();
    return { result, peakMb: peak / 1048576 };
  } finally {
    sampling = false;
    await sampler;
    await cdp.detach();
  }
}

try {
  const page = await browser.context.newPage();
  await page.goto(`${served.origin}/`);
  await page.waitForFunction(() => 'runExport' in window);
  const exported = await withPeakMemory(page, () => page.evaluate(() =>
    (window as unknown as { runExport: (n: number) => Promise<{ total: number; derivation: number; records: number;
      fileBytes: number }> }).runExport(1000)));
  const restored = await withPeakMemory(page, () => page.evaluate(() =>
    (window as unknown as { runRestore: () => Promise<{ total: number; derivation: number; message: string }> })
      .runRestore()));
  const line = (name: string, t: { total: number; derivation: number }, peakMb: number) =>
    console.log(`  ${name.padEnd(12)} total ${t.total.toFixed(0)} ms, dérivation de la clé ${t.derivation.toFixed(0)} ms `
      + `(${((100 * t.derivation) / t.total).toFixed(0)} %), mémoire JS de la page au pic ${peakMb.toFixed(0)} Mo`);
  console.log(`Sauvegarde chiffrée de ${exported.result.records} fiches `
    + `(fichier de ${(exported.result.fileBytes / 1048576).toFixed(1)} Mo) :`);
  line('export', exported.result, exported.peakMb);
  line('restauration', restored.result, restored.peakMb);
  console.log(`  ${restored.result.message}`);
} finally {
  await browser.close();
  served.close();
}
