// Drives the real window under Xvfb: the window's test hook injects the bridge checks,
// the page saves its report through the bridge, and window-smoke.sh keeps a screenshot
// and the X window tree of the first run.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { bareWindow, bativaWindow, bridgeChecksSource, root, type BridgeReport } from './harness';

// The test hook script: records when the page's first script ran, runs `checks` (the
// source of a function expression (params) => Promise<report>), and saves the report
// through the bridge itself (the round trip under test).
export function windowHook(checks: string, params: Record<string, unknown> = {}): string {
  return `(() => {
  const firstScript = Date.now();
  const checks = ${checks};
  window.addEventListener('DOMContentLoaded', async () => {
    // The page's own timeline, as Unix ms: navigation start, the end of parsing (app.js run).
    const timeline = { navigation: Math.round(performance.timeOrigin), analyseFinie: Date.now() };
    const report = await checks(${JSON.stringify(params)});
    report.premierScriptMs = firstScript;
    report.chronologie = timeline;
    // Let the application finish its start (its loading text gone) before the screenshot.
    const started = performance.now();
    const loading = () => /Chargement/.test(document.getElementById('app')?.innerText ?? '');
    while (loading() && performance.now() - started < 15000) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const bytes = new TextEncoder().encode(JSON.stringify(report));
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    await window.__KOLVAR_HOTE__.invoke('enregistrer_fichier_local', {
      dossierApp: 'KOLVAR Bativa', nomFichier: 'rapport-fenetre.json', contenuBase64: btoa(binary),
      ouvrirApres: false,
    });
  });
})();`;
}

// The hook of the bridge checks, with `calls` round trips measured.
export function bridgeHook(calls: number): string {
  return windowHook(bridgeChecksSource(), {
    fichier: 'essai-pont.txt', contenu: 'Reçu n°5 : 1 500 000 FCFA\n', appels: calls,
  });
}

export interface WindowRun {
  report: BridgeReport & Record<string, unknown>;
  startMs: number;  // when the process was started (Unix ms)
  exit: string;
  stderr: string;
  bareMs?: number;  // the bare window's launch → first script, when it ran
}

export interface WindowRunOptions {
  bare?: boolean;  // start the bare window before each run, under the same display
  env?: Record<string, string>;  // added to the window's environment
  screen?: string;  // Xvfb's screen, "1280x900" unless given
}

// The bare window's launch → first script in the run folder `dir`.
function bareWindowTime(dir: string): number {
  const line = /^premier-script (\d+)$/m.exec(readFileSync(join(dir, 'nue.out'), 'utf8'));
  assert.ok(line, `no first script from the bare window: ${readFileSync(join(dir, 'nue.err'), 'utf8')}`);
  return Number(line[1]) - Number(readFileSync(join(dir, 'nue-start'), 'utf8'));
}

// Runs the window `runs` times under one Xvfb with the test hook `hook` (and, with
// `bare`, the bare window before each run); the work folder keeps the screenshot.
export function runWindow(work: string, runs: number, hook: string, options: WindowRunOptions = {}): WindowRun[] {
  writeFileSync(join(work, 'hook.js'), hook);
  const xvfb = spawnSync('xvfb-run', ['-a', '-s', `-screen 0 ${options.screen ?? '1280x900'}x24`, 'bash',
    join(root, 'e2e', 'window-smoke.sh'), bativaWindow, work, String(runs), options.bare ? bareWindow : ''],
  { encoding: 'utf8', timeout: 60000 * runs, env: { ...process.env, ...options.env } });
  assert.equal(xvfb.status, 0, `xvfb-run : ${xvfb.stderr}`);
  const out: WindowRun[] = [];
  for (let run = 1; run <= runs; run += 1) {
    const dir = join(work, `run${run}`);
    let text: string;
    try {
      text = readFileSync(join(dir, 'profil', 'Documents', 'KOLVAR Bativa', 'rapport-fenetre.json'), 'utf8');
    } catch {
      assert.fail(`no report from the window: ${readFileSync(join(dir, 'bativa.err'), 'utf8')}`);
    }
    out.push({
      report: JSON.parse(text) as BridgeReport & Record<string, unknown>,
      startMs: Number(readFileSync(join(dir, 'start'), 'utf8')),
      exit: readFileSync(join(dir, 'exit'), 'utf8').trim(),
      stderr: readFileSync(join(dir, 'bativa.err'), 'utf8'),
      bareMs: options.bare ? bareWindowTime(dir) : undefined,
    });
  }
  return out;
}
