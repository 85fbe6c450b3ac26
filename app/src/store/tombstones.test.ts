import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Tombstone } from '../types/store';
import { latestJournal, verifyJournal } from './journal';
import { putMeta } from './key_value';
import { readTable, saveRecord } from './records';
import { applyTombstones, mergeTombstones, readTombstones } from './tombstones';
import { freshStore, loadTestCore, T0_ISO } from './store_fixture';

await loadTestCore();

const tomb = (table: string, id: string, by = 'poste-2', at = T0_ISO): Tombstone =>
  ({ table, id, deleted_at: at, deleted_by: by });

test('merging sets received tombstones in order: known keys in place with the new value, new keys last', async () => {
  const store = await freshStore();
  assert.deepEqual(await readTombstones(store), []);
  await putMeta(store, 'tombstones_sync', [tomb('t', '1', 'a'), tomb('t', '2', 'a')]);
  const merged = await mergeTombstones(store, [tomb('t', '3', 'b'), tomb('t', '1', 'b')]);
  assert.deepEqual(merged, [tomb('t', '1', 'b'), tomb('t', '2', 'a'), tomb('t', '3', 'b')]);
  assert.deepEqual(await readTombstones(store), merged);

  await putMeta(store, 'tombstones_sync', 'pas une liste');
  assert.deepEqual(await mergeTombstones(store, [tomb('t', '9')]), [tomb('t', '9')]);
});

test('applying tombstones deletes the existing records they name and journals the count', async () => {
  const store = await freshStore();
  for (const id of ['a', 'b']) await saveRecord(store, 'devis_encaissements', { id }, 'alice');
  await saveRecord(store, 'outillage_caisse', { id: 'o' }, 'alice', 'formation');
  const incoming = [
    tomb('devis_encaissements', 'a'), tomb('outillage_caisse', 'o'), tomb('devis_encaissements', 'a', 'autre'),
    tomb('devis_encaissements', 'absent'), tomb('inconnue', 'b'), tomb('devis_encaissements', ''),
  ];
  assert.equal(await applyTombstones(store, incoming, 'alice'), 2);
  assert.deepEqual((await readTable(store, 'devis_encaissements')).map((r) => r.id), ['b']);
  assert.deepEqual(await readTable(store, 'outillage_caisse'), []);
  assert.deepEqual((await readTombstones(store)).map((t) => `${t.table}|${t.id}|${t.deleted_by}`), [
    'devis_encaissements|a|autre', 'outillage_caisse|o|poste-2', 'devis_encaissements|absent|poste-2',
    'inconnue|b|poste-2', 'devis_encaissements||poste-2',
  ]);
  const [last] = await latestJournal(store, 1);
  assert.deepEqual([last?.utilisateur, last?.action, last?.cible, last?.details],
    ['alice', 'SYNC_TOMBSTONES', 'sync_locale', 'nb=2']);
  assert.equal((await verifyJournal(store)).intacte, true);
});

test('tombstones naming missing records or unknown tables delete nothing, journal nothing and are still kept', async () => {
  const store = await freshStore();
  await saveRecord(store, 'devis_encaissements', { id: 'a' }, 'alice');
  const incoming = [tomb('devis_encaissements', 'x'), tomb('journal', 'a'), tomb('comptes', 'a')];
  assert.equal(await applyTombstones(store, incoming, 'alice'), 0);
  assert.equal((await readTable(store, 'devis_encaissements')).length, 1);
  assert.deepEqual((await latestJournal(store, 5)).map((e) => e.action), ['CREATION']);
  assert.deepEqual((await readTombstones(store)).map((t) => t.table), ['devis_encaissements', 'journal', 'comptes']);

  assert.equal(await applyTombstones(store, [], 'alice'), 0);
  assert.equal((await readTombstones(store)).length, 3);
});
