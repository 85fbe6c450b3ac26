// The deletion tombstones under the meta key "tombstones_sync": read, merge received
// ones, and apply received ones to the module tables.
import { catalogue } from '../core/catalogue';
import {
  applyTombstonesJournal, mergeTombstoneLists, planApplyTombstones, readTombstoneList, TOMBSTONES_META_KEY,
} from '../core/store';
import type { KeyValueRow, Tombstone } from '../types/store';
import type { LocalStore } from './database';
import { appendInTransaction, JOURNAL_TABLE } from './journal';
import { getMeta, META_TABLE } from './key_value';
import { inWriteTransaction } from './transaction';
import type { WriteTransaction } from './transaction';

// The stored list; a missing key or a value that is not a list reads as [].
export async function readTombstones(store: LocalStore): Promise<Tombstone[]> {
  return readTombstoneList(await getMeta(store, TOMBSTONES_META_KEY));
}

// Sets every received tombstone in order (an existing key keeps its place and takes
// the new value), keeps the last 2000, stores and returns the list.
export function mergeTombstones(store: LocalStore, incoming: readonly Tombstone[]): Promise<Tombstone[]> {
  return inWriteTransaction(store.db, [META_TABLE], async (tx) => {
    const meta = tx.objectStore(META_TABLE);
    const row = (await meta.get(TOMBSTONES_META_KEY)) as KeyValueRow | undefined;
    const merged = mergeTombstoneLists(row?.valeur, incoming);
    await meta.put({ cle: TOMBSTONES_META_KEY, valeur: merged });
    return merged;
  });
}

// Deletes the existing records that received tombstones name in the module tables,
// merges all of them into the stored list, and journals SYNC_TOMBSTONES when at least
// one record was deleted. Returns the number of records deleted. One transaction.
export async function applyTombstones(
  store: LocalStore, incoming: readonly Tombstone[], user: string,
): Promise<number> {
  if (incoming.length === 0) return 0;
  const tables = catalogue().map((module) => module.table);
  const nowMs = store.now();
  return inWriteTransaction(store.db, [...tables, META_TABLE, JOURNAL_TABLE],
    (tx) => applyTombstonesIn(tx, store, incoming, user, nowMs));
}

// The same inside the caller's transaction, which covers the module tables, `meta` and
// `journal`.
export async function applyTombstonesIn(
  tx: WriteTransaction, store: LocalStore, incoming: readonly Tombstone[], user: string, nowMs: number,
): Promise<number> {
  if (incoming.length === 0) return 0;
  const meta = tx.objectStore(META_TABLE);
  const row = (await meta.get(TOMBSTONES_META_KEY)) as KeyValueRow | undefined;
  const plan = planApplyTombstones(row?.valeur, incoming);
  let deleted = 0;
  for (const { table, id } of plan.suppressions) {
    const records = tx.objectStore(table);
    if ((await records.count(id)) === 0) continue;
    await records.delete(id);
    deleted += 1;
  }
  if (plan.tombstones) await meta.put({ cle: TOMBSTONES_META_KEY, valeur: plan.tombstones });
  const journal = applyTombstonesJournal(deleted, user);
  if (journal) await appendInTransaction(tx, store, journal, nowMs);
  return deleted;
}
