// The activity journal: append chained to the last entry, verification of the whole
// chain, the latest entries. The chain order is the `horodatage` index (equal times
// by id, the primary key), so its last entry is the previous one of a new entry.
import { journalEntry, verifyJournalEntries } from '../core/store';
import type { JournalEntry, JournalFields, JournalVerification } from '../types/store';
import type { LocalStore } from './database';
import { inWriteTransaction } from './transaction';
import type { WriteTransaction } from './transaction';

export const JOURNAL_TABLE = 'journal';

// The last entry in chain order, read inside the caller's transaction.
export async function lastEntryIn(tx: WriteTransaction): Promise<JournalEntry | null> {
  const cursor = await tx.objectStore(JOURNAL_TABLE).index('horodatage').openCursor(null, 'prev');
  return (cursor?.value as JournalEntry | undefined) ?? null;
}

// Adds the entry chained after `last`, which the caller read with lastEntryIn in the
// same transaction: since the read and the write share it, two appends never chain
// to the same entry. The entry is built before the add is issued, and a refusal of
// the core throws at the call itself (not as a rejection), so commitWith gives up
// before asking for the commit of the writes issued before it.
export function addChainedEntry(
  tx: WriteTransaction, store: LocalStore, last: JournalEntry | null, fields: JournalFields, nowMs: number,
): Promise<JournalEntry> {
  const entry = journalEntry(last, fields, nowMs, store.newUuid());
  // `add`, not `put`: an entry is never overwritten.
  return tx.objectStore(JOURNAL_TABLE).add(entry).then(() => entry);
}

// Appends inside the caller's transaction (which must include `journal`).
export async function appendInTransaction(
  tx: WriteTransaction, store: LocalStore, fields: JournalFields, nowMs: number,
): Promise<JournalEntry> {
  return addChainedEntry(tx, store, await lastEntryIn(tx), fields, nowMs);
}

// Append on its own, in a transaction of its own over `journal`.
export function appendJournal(store: LocalStore, fields: JournalFields): Promise<JournalEntry> {
  const nowMs = store.now();
  return inWriteTransaction(store.db, [JOURNAL_TABLE], (tx) => appendInTransaction(tx, store, fields, nowMs));
}

export async function verifyJournal(store: LocalStore): Promise<JournalVerification> {
  const entries = (await store.db.getAll(JOURNAL_TABLE)) as JournalEntry[];
  return verifyJournalEntries(entries);
}

// The `count` most recent entries, newest first.
export async function latestJournal(store: LocalStore, count: number): Promise<JournalEntry[]> {
  const entries: JournalEntry[] = [];
  if (!(count > 0)) return entries;
  let cursor = await store.db.transaction(JOURNAL_TABLE).store.index('horodatage').openCursor(null, 'prev');
  while (cursor && entries.length < count) {
    entries.push(cursor.value as JournalEntry);
    cursor = await cursor.continue();
  }
  return entries;
}
