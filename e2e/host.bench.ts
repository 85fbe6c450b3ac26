// Benchmarks of both hosts: the window's start to the page's first script (median of
// 5 runs under Xvfb, fresh profile each), next to a bare WebKitGTK window started just
// before each run, with the median of each start-up stage; and 200 bridge round trips in
// the window and in Chromium against bativa-web. Prints the figures; asserts nothing
// about time.
import { join } from 'node:path';
import {
  bridgeChecksSource, launchBrowser, startWebHost, temporaryFolder, type BridgeReport,
} from './harness';
import { bridgeHook, runWindow, type WindowRun } from './window-driver';

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? NaN;
}

// Each start-up stage with its time after the launch in every run: the host's trace marks
// (BATIVA_TRACE_START) and the page's own timeline.
function startStages(runs: WindowRun[]): Map<string, number[]> {
  const stages = new Map<string, number[]>();
  const add = (stage: string, ms: number) => stages.set(stage, [...(stages.get(stage) ?? []), Math.round(ms)]);
  for (const run of runs) {
    for (const [, unixMs, stage] of run.stderr.matchAll(/^bativa-demarrage (\S+) \S+ (.*)$/gm)) {
      add(`hôte : ${stage}`, Number(unixMs) - run.startMs);
    }
    const timeline = run.report['chronologie'] as { navigation: number; analyseFinie: number } | undefined;
    if (timeline) add('page : début de la navigation', timeline.navigation - run.startMs);
    add('page : premier script', (run.report.premierScriptMs ?? NaN) - run.startMs);
    if (timeline) add('page : document analysé (app.js exécuté)', timeline.analyseFinie - run.startMs);
  }
  return stages;
}

const work = temporaryFolder('banc');
try {
  const runs = runWindow(work.path, 5, bridgeHook(200), { bare: true, env: { BATIVA_TRACE_START: '1' } });
  const starts = runs.map((r) => (r.report.premierScriptMs ?? NaN) - r.startMs);
  const bare = runs.map((r) => r.bareMs ?? NaN);
  const goal = Math.max(600, 1.5 * median(bare));
  console.log(`fenêtre : lancement → premier script de la page, médiane de 5 : ${median(starts)} ms ` +
    `(${starts.join(', ')} ms ; objectif ≤ ${goal} ms)`);
  console.log(`fenêtre WebKitGTK nue, page statique : lancement → premier script, médiane de 5 : ` +
    `${median(bare)} ms (${bare.join(', ')} ms) ; objectif de la fenêtre : ≤ 600 ms ou ≤ 1,5 × la fenêtre nue`);
  console.log('fenêtre : étapes du démarrage (ms après le lancement, médiane de 5)');
  for (const [stage, times] of startStages(runs)) console.log(`  ${String(median(times)).padStart(5)}  ${stage}`);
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
