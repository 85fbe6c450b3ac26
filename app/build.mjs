// Bundles the page into build/app/: index.html, app.js (with the core's ES-module
// loader inside), the workers, bativa_core.wasm and bativa_crypto.wasm beside them, and the icons.
import { build } from 'esbuild';
import { cpSync, existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = process.env.BATIVA_BUILD ?? join(root, 'build');
const out = join(buildDir, 'app');
const wasmDir = join(buildDir, 'wasm', 'core', 'wasm');

mkdirSync(out, { recursive: true });
// The page, and beside the build (never embedded) the same page with the end-to-end
// tests' hook, which the tests serve in place of app.js.
for (const [outfile, hooks] of [[join(out, 'app.js'), false], [join(buildDir, 'app-e2e', 'app.js'), true]]) {
  await build({
    entryPoints: [join(root, 'app', 'src', 'main.tsx')],
    outfile,
    bundle: true,
    format: 'esm',
    target: 'es2020',
    minify: true,
    sourcemap: false,
    jsx: 'automatic',
    jsxImportSource: 'preact',
    alias: { 'bativa-core-wasm': join(wasmDir, 'bativa_core.mjs') },
    define: { BATIVA_E2E_HOOKS: String(hooks) },
    logLevel: 'warning',
  });
}
// The Web Workers (classic scripts beside app.js): credential hashing for devices without
// WebCrypto (with the small bativa_crypto.wasm), PDF drawing and the Wi-Fi snapshot (each
// with the core inside).
for (const [entry, name] of [
  ['access/hash_worker.ts', 'hash_worker.js'], ['documents/pdf_worker.ts', 'pdf_worker.js'],
  ['collab/snapshot_worker.ts', 'snapshot_worker.js'],
]) {
  await build({
    entryPoints: [join(root, 'app', 'src', entry)],
    outfile: join(out, name),
    bundle: true,
    format: 'iife',
    target: 'es2020',
    minify: true,
    sourcemap: false,
    alias: { 'bativa-core-wasm': join(wasmDir, 'bativa_core.mjs') },
    define: { 'import.meta.url': 'self.location.href' },
    logLevel: 'warning',
  });
}
cpSync(join(wasmDir, 'bativa_core.wasm'), join(out, 'bativa_core.wasm'));
cpSync(join(wasmDir, 'bativa_crypto.wasm'), join(out, 'bativa_crypto.wasm'));
// The PDF writer's fonts, fetched by the page's core at its first drawing: the Roboto
// faces and DejaVu Sans for the characters they lack.
const fonts = process.env.ROBOTO_FONT_DIR ?? '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF';
for (const face of ['Regular', 'Medium', 'Italic', 'MediumItalic']) {
  cpSync(join(fonts, `Roboto-${face}.ttf`), join(out, `Roboto-${face}.ttf`));
}
cpSync(process.env.FALLBACK_FONT_FILE ?? '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', join(out, 'DejaVuSans.ttf'));
cpSync(join(root, 'app', 'index.html'), join(out, 'index.html'));
const icons = join(root, 'assets', 'icones');
if (existsSync(icons)) cpSync(icons, join(out, 'icones'), { recursive: true });
