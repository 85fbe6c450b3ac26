// Bundles every app/src/**/*.test.ts(x) for node and runs them with node's test
// runner. Readable results go to the terminal, TAP to the file given (for totals).
import { build } from 'esbuild';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, rmSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = process.env.BATIVA_BUILD ?? join(root, 'build');
const out = join(buildDir, 'app-tests');
const tapFile = process.argv[2] ?? join(buildDir, 'test-logs', 'node.tap');

function findTests(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return findTests(path);
    return /\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

const tests = findTests(join(root, 'app', 'src'));
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
mkdirSync(dirname(tapFile), { recursive: true });
await build({
  entryPoints: tests,
  outdir: out,
  outbase: join(root, 'app', 'src'),
  outExtension: { '.js': '.mjs' },
  bundle: true,
  platform: 'node',
  format: 'esm',
  target: 'node20',
  jsx: 'automatic',
  jsxImportSource: 'preact',
  packages: 'external',
  alias: { 'bativa-core-wasm': join(buildDir, 'wasm', 'core', 'wasm', 'bativa_core.mjs') },
  define: { BATIVA_ROOT: JSON.stringify(root), BATIVA_BUILD: JSON.stringify(buildDir) },
  logLevel: 'warning',
});
const compiled = tests.map((t) => join(out, relative(join(root, 'app', 'src'), t)).replace(/\.tsx?$/, '.mjs'));
const run = spawnSync(
  process.execPath,
  ['--test', '--test-reporter=spec', '--test-reporter-destination=stdout',
    '--test-reporter=tap', `--test-reporter-destination=${tapFile}`, ...compiled],
  { stdio: 'inherit', cwd: root },
);
process.exit(run.status ?? 1);
