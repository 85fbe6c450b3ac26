// The collaborator device's offline queue: the operations not yet accepted by the
// Wi-Fi host, oldest first, kept in the preference store as one JSON array. Each
// operation remembers the identifiant of the account that made it, so that a shared
// phone only ever sends a person's changes under that person's session.
import type { KeyValueStore } from '../platform/key_value_store';
import type { StoredRecord } from '../types/store';
import type { MutationRequest } from './wifi_api';

export const OFFLINE_QUEUE_KEY = 'kolvar-wifi-offline-queue';

// A mutation request as first sent, and the account that made it.
export interface QueuedOperation extends MutationRequest {
  identifiant: string;
}

function isOperation(value: unknown): value is QueuedOperation {
  if (typeof value !== 'object' || value === null) return false;
  const op = value as Partial<QueuedOperation>;
  return typeof op.op_uuid === 'string' && (op.type === 'upsert' || op.type === 'delete')
    && typeof op.table === 'string' && typeof op.identifiant === 'string';
}

export class OfflineQueue {
  constructor(private readonly store: KeyValueStore) {}

  // An unreadable or non-array value counts as an empty queue; unreadable entries are skipped.
  read(): QueuedOperation[] {
    const value = this.store.readJson(OFFLINE_QUEUE_KEY);
    return Array.isArray(value) ? value.filter(isOperation) : [];
  }

  write(operations: readonly QueuedOperation[]): void {
    this.store.writeJson(OFFLINE_QUEUE_KEY, operations);
  }

  // Appends `operation`, replacing any queued one with the same op_uuid.
  add(operation: QueuedOperation): void {
    this.write([...this.read().filter((op) => op.op_uuid !== operation.op_uuid), operation]);
  }

  // Drops the operations whose op_uuid is in `done` (the others, queued meanwhile
  // included, stay in their order).
  removeDone(done: ReadonlySet<string>): void {
    if (done.size === 0) return;
    this.write(this.read().filter((op) => !done.has(op.op_uuid)));
  }

  // Drops every operation of `table` about record `id`.
  removeRecord(table: string, id: string): void {
    this.write(this.read().filter((op) => op.table !== table || (op.record?.id ?? op.id) !== id));
  }

  of(identifiant: string): QueuedOperation[] {
    return this.read().filter((op) => op.identifiant === identifiant);
  }
}

// Plays `operations`, oldest first, on a copy of `tables`: an upsert replaces the
// record with the same id, or goes to the front of its table; a delete removes it.
export function replayOn(
  tables: Record<string, StoredRecord[]>, operations: readonly QueuedOperation[],
): Record<string, StoredRecord[]> {
  const copy: Record<string, StoredRecord[]> = {};
  for (const [table, records] of Object.entries(tables)) copy[table] = [...records];
  for (const op of operations) {
    const records = copy[op.table] ?? [];
    if (op.type === 'upsert' && op.record) {
      const record = op.record;
      const at = records.findIndex((stored) => stored.id === record.id);
      if (at >= 0) records[at] = record;
      else records.unshift(record);
    } else if (op.type === 'delete') {
      copy[op.table] = records.filter((stored) => stored.id !== op.id);
      continue;
    }
    copy[op.table] = records;
  }
  return copy;
}
