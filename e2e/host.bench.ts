// Benchmarks of both hosts: the window's start to the page's first script (median of
// 5 runs under Xvfb, fresh profile each), and 200 bridge round trips in the window and
// in Chromium against bativa-web. Prints the figures; asserts nothing about time.
import { join } from 'node:path';
import {
  bridgeChecksSource, launchBrowser, startWebHost, temporaryFolder, type BridgeReport,
} from './harness';
import { bridgeHook, runWindow } from './window-driver';

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? NaN;
}

const work = temporaryFolder('banc');
try {
  const runs = runWindow(work.path, 5, bridgeHook(200));
  const starts = runs.map((r) => (r.report.premierScriptMs ?? NaN) - r.startMs);
  console.log(`fenêtre : lancement → premier script de la page, médiane de 5 : ${median(starts)} ms ` +
    `(${starts.join(', ')} ms ; objectif ≤ 600 ms)`);
  const trips = runs.map((r) => r.report.allerRetourMs?.total ?? NaN);
  console.log(`fenêtre : 200 allers-retours du pont, médiane de 5 : ${median(trips).toFixed(1)} ms ` +
    `(${(median(trips) / 200).toFixed(2)} ms par appel)`);

  const host = await startWebHost({
    USERPROFILE: join(work.path, 'web'), LOCALAPPDATA: join(work.path, 'web-local'),
  });
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(host.url);
    const report = await page.evaluate(
      `(${bridgeChecksSource()})(${JSON.stringify({ fichier: 'banc.txt', contenu: 'banc', appels: 200 })})`,
    ) as BridgeReport;
    const total = report.allerRetourMs?.total ?? NaN;
    console.log(`bativa-web + Chromium : 200 allers-retours du pont en ${total.toFixed(1)} ms ` +
      `(${(total / 200).toFixed(2)} ms par appel)`);
  } finally {
    await browser.close();
    await host.stop();
  }
} finally {
  work.remove();
}
