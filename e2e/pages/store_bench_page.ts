// The page of the store benchmark: the real core, store and hashing code of the
// application, run in Chromium on a page served from 127.0.0.1.
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { loadCore } from '../../app/src/core/core';
import { HashWorker, webCryptoHash } from '../../app/src/access/credential_hash';
import { openStore } from '../../app/src/store/database';
import { saveRecord } from '../../app/src/store/records';

const SALT = '00112233445566778899aabbccddeeff';
const TABLE = 'chantiers_maconnerie';

function site(i: number): Record<string, string | number> {
  return {
    code_chantier: `CHA-2026-${String(i).padStart(5, '0')}`, client_nom: `Client ${i}`, telephone: '06 612 34 56',
    type_ouvrage: 'Maison parpaings', quartier: 'Kintélé, Brazzaville', date_debut: '05/11/2026',
    date_fin_prevue: '28/02/2027', surface_m2: 135, montant_attendu: 3800000, montant_verse: 2100000,
    reste_a_payer: 1700000, statut: 'En cours', observations: 'Fondations terminées.',
  };
}

function summary(times: number[]): { median: number; p95: number } {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] as number;
  return { median: at(0.5), p95: at(0.95) };
}

async function run(): Promise<Record<string, unknown>> {
  await loadCore();
  const webcryptoStart = performance.now();
  const viaWebCrypto = await webCryptoHash(crypto.subtle, '123456', SALT);
  const webcrypto = performance.now() - webcryptoStart;
  const worker = new HashWorker(() => new Worker(new URL('./hash_worker.js', location.href)));
  const workerStart = performance.now();
  const viaWorker = await worker.hash('123456', SALT);
  const wasmWorker = performance.now() - workerStart;
  // The same Worker again: the module loaded and its code optimised.
  const warmStart = performance.now();
  await worker.hash('654321', SALT);
  const wasmWorkerWarm = performance.now() - warmStart;
  // A new Worker readied as a sign-in form opens, then the user's first hash after half a
  // second of typing.
  const prepared = new HashWorker(() => new Worker(new URL('./hash_worker.js', location.href)));
  await prepared.prepare();
  await new Promise((resolve) => setTimeout(resolve, 500));
  const preparedStart = performance.now();
  await prepared.hash('123456', SALT);
  const wasmWorkerPrepared = performance.now() - preparedStart;
  const salt = Uint8Array.from(SALT.match(/../g) ?? [], (pair) => parseInt(pair, 16));
  const nobleStart = performance.now();
  pbkdf2(sha256, '123456', salt, { c: 600000, dkLen: 32 });
  const noble = performance.now() - nobleStart;

  const store = await openStore();
  await new Promise<void>((resolve, reject) => {
    const tx = store.db.transaction(TABLE, 'readwrite');
    for (let i = 0; i < 10000; i++) {
      void tx.store.put({ ...site(i), id: `fill-${i}`, op_uuid: `op-${i}`, version_enregistrement: 1,
        cree_le: '2026-11-05T08:00:00.000Z', modifie_le: '2026-11-05T08:00:00.000Z', est_exemple: false, est_formation: false });
    }
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  const saves: number[] = [];
  const edits: number[] = [];
  const puts: number[] = [];
  for (let i = 0; i < 200; i++) {
    const saveStart = performance.now();
    await saveRecord(store, TABLE, site(20000 + i), 'bench');
    saves.push(performance.now() - saveStart);
    const editStart = performance.now();
    await saveRecord(store, TABLE, { ...site(i), id: `fill-${i}`, statut: 'Terminé' }, 'bench');
    edits.push(performance.now() - editStart);
    const putStart = performance.now();
    await store.db.put(TABLE, { ...site(30000 + i), id: `raw-${i}`, op_uuid: `raw-op-${i}`, version_enregistrement: 1,
      cree_le: '2026-11-05T08:00:00.000Z', modifie_le: '2026-11-05T08:00:00.000Z', est_exemple: false, est_formation: false });
    puts.push(performance.now() - putStart);
  }
  // A full tombstone list (2000, none naming the record): each modification reads it
  // and hands it to the core.
  await store.db.put('meta', { cle: 'tombstones_sync', valeur: Array.from({ length: 2000 }, (_, k) => ({
    table: 'devis_encaissements', id: `supprime-${k}`, deleted_at: '2026-11-05T08:00:00.000Z', deleted_by: 'bench' })) });
  const editsWithTombstones: number[] = [];
  for (let i = 0; i < 50; i++) {
    const editStart = performance.now();
    await saveRecord(store, TABLE, { ...site(i), id: `fill-${1000 + i}`, statut: 'Terminé' }, 'bench');
    editsWithTombstones.push(performance.now() - editStart);
  }
  return {
    webcrypto, wasmWorker, wasmWorkerWarm, wasmWorkerPrepared, noble, sameDigest: viaWebCrypto === viaWorker, save: summary(saves),
    edit: summary(edits), editWithTombstones: summary(editsWithTombstones), rawPut: summary(puts),
  };
}

(window as unknown as { runStoreBench: typeof run }).runStoreBench = run;
