// Runs the end-to-end tests: bundles every e2e/*.e2e.ts for node and runs them with
// node's test runner (readable results on the terminal, TAP into the file given).
//   node e2e/run.mjs [tap file]       BATIVA_BUILD: the build folder (default build/)
//   node e2e/run.mjs --bench          runs the e2e/*.bench.ts benchmarks instead
// BATIVA_E2E_ONLY=bridge,window keeps only the files whose names contain one of the words.
// The host executables are taken from $BATIVA_BUILD/native/host unless BATIVA_WEB and
// BATIVA_WINDOW name others.
import { build } from 'esbuild';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = resolve(process.env.BATIVA_BUILD ?? join(root, 'build'));
const bench = process.argv[2] === '--bench';
const out = join(buildDir, bench ? 'e2e-bench' : 'e2e');
const tapFile = (!bench && process.argv[2]) || join(buildDir, 'test-logs', 'e2e.tap');

const only = process.env.BATIVA_E2E_ONLY;
const tests = readdirSync(join(root, 'e2e'))
  .filter((name) => (bench ? /\.bench\.ts$/ : /\.e2e\.ts$/).test(name))
  .filter((name) => !only || only.split(',').some((word) => name.includes(word)))
  .map((name) => join(root, 'e2e', name));
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
mkdirSync(dirname(tapFile), { recursive: true });
await build({
  entryPoints: tests,
  outdir: out,
  outExtension: { '.js': '.mjs' },
  bundle: true,
  platform: 'node',
  format: 'esm',
  target: 'node20',
  packages: 'external',
  define: { BATIVA_ROOT: JSON.stringify(root), BATIVA_BUILD: JSON.stringify(buildDir) },
  logLevel: 'warning',
});
const compiled = tests.map((t) => join(out, t.slice(join(root, 'e2e').length + 1).replace(/\.ts$/, '.mjs')));
if (bench) {
  for (const file of compiled) {
    const run = spawnSync(process.execPath, [file], { stdio: 'inherit', cwd: root });
    if (run.status !== 0) process.exit(run.status ?? 1);
  }
  process.exit(0);
}
// One file at a time: each starts its own host and browser, and the machine is small.
const run = spawnSync(
  process.execPath,
  ['--test', '--test-concurrency=1', '--test-reporter=spec', '--test-reporter-destination=stdout',
    '--test-reporter=tap', `--test-reporter-destination=${tapFile}`, ...compiled],
  { stdio: 'inherit', cwd: root },
);
process.exit(run.status ?? 1);
