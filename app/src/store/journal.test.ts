import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { JournalEntry } from '../types/store';
import { appendJournal, latestJournal, verifyJournal } from './journal';
import { freshStore, loadTestCore, T0 } from './store_fixture';
import type { TestStore } from './store_fixture';

await loadTestCore();

const GENESIS = '0'.repeat(64);

// Five entries, one per second (their chain order is also the order of their ids).
async function journalOfFive(): Promise<{ store: TestStore; entries: JournalEntry[] }> {
  const store = await freshStore();
  const entries: JournalEntry[] = [];
  for (let i = 0; i < 5; i += 1) {
    store.clockMs = T0 + 1000 * i;
    const fields = { utilisateur: 'alice', action: 'MAJ_PARAMETRES', cible: 'structure', details: `n${i}` };
    entries.push(await appendJournal(store, fields));
  }
  return { store, entries };
}

test('an empty journal verifies intact with 0 entries', async () => {
  const store = await freshStore();
  assert.deepEqual(await verifyJournal(store),
    { intacte: true, nombre: 0, index: null, message: 'Chaîne SHA-256 intacte (0 entrées).' });
  assert.deepEqual(await latestJournal(store, 80), []);
});

test('append chains each entry to the last one; Latest gives the newest first', async () => {
  const { store, entries } = await journalOfFive();
  assert.equal(entries[0]?.hash_precedent, GENESIS);
  assert.match(entries[0]?.hash_courant ?? '', /^[0-9a-f]{64}$/);
  for (let i = 1; i < 5; i += 1) assert.equal(entries[i]?.hash_precedent, entries[i - 1]?.hash_courant);
  assert.deepEqual(await store.db.getAll('journal'), entries);
  assert.deepEqual((await latestJournal(store, 3)).map((e) => e.details), ['n4', 'n3', 'n2']);
  assert.deepEqual((await latestJournal(store, 80)).length, 5);
  assert.deepEqual(await latestJournal(store, 0), []);

  // The clock went back: the new entry still comes after the last one.
  store.clockMs = T0 - 3600000;
  const late = await appendJournal(store,
    { utilisateur: 'alice', action: 'ARRET_WIFI_LOCAL', cible: 'serveur_lan', details: 'arrete' });
  assert.equal(late.horodatage, '2026-11-05T09:14:07.513Z');
  assert.equal((await latestJournal(store, 1))[0]?.id, late.id);
  assert.equal((await verifyJournal(store)).message, 'Chaîne SHA-256 intacte (6 entrées).');
});

test('verify reports a changed entry at its position and a deleted one at the position of its follower', async (t) => {
  const cases: [string, (store: TestStore, entries: JournalEntry[]) => Promise<unknown>, number][] = [
    ['details of entry 2 changed', (s, e) => s.db.put('journal', { ...e[2], details: 'autre' }), 2],
    ['hash of entry 0 changed', (s, e) => s.db.put('journal', { ...e[0], hash_courant: 'f'.repeat(64) }), 0],
    ['entry 1 deleted', (s, e) => s.db.delete('journal', e[1]?.id ?? ''), 1],
  ];
  for (const [name, tamper, position] of cases) {
    await t.test(name, async () => {
      const { store, entries } = await journalOfFive();
      await tamper(store, entries);
      assert.deepEqual(await verifyJournal(store), {
        intacte: false, nombre: (await store.db.count('journal')), index: position,
        message: `Anomalie détectée à l'index ${position}.`,
      });
    });
  }
});
