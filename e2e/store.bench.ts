// Credential hashing and saving, side by side in one run:
// - PBKDF2-HMAC-SHA-256, 600,000 iterations: the core natively and OpenSSL (Google
//   Benchmark), the core in wasm under node, the npm @noble/hashes (a benchmark peer
//   only), and in headless Chromium on a page served from 127.0.0.1: WebCrypto, the
//   hash Worker's own crypto module (first call: Worker start and module load included)
//   and @noble/hashes in the same browser; the sizes of both wasm modules;
// - Save record with its journal entry into a table of 10,000 records, a creation and a
//   modification, next to a raw IndexedDB put of the same record (median and p95 of 200);
//   then a modification with a full list of 2000 tombstones stored.
import { spawnSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { launchBrowser, serveBenchPage } from './harness';

const build_ = BATIVA_BUILD;
const served = await serveBenchPage('store-page', 'store_bench_page.ts', ['hash_worker.js', 'bativa_crypto.wasm']);
const origin = served.origin;

const ms = (x: number) => `${x.toFixed(0)} ms`;
const results: Record<string, number> = {};

const native = spawnSync(join(build_, 'native', 'core', 'bench', 'core_crypto_bench'), ['--benchmark_format=json'], { encoding: 'utf8' });
if (native.status === 0) {
  for (const b of JSON.parse(native.stdout).benchmarks as { name: string; real_time: number }[]) {
    results[b.name.split('/')[0] === 'CorePbkdf2' ? 'natif (noyau)' : 'natif (OpenSSL)'] = b.real_time;
  }
}

const { default: createBativaCore } = await import(join(build_, 'wasm', 'core', 'wasm', 'bativa_core.mjs'));
const core = await createBativaCore({ wasmBinary: readFileSync(join(build_, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });
const wasmStart = performance.now();
let state = JSON.parse(core.call('hash_identifiant_debut', JSON.stringify({ secret: '123456', sel_hex: '00112233445566778899aabbccddeeff' }))).valeur;
for (;;) {
  const step = JSON.parse(core.call('hash_identifiant_etape', JSON.stringify({ etat: state, iterations: 4096 }))).valeur;
  if (step.termine) break;
  state = step.etat;
}
results['wasm sous node (1er appel)'] = performance.now() - wasmStart;
const nobleStart = performance.now();
pbkdf2(sha256, '123456', Buffer.from('00112233445566778899aabbccddeeff', 'hex'), { c: 600000, dkLen: 32 });
results['@noble/hashes sous node'] = performance.now() - nobleStart;

const browser = await launchBrowser();
try {
  const page = await browser.context.newPage();
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => 'runStoreBench' in window);
  const inPage = await page.evaluate(() => (window as unknown as { runStoreBench: () => Promise<{
    webcrypto: number; wasmWorker: number; wasmWorkerWarm: number; wasmWorkerPrepared: number; noble: number;
    sameDigest: boolean;
    save: { median: number; p95: number }; edit: { median: number; p95: number };
    editWithTombstones: { median: number; p95: number };
    rawPut: { median: number; p95: number };
  }> }).runStoreBench());
  results['WebCrypto (Chromium)'] = inPage.webcrypto;
  results['wasm dans un Worker (Chromium, 1er appel)'] = inPage.wasmWorker;
  results['wasm dans un Worker (Chromium, appel suivant)'] = inPage.wasmWorkerWarm;
  results['wasm dans un Worker préparé à l’ouverture (1er hachage)'] = inPage.wasmWorkerPrepared;
  results['@noble/hashes (Chromium)'] = inPage.noble;
  console.log('PBKDF2-HMAC-SHA-256, 600 000 itérations, un hachage :');
  for (const [name, value] of Object.entries(results)) console.log(`  ${name.padEnd(56)} ${ms(value)}`);
  const nativeCore = results['natif (noyau)'];
  const openssl = results['natif (OpenSSL)'];
  const worker = inPage.wasmWorker;
  const prepared = inPage.wasmWorkerPrepared;
  if (nativeCore) {
    console.log(`  wasm (Worker, 1er appel) / noyau natif : ${(worker / nativeCore).toFixed(2)} ; `
      + `Worker préparé : ${(prepared / nativeCore).toFixed(2)} (objectif ≤ 1,3)`);
  }
  console.log(`  @noble/hashes (Chromium) / wasm (Worker, 1er appel) : ${(inPage.noble / worker).toFixed(2)} ; `
    + `Worker préparé : ${(inPage.noble / prepared).toFixed(2)} (objectif ≥ 1,5)`);
  const size = (file: string) => `${(statSync(join(build_, 'app', file)).size / 1024).toFixed(1)} Kio`;
  console.log(`  module du Worker bativa_crypto.wasm : ${size('bativa_crypto.wasm')} (objectif < 50 Kio)`);
  console.log(`  module principal bativa_core.wasm : ${size('bativa_core.wasm')}`);
  if (openssl) console.log(`  WebCrypto / OpenSSL : ${(inPage.webcrypto / openssl).toFixed(2)} (objectif ≤ 1,2)`);
  console.log(`  même empreinte WebCrypto et wasm : ${inPage.sameDigest ? 'oui' : 'NON'}`);
  console.log('Enregistrement avec entrée de journal, table de 10 000 fiches (200 mesures) :');
  console.log(`  création : médiane ${inPage.save.median.toFixed(2)} ms, p95 ${inPage.save.p95.toFixed(2)} ms`);
  console.log(`  modification : médiane ${inPage.edit.median.toFixed(2)} ms, p95 ${inPage.edit.p95.toFixed(2)} ms`);
  console.log(`  put IndexedDB brut : médiane ${inPage.rawPut.median.toFixed(2)} ms, p95 ${inPage.rawPut.p95.toFixed(2)} ms`);
  console.log(`  rapport des médianes, création : ${(inPage.save.median / inPage.rawPut.median).toFixed(2)} (objectif ≤ 2)`);
  console.log(`  rapport des médianes, modification : ${(inPage.edit.median / inPage.rawPut.median).toFixed(2)} (objectif ≤ 2)`);
  console.log(`  modification avec 2000 tombstones stockés (50 mesures) : médiane ${inPage.editWithTombstones.median.toFixed(2)} ms, `
    + `p95 ${inPage.editWithTombstones.p95.toFixed(2)} ms`);
} finally {
  await browser.close();
  served.close();
}
