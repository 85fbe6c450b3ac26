import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { IDBFactory } from 'fake-indexeddb';
import 'fake-indexeddb/auto';
import { loadCore } from '../core/core';
import type { JournalEntry, StoredRecord, Tombstone } from '../types/store';
import { openStore } from './database';
import type { LocalStore } from './database';
import { latestJournal, verifyJournal } from './journal';
import { getMeta } from './key_value';
import { bulkDelete, saveRecord } from './records';
import { clearSamples, generateSamples } from './samples';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

const NOW = Date.UTC(2026, 10, 28, 8, 30, 0, 125);
const TABLES = ['chantiers_maconnerie', 'devis_encaissements', 'materiaux_chantier', 'equipe_manoeuvres', 'outillage_caisse'];

// A fresh database on a clock that moves one second per reading.
async function freshStore(): Promise<LocalStore> {
  globalThis.indexedDB = new IDBFactory();
  let clock = NOW;
  let serial = 0;
  return openStore({ now: () => (clock += 1000) - 1000, newUuid: () => `00000000-0000-4000-8000-${String(++serial).padStart(12, '0')}` });
}

const all = (store: LocalStore, table: string) => store.db.getAll(table) as Promise<StoredRecord[]>;

test('generating samples writes the fifteen records with their envelope and computed fields, once', async () => {
  const store = await freshStore();
  assert.equal(await generateSamples(store, 'chef'), 15);
  for (const table of TABLES) assert.equal((await all(store, table)).length, 3, table);
  const site = (await store.db.get('chantiers_maconnerie', 'ex-module1-1')) as StoredRecord;
  assert.deepEqual(
    [site.op_uuid, site.version_enregistrement, site.est_exemple, site.est_formation, site.cree_le, site.modifie_le],
    ['op-ex-module1-1', 1, true, false, '2026-11-28T08:30:00.125Z', '2026-11-28T08:30:00.125Z'],
  );
  assert.equal(site['code_chantier'], 'BTV-2026-001');
  assert.equal(site['reste_a_payer'], 1700000);
  const quote = (await store.db.get('devis_encaissements', 'ex-module2-3')) as StoredRecord;
  assert.deepEqual([quote['montant_total'], quote['reste_a_payer']], [2100000, 1200000]);
  const pay = (await store.db.get('equipe_manoeuvres', 'ex-module4-2')) as StoredRecord;
  assert.equal(pay['reste_a_payer'], 10000);

  // Only the sample operation is journalled; no tombstone is touched.
  let journal = await latestJournal(store, 10);
  assert.deepEqual(journal.map((e) => [e.action, e.cible, e.details, e.utilisateur]),
    [['GENERATION_EXEMPLES', 'tous_modules', 'nb=15', 'chef']]);
  assert.equal(await getMeta(store, 'tombstones_sync'), undefined);

  // The second time nothing is written, and the entry says so.
  assert.equal(await generateSamples(store, 'chef'), 0);
  journal = await latestJournal(store, 10);
  assert.equal(journal[0]?.details, 'nb=0');
  assert.equal((await verifyJournal(store)).intacte, true);
});

test('a sample saved as a real record is kept by generation and by clearing', async () => {
  const store = await freshStore();
  await generateSamples(store, 'chef');
  const site = (await store.db.get('chantiers_maconnerie', 'ex-module1-1')) as StoredRecord;
  // A save from the form: a new write id, the sample mark dropped.
  const edited = { ...site, op_uuid: undefined, est_exemple: false, client_nom: 'M. Réel' };
  await saveRecord(store, 'chantiers_maconnerie', edited, 'chef');
  await saveRecord(store, 'chantiers_maconnerie', { code_chantier: 'BTV-2026-010', client_nom: 'Mme Vraie' }, 'chef');
  await bulkDelete(store, 'outillage_caisse', ['ex-module5-2'], 'chef');
  const tombstones = (await getMeta(store, 'tombstones_sync')) as Tombstone[];

  // The deleted sample comes back; the one turned real is skipped.
  assert.equal(await generateSamples(store, 'chef'), 1);
  assert.equal(((await store.db.get('chantiers_maconnerie', 'ex-module1-1')) as StoredRecord)['client_nom'], 'M. Réel');

  assert.equal(await clearSamples(store, 'chef'), 14);
  const sites = await all(store, 'chantiers_maconnerie');
  assert.deepEqual(sites.map((r) => r['client_nom']).sort(), ['M. Réel', 'Mme Vraie']);
  for (const table of TABLES.slice(1)) assert.equal((await all(store, table)).length, 0, table);
  assert.deepEqual(await getMeta(store, 'tombstones_sync'), tombstones, 'clearing leaves no tombstone');

  const journal = await latestJournal(store, 2);
  assert.deepEqual(journal.map((e: JournalEntry) => [e.action, e.details]),
    [['EFFACEMENT_EXEMPLES', 'nb=14'], ['GENERATION_EXEMPLES', 'nb=1']]);
  assert.equal(await clearSamples(store, 'chef'), 0);
  assert.equal((await latestJournal(store, 1))[0]?.details, 'nb=0');
  assert.equal((await verifyJournal(store)).intacte, true);
});
