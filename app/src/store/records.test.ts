import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { JournalEntry, StoredRecord, Tombstone } from '../types/store';
import { openStore } from './database';
import { appendJournal, latestJournal, verifyJournal } from './journal';
import { getMeta, putMeta } from './key_value';
import { bulkDelete, readTable, saveRecord } from './records';
import { readTombstones } from './tombstones';
import { freshStore, loadTestCore, T0, T0_ISO } from './store_fixture';
import type { TestStore } from './store_fixture';

await loadTestCore();

const DEVIS = 'devis_encaissements';
const journalOf = async (store: TestStore) =>
  (await latestJournal(store, 100)).reverse().map((e) => [e.utilisateur, e.action, e.cible, e.details]);
const tombstoneKeys = async (store: TestStore) =>
  (await readTombstones(store)).map((t) => `${t.table}|${t.id}|${t.deleted_at}|${t.deleted_by}`);

test('a first save stores version 1; saving its values again stores version 2 with cree_le kept', async () => {
  const store = await freshStore();
  const incoming = { designation: 'Ciment', montant_total: 150000, version_enregistrement: 7 };
  const first = await saveRecord(store, DEVIS, incoming, 'alice');
  assert.deepEqual(first, {
    designation: 'Ciment', montant_total: 150000, version_enregistrement: 1, id: 'id-0001', op_uuid: 'id-0002',
    cree_le: T0_ISO, modifie_le: T0_ISO, est_formation: false,
  });
  assert.deepEqual(await store.db.get(DEVIS, 'id-0001'), first);

  store.clockMs = T0 + 60000;
  const { op_uuid: _, ...values } = first;
  const second = await saveRecord(store, DEVIS, { ...values, designation: 'Sable' }, 'bob');
  assert.deepEqual(
    [second.id, second.op_uuid, second.version_enregistrement, second.cree_le, second.modifie_le, second['designation']],
    ['id-0001', 'id-0005', 2, T0_ISO, '2026-11-05T09:15:03.512Z', 'Sable'],
  );
  assert.deepEqual(await journalOf(store), [
    ['alice', 'CREATION', 'devis_encaissements:id-0001', 'version=1'],
    ['bob', 'MODIFICATION', 'devis_encaissements:id-0001', 'version=2'],
  ]);
});

test('a save repeating the stored op_uuid returns the stored record and writes nothing', async () => {
  const store = await freshStore();
  const stored = await saveRecord(store, DEVIS, { id: 'a', op_uuid: 'op-1', designation: 'Ciment' }, 'alice');
  store.clockMs = T0 + 1000;
  const again = await saveRecord(store, DEVIS, { id: 'a', op_uuid: 'op-1', designation: 'Autre', quantite: 4 }, 'alice');
  assert.deepEqual(again, stored);
  assert.deepEqual(await readTable(store, DEVIS), [stored]);
  assert.equal((await latestJournal(store, 10)).length, 1);
});

test('an edit sending some fields keeps the other stored fields', async () => {
  const store = await freshStore();
  await saveRecord(store, DEVIS, { id: 'a', designation: 'Ciment', quantite: 3, statut: 'Payé' }, 'alice');
  const edited = await saveRecord(store, DEVIS, { id: 'a', quantite: 5 }, 'alice');
  assert.deepEqual([edited['designation'], edited['quantite'], edited['statut']], ['Ciment', 5, 'Payé']);
});

test('a training save marks the record and leaves journal and tombstones alone; a normal save clears the mark', async () => {
  const store = await freshStore();
  await bulkDelete(store, DEVIS, ['a'], 'alice');
  const before = await tombstoneKeys(store);
  const training = await saveRecord(store, DEVIS, { id: 'a', designation: 'Essai' }, 'alice', 'formation');
  assert.deepEqual([training.est_formation, training.version_enregistrement], [true, 1]);
  assert.deepEqual(await tombstoneKeys(store), before, 'the tombstone stays');
  assert.deepEqual(await journalOf(store), [['alice', 'SUPPRESSION_GROUPEE', DEVIS, 'nb=1']]);

  const real = await saveRecord(store, DEVIS, { id: 'a' }, 'alice');
  assert.deepEqual([real.est_formation, real.version_enregistrement, real['designation']], [false, 2, 'Essai']);
  assert.deepEqual(await readTombstones(store), []);
  assert.equal((await journalOf(store)).at(-1)?.[1], 'MODIFICATION');
});

test('deleting a and b leaves two tombstones and one entry; saving a again: version 1, tombstone dropped', async () => {
  const store = await freshStore();
  for (const id of ['a', 'b', 'c']) await saveRecord(store, DEVIS, { id, designation: id }, 'alice');
  store.clockMs = T0 + 5000;
  assert.equal(await bulkDelete(store, DEVIS, ['a', 'b'], 'bob'), 2);
  assert.deepEqual((await readTable(store, DEVIS)).map((r) => r.id), ['c']);
  const deletedAt = '2026-11-05T09:14:08.512Z';
  assert.deepEqual(await tombstoneKeys(store), [`${DEVIS}|a|${deletedAt}|bob`, `${DEVIS}|b|${deletedAt}|bob`]);
  assert.deepEqual((await journalOf(store)).at(-1), ['bob', 'SUPPRESSION_GROUPEE', DEVIS, 'nb=2']);

  const back = await saveRecord(store, DEVIS, { id: 'a', designation: 'revenu', version_enregistrement: 4 }, 'collab_wifi');
  assert.equal(back.version_enregistrement, 1);
  assert.deepEqual(await tombstoneKeys(store), [`${DEVIS}|b|${deletedAt}|bob`]);
  assert.deepEqual((await journalOf(store)).at(-1), ['collab_wifi', 'CREATION', `${DEVIS}:a`, 'version=1']);
});

test('bulk delete: missing ids, repeated ids, the 2000 cap, training and sample records', async () => {
  const store = await freshStore();
  const old: Tombstone[] = Array.from({ length: 2000 }, (_, i) => (
    { table: 'materiaux_chantier', id: `m${i}`, deleted_at: '2026-01-01T00:00:00.000Z', deleted_by: 'x' }));
  await putMeta(store, 'tombstones_sync', old);
  await saveRecord(store, DEVIS, { id: 't', designation: 'essai' }, 'alice', 'formation');
  await saveRecord(store, DEVIS, { id: 'ex-module2-1', est_exemple: true }, 'alice');

  // A missing id still leaves its tombstone; the oldest one makes room.
  assert.equal(await bulkDelete(store, DEVIS, ['absent', 't', 'ex-module2-1'], 'alice'), 3);
  let list = await readTombstones(store);
  assert.equal(list.length, 2000);
  assert.deepEqual([list[0]?.id, list.at(-3)?.id, list.at(-2)?.id, list.at(-1)?.id], ['m3', 'absent', 't', 'ex-module2-1']);
  assert.deepEqual(await readTable(store, DEVIS), []);

  // An id deleted again keeps its place and takes the new time.
  store.clockMs = T0 + 1000;
  await bulkDelete(store, 'materiaux_chantier', ['m10', 'm10'], 'bob');
  list = await readTombstones(store);
  assert.equal(list.length, 2000);
  assert.deepEqual(list[7],
    { table: 'materiaux_chantier', id: 'm10', deleted_at: '2026-11-05T09:14:04.512Z', deleted_by: 'bob' });
  assert.deepEqual((await journalOf(store)).slice(-2), [
    ['alice', 'SUPPRESSION_GROUPEE', DEVIS, 'nb=3'],
    ['bob', 'SUPPRESSION_GROUPEE', 'materiaux_chantier', 'nb=2'],
  ]);
});

test('an empty bulk delete writes nothing; a stored meta value that is not a list reads as empty', async () => {
  const store = await freshStore();
  assert.equal(await bulkDelete(store, DEVIS, [], 'alice'), 0);
  assert.deepEqual(await store.db.getAll('meta'), []);
  assert.deepEqual(await latestJournal(store, 5), []);

  for (const broken of [{ a: 1 }, 'texte', null, 12]) {
    await putMeta(store, 'tombstones_sync', broken);
    assert.deepEqual(await readTombstones(store), [], JSON.stringify(broken));
  }
  await bulkDelete(store, DEVIS, ['z'], 'alice');
  assert.deepEqual((await getMeta(store, 'tombstones_sync') as Tombstone[]).map((t) => t.id), ['z']);
});

test('a failure inside a save or a bulk delete leaves nothing written and reaches the caller', async (t) => {
  // The journal's add fails (an entry with the same id exists), or the core refuses
  // the entry after the record was put (no id for it).
  for (const failure of ['journal add fails', 'core refuses the entry']) {
    await t.test(failure, async () => {
      const store = await freshStore();
      await saveRecord(store, DEVIS, { id: 'kept', designation: 'avant' }, 'alice');
      await bulkDelete(store, DEVIS, ['gone'], 'alice');
      await putMeta(store, 'tombstones_sync', [{ table: DEVIS, id: 'new', deleted_at: T0_ISO, deleted_by: 'x' }]);
      const recordsBefore = await readTable(store, DEVIS);
      const tombstonesBefore = await readTombstones(store);
      const journalBefore = await latestJournal(store, 10);
      const taken = journalBefore[0]?.id ?? '';
      store.nextUuid = () => (failure === 'journal add fails' ? taken : '');

      await assert.rejects(saveRecord(store, DEVIS, { id: 'new', op_uuid: 'o', designation: 'x' }, 'alice'));
      await assert.rejects(saveRecord(store, DEVIS, { id: 'kept', op_uuid: 'o2', designation: 'après' }, 'alice'));
      await assert.rejects(bulkDelete(store, DEVIS, ['kept'], 'alice'));

      assert.deepEqual(await readTable(store, DEVIS), recordsBefore);
      assert.deepEqual(await readTombstones(store), tombstonesBefore);
      assert.deepEqual(await latestJournal(store, 10), journalBefore);
      // The store works normally afterwards.
      store.nextUuid = null;
      assert.equal((await saveRecord(store, DEVIS, { id: 'new' }, 'alice')).version_enregistrement, 1);
      assert.equal((await verifyJournal(store)).intacte, true);
    });
  }
});

test('overlapping saves and deletes in the same millisecond chain in order and verify', async () => {
  const store = await freshStore();
  const ids = Array.from({ length: 12 }, (_, i) => `r${i}`);
  await Promise.all([
    ...ids.map((id) => saveRecord(store, DEVIS, { id, designation: id }, 'alice')),
    bulkDelete(store, DEVIS, ['r0', 'r1'], 'bob'),
    ...ids.map((id) => saveRecord(store, 'chantiers_maconnerie', { id }, 'alice')),
  ]);
  const entries = (await store.db.getAll('journal')) as JournalEntry[];
  assert.equal(entries.length, 25);
  assert.equal(new Set(entries.map((e) => e.hash_precedent)).size, 25, 'no two entries share a previous digest');
  assert.equal(new Set(entries.map((e) => e.horodatage)).size, 25, 'each entry later than the last');
  assert.deepEqual(await verifyJournal(store), {
    intacte: true, nombre: 25, index: null, message: 'Chaîne SHA-256 intacte (25 entrées).',
  });
  const records = await readTable<StoredRecord>(store, DEVIS);
  assert.deepEqual(records.map((r) => r.id), ids.slice(2).sort(), 'read in key order');
});

test('two tabs saving, deleting and journalling at once share one chain', async () => {
  const store = await freshStore();
  // A second connection to the same database, as a second tab would open.
  let serial = 0;
  const otherTab = await openStore({ now: () => store.clockMs, newUuid: () => `tab2-${String(++serial).padStart(4, '0')}` });
  await Promise.all([
    ...[0, 1, 2, 3].map((i) => saveRecord(store, DEVIS, { designation: `a${i}` }, 'alice')),
    ...[0, 1, 2, 3].map((i) => saveRecord(otherTab, DEVIS, { designation: `b${i}` }, 'bob')),
    saveRecord(otherTab, DEVIS, { id: 'shared', designation: 'b' }, 'bob'),
    saveRecord(store, DEVIS, { id: 'shared', designation: 'a' }, 'alice'),
    bulkDelete(otherTab, DEVIS, ['shared'], 'bob'),
    appendJournal(otherTab, { utilisateur: 'bob', action: 'MAJ_PARAMETRES', cible: 'structure', details: 'X' }),
  ]);
  const entries = (await store.db.getAll('journal')) as JournalEntry[];
  assert.equal(entries.length, 12);
  assert.equal(new Set(entries.map((e) => e.hash_precedent)).size, 12, 'no two entries share a previous digest');
  assert.deepEqual(await verifyJournal(otherTab),
    { intacte: true, nombre: 12, index: null, message: 'Chaîne SHA-256 intacte (12 entrées).' });
  otherTab.db.close();
});
