// What every end-to-end test needs: the host executables, a fresh Chromium (Debian's,
// headless, new empty profile each run), temporary folders, and bativa-web started
// with its own environment.
import { build } from 'esbuild';
import { spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium, type BrowserContext } from 'playwright-core';

declare const BATIVA_ROOT: string;
declare const BATIVA_BUILD: string;

export const root = BATIVA_ROOT;

// The host executables: BATIVA_WEB / BATIVA_WINDOW, else the main native build.
export const bativaWeb = process.env['BATIVA_WEB'] ?? join(BATIVA_BUILD, 'native', 'host', 'bativa-web');
export const bativaWindow = process.env['BATIVA_WINDOW'] ?? join(BATIVA_BUILD, 'native', 'host', 'bativa');
// The benchmark's bare WebKitGTK window.
export const bareWindow = join(BATIVA_BUILD, 'native', 'host', 'bativa_bare_window');
// The Windows build of the headless host, run under Wine in the prefix of its build folder.
export const bativaWebWindows = join(BATIVA_BUILD, 'windows', 'bativa-web.exe');
export const winePrefix = join(BATIVA_BUILD, 'windows', 'wine');

// The command that starts a program: a Windows one (.exe) through Wine.
export function programCommand(executable: string, args: string[] = []): [string, string[]] {
  if (!executable.endsWith('.exe')) return [executable, args];
  return [join(root, 'scripts', 'wine-run.sh'), [winePrefix, executable, ...args]];
}

export const chromiumFlags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// A new temporary folder, removed by the returned cleanup.
export function temporaryFolder(prefix: string): { path: string; remove: () => void } {
  const path = mkdtempSync(join(tmpdir(), `bativa-${prefix}-`));
  return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

// The in-page bridge checks (a function expression taking its parameters).
export function bridgeChecksSource(): string {
  return readFileSync(join(root, 'e2e', 'bridge-checks.js'), 'utf8').replace(/^\s*\/\/.*$/gm, '').trim();
}

export interface BridgeReport {
  hote: boolean;
  adresse: string;
  rendu: boolean;
  titre: string;
  localStorage: boolean | string;
  indexedDB: boolean | string;
  webCrypto: boolean;
  chemin?: string;
  erreurs: Record<string, string | null>;
  allerRetourMs?: { total: number; mediane: number };
  premierScriptMs?: number;
}

export interface WebHost {
  url: string;     // the address printed, token fragment included
  origin: string;  // http://127.0.0.1:PORT
  token: string;
  process: ChildProcess;
  stop: () => Promise<number | null>;
}

// Starts bativa-web (`executable`: another build of it, a Windows one under Wine) on a
// free port with `env` added to the environment; resolves once it has printed its
// address. The Wi-Fi server's address probe stays on loopback.
export async function startWebHost(env: Record<string, string>, executable = bativaWeb): Promise<WebHost> {
  const [command, args] = programCommand(executable);
  const child = spawn(command, args, {
    env: { ...process.env, BATIVA_WIFI_PROBE_TARGETS: '127.0.0.1:9', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let errors = '';
  child.stderr?.on('data', (chunk: Buffer) => { errors += chunk.toString(); });
  const exited = new Promise<number | null>((resolve) => child.once('exit', (code) => resolve(code)));
  const firstLine = await new Promise<string>((resolve, reject) => {
    const lines = createInterface({ input: child.stdout! });
    lines.once('line', (line) => resolve(line));
    child.once('error', reject);
    void exited.then((code) => reject(new Error(`bativa-web s'est arrêté (${code}) : ${errors}`)));
  });
  const match = /^KOLVAR Bativa : (http:\/\/127\.0\.0\.1:(\d+))\/#jeton=([0-9a-f]{64})$/.exec(firstLine);
  if (!match) {
    child.kill('SIGTERM');
    throw new Error(`première ligne inattendue : ${firstLine}`);
  }
  return {
    url: `${match[1]}/#jeton=${match[3]}`,
    origin: match[1] as string,
    token: match[3] as string,
    process: child,
    stop: async () => {
      if (child.exitCode === null) child.kill('SIGTERM');
      return exited;
    },
  };
}

// A headless Chromium with a new empty profile (and `extraFlags`, if any); closing it
// removes the profile.
export async function launchBrowser(
  extraFlags: string[] = [],
): Promise<{ context: BrowserContext; close: () => Promise<void> }> {
  const profile = temporaryFolder('chromium');
  const context = await chromium.launchPersistentContext(profile.path, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [...chromiumFlags, ...extraFlags],
  });
  return {
    context,
    close: async () => {
      await context.close();
      profile.remove();
    },
  };
}

// A benchmark's page served on 127.0.0.1: `entry` (a file of e2e/pages/) bundled with the
// application's code as bench.js, beside the core and the built page's `files` (its
// workers), in the build folder's e2e-bench/{name}.
export async function serveBenchPage(name: string, entry: string, files: string[]): Promise<{
  origin: string;
  close: () => void;
}> {
  const folder = join(BATIVA_BUILD, 'e2e-bench', name);
  mkdirSync(folder, { recursive: true });
  await build({
    entryPoints: [join(root, 'e2e', 'pages', entry)],
    outfile: join(folder, 'bench.js'),
    bundle: true, format: 'esm', target: 'es2020', logLevel: 'warning',
    alias: { 'bativa-core-wasm': join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.mjs') },
  });
  for (const file of ['bativa_core.wasm', ...files]) copyFileSync(join(BATIVA_BUILD, 'app', file), join(folder, file));
  writeFileSync(join(folder, 'index.html'),
    '<!doctype html><meta charset="utf-8"><script type="module" src="./bench.js"></script>');
  const types: Record<string, string> = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer((request, response) => {
    const path = (request.url ?? '/').split('?')[0] ?? '/';
    const file = path === '/' ? 'index.html' : path.slice(1);
    let body: Buffer;
    try {
      if (!/^[\w.-]+$/.test(file)) throw new Error('nom refusé');
      body = readFileSync(join(folder, file));
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`, close: () => server.close() };
}
