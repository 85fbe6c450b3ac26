// One intake cycle of the host device while Wi-Fi sharing is on: pull what the
// collaborators changed, keep it, apply it through the store (each change journalled
// by its sender), take back the accounts and invitations the server changed, then
// publish a fresh snapshot when anything changed, so that the server always serves
// what the host holds.
import {
  abandonedChangeJournal, accountsAfterFirstAccess, mergeInvitations, readPulledChange,
} from '../core/collab';
import type { Invitation } from '../core/collab';
import type { PulledMutations } from '../platform/host-bridge';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { META_TABLE } from '../store/key_value';
import { bulkDelete, saveRecord } from '../store/records';
import { inWriteTransaction } from '../store/transaction';
import type { WriteTransaction } from '../store/transaction';
import type { Account, JournalFields } from '../types/store';
import { ACCOUNTS_TABLE } from '../ui/shell/accounts_list';
import { storedIn, storeIn } from './invitations';
import { AlreadyApplied, countFailure, isEmpty, keepPulled, takeChange, takeList } from './pending_intake';
import type { PendingChange } from './pending_intake';

// A change that failed this many times is given up, with a journal entry.
export const ATTEMPTS_LIMIT = 5;

export interface IntakeDeps {
  store: LocalStore;
  pull: () => Promise<PulledMutations>;
  // Builds and pushes the snapshot of what the store holds once the changes are in,
  // unless nothing changed since the last push.
  publish: (outcome: IntakeOutcome) => Promise<void>;
}

export interface IntakeOutcome {
  batch: boolean;                     // something was waiting: changes, accounts or invitations
  applied: number;                    // changes saved or deleted
  accountsChanged: boolean;           // accounts took credentials from a first access
  invitations: Invitation[] | null;   // the invitation list after the server's statuses, when they came
  sessions?: unknown[];
  revision?: number;
}

function failureText(error: unknown): string {
  return error instanceof Error ? `${error.name}: ${error.message}` : String(error);
}

// Journals `fields` and takes the change out of the batch, together.
function skipChange(store: LocalStore, change: PendingChange, fields: JournalFields): Promise<void> {
  const nowMs = store.now();
  return inWriteTransaction(store.db, [JOURNAL_TABLE, META_TABLE], async (tx) => {
    await takeChange(tx, change.cle);
    await appendInTransaction(tx, store, fields, nowMs);
  });
}

// Applies one waiting change. True when it saved or deleted a record.
async function applyChange(store: LocalStore, change: PendingChange): Promise<boolean> {
  if (change.essais >= ATTEMPTS_LIMIT) {
    await skipChange(store, change, abandonedChangeJournal(change.mutation, change.erreur ?? ''));
    return false;
  }
  const pulled = readPulledChange(change.mutation);
  const take = (tx: WriteTransaction) => takeChange(tx, change.cle);
  switch (pulled.action) {
    case 'ignorer':
      await skipChange(store, change, pulled.journal);
      return false;
    case 'enregistrer':
      await saveRecord(store, pulled.table, pulled.fiche, pulled.utilisateur, 'normal', take);
      return true;
    case 'supprimer':
      await bulkDelete(store, pulled.table, [pulled.id], pulled.utilisateur, take);
      return true;
  }
}

// Applies the waiting changes in order. A change that fails stops the cycle (later
// changes may build on it) and counts one more attempt; one that another window has
// applied meanwhile is passed over.
async function applyChanges(store: LocalStore, changes: readonly PendingChange[]): Promise<number> {
  let applied = 0;
  for (const change of changes) {
    try {
      if (await applyChange(store, change)) applied += 1;
    } catch (error) {
      if (error instanceof AlreadyApplied) continue;
      await countFailure(store, change.cle, failureText(error));
      throw error;
    }
  }
  return applied;
}

// The credentials of first accesses, written with the batch's account list taken out.
async function applyAccounts(store: LocalStore): Promise<boolean> {
  return inWriteTransaction(store.db, [ACCOUNTS_TABLE, META_TABLE], async (tx) => {
    const pulled = await takeList(tx, 'comptes_maj');
    if (pulled === null) return false;
    const accounts = tx.objectStore(ACCOUNTS_TABLE);
    const stored = (await accounts.getAll()) as Account[];
    const changed = accountsAfterFirstAccess(stored, pulled);
    await Promise.all(changed.map((account) => accounts.put(account)));
    return changed.length > 0;
  });
}

// The server's invitation statuses merged into the stored list, with the batch's list taken out.
async function applyInvitations(store: LocalStore): Promise<Invitation[] | null> {
  return inWriteTransaction(store.db, [META_TABLE], async (tx) => {
    const pulled = await takeList(tx, 'invitations_maj');
    if (pulled === null) return null;
    const merged = mergeInvitations(await storedIn(tx), pulled);
    await storeIn(tx, merged);
    return merged;
  });
}

// One cycle; rejects at the first failure (what was pulled stays waiting for the next
// one). `report` hears what was taken in before the snapshot is published.
export async function runIntakeCycle(
  deps: IntakeDeps, report: (outcome: IntakeOutcome) => void = () => undefined,
): Promise<IntakeOutcome> {
  const { store } = deps;
  const pulled = await deps.pull();
  const pending = await keepPulled(store, pulled);
  const batch = !isEmpty(pending);
  const applied = await applyChanges(store, pending.mutations);
  const accountsChanged = await applyAccounts(store);
  const invitations = await applyInvitations(store);
  const outcome: IntakeOutcome = { batch, applied, accountsChanged, invitations };
  if (Array.isArray(pulled.sessions)) outcome.sessions = pulled.sessions;
  if (typeof pulled.revision === 'number') outcome.revision = pulled.revision;
  report(outcome);
  await deps.publish(outcome);
  return outcome;
}
