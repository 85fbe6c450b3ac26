// The two writes every business record goes through, Save record and Bulk delete,
// and the whole-table read. Each write is one read-write transaction over the module
// table, `journal` and `meta`.
import { planBulkDelete, planSave, saveIdentity, tombstonesWithout, TOMBSTONES_META_KEY } from '../core/store';
import type { IncomingValues, KeyValueRow, StoredRecord } from '../types/store';
import type { LocalStore } from './database';
import { addChainedEntry, JOURNAL_TABLE, lastEntryIn } from './journal';
import { META_TABLE } from './key_value';
import { commitWith, inWriteTransaction } from './transaction';
import type { WriteTransaction } from './transaction';

export type Training = 'formation' | 'normal';

// A write of the caller's that must commit or fail together with the save or the
// deletion: it runs first inside the same transaction (whose tables include `meta`),
// awaits nothing but requests of `tx`, and may throw to cancel the whole write.
export type AlongsideWrite = (tx: WriteTransaction) => Promise<void>;

// Stores `values` as the next version of their record (a new record without an id)
// and returns the stored record. Outside training mode it also drops the record's
// tombstone and journals CREATION or MODIFICATION; a write that repeats the stored
// record's `op_uuid` returns the stored record and writes nothing. A failure leaves
// nothing written and rejects.
export async function saveRecord(
  store: LocalStore, table: string, values: IncomingValues, user: string, training: Training = 'normal',
  alongside?: AlongsideWrite,
): Promise<StoredRecord> {
  const nowMs = store.now();
  const newId = store.newUuid();
  const identity = saveIdentity(values, newId, store.newUuid());
  // A record given the id just drawn is new: no stored version and no tombstone can
  // name it, so a creation reads only the journal's last entry.
  const fresh = identity.id === newId;
  const normal = training === 'normal';
  return inWriteTransaction(store.db, [table, JOURNAL_TABLE, META_TABLE], async (tx) => {
    await alongside?.(tx);
    const records = tx.objectStore(table);
    const meta = tx.objectStore(META_TABLE);
    // The reads go out together; outside training the save also needs the
    // tombstones and the journal's last entry.
    const [stored, row, last] = await Promise.all([
      fresh ? undefined : (records.get(identity.id) as Promise<StoredRecord | undefined>),
      normal && !fresh ? (meta.get(TOMBSTONES_META_KEY) as Promise<KeyValueRow | undefined>) : undefined,
      normal ? lastEntryIn(tx) : null,
    ]);
    const plan = planSave({ table, identity, stored: stored ?? null, values, nowMs, user, training: !normal });
    if (plan.resultat === 'deja_applique') return plan.fiche;
    const writes: (() => Promise<unknown>)[] = [() => records.put(plan.fiche)];
    if (plan.journal) {
      const journal = plan.journal;
      const kept = fresh ? null : tombstonesWithout(row?.valeur, table, identity.id);
      if (kept) writes.push(() => meta.put({ cle: TOMBSTONES_META_KEY, valeur: kept }));
      writes.push(() => addChainedEntry(tx, store, last, journal, nowMs));
    }
    await commitWith(tx, writes);
    return plan.fiche;
  });
}

// Deletes `ids` from `table` (missing ones are ignored), leaves one tombstone per id
// (training and sample records included) and journals SUPPRESSION_GROUPEE. Returns
// the number of ids given; an empty list writes nothing. A failure leaves nothing
// written and rejects.
export async function bulkDelete(
  store: LocalStore, table: string, ids: readonly string[], user: string, alongside?: AlongsideWrite,
): Promise<number> {
  if (ids.length === 0) return 0;
  return inWriteTransaction(store.db, [table, JOURNAL_TABLE, META_TABLE], async (tx) => {
    await alongside?.(tx);
    const records = tx.objectStore(table);
    const meta = tx.objectStore(META_TABLE);
    const [row, last] = await Promise.all([
      meta.get(TOMBSTONES_META_KEY) as Promise<KeyValueRow | undefined>,
      lastEntryIn(tx),
      ...ids.map((id) => records.delete(id)),
    ]);
    const nowMs = store.now();
    const plan = planBulkDelete(row?.valeur, table, ids, nowMs, user);
    if (!plan) return 0;
    await commitWith(tx, [
      () => meta.put({ cle: TOMBSTONES_META_KEY, valeur: plan.tombstones }),
      () => addChainedEntry(tx, store, last, plan.journal, nowMs),
    ]);
    return ids.length;
  });
}

// Every row of a table, in key order.
export async function readTable<T = StoredRecord>(store: LocalStore, table: string): Promise<T[]> {
  return (await store.db.getAll(table)) as T[];
}
