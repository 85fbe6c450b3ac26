// Resolving a conflict on the host device: the chosen version is written directly into
// its table as the next version (greater of the two + 1, new op_uuid, modifie_le now),
// with its CONFLIT_RESOLU_LOCAL / CONFLIT_RESOLU_DISTANT journal entry, in one
// transaction. Tombstones are left as they are.
import { resolveConflictPlan } from '../core/backup';
import type { Conflict, ConflictChoice } from '../core/backup';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { inWriteTransaction } from '../store/transaction';
import type { ConflictResolver } from './conflict_queue';

export async function resolveOnHost(
  store: LocalStore, conflict: Conflict, choice: ConflictChoice, user: string,
): Promise<string> {
  const nowMs = store.now();
  const plan = resolveConflictPlan(conflict, choice, nowMs, store.newUuid(), user);
  await inWriteTransaction(store.db, [conflict.table, JOURNAL_TABLE], async (tx) => {
    await tx.objectStore(conflict.table).put(plan.fiche);
    await appendInTransaction(tx, store, plan.journal, nowMs);
  });
  return plan.message;
}

// The resolution of package conflicts on this device, followed by `resolved` (the
// counts refresh).
export function hostConflictResolver(store: LocalStore, user: string, resolved: () => void): ConflictResolver {
  return async (conflict, choice) => {
    const message = await resolveOnHost(store, conflict, choice, user);
    resolved();
    return message;
  };
}
