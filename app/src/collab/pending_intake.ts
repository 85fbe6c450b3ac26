// What the intake has pulled from the Wi-Fi server and not applied yet. The server
// forgets a change once it is pulled, so the pulled batch is kept under one meta key
// (one put, before anything is applied) and each change leaves it inside the same
// transaction that applies it: a cycle cut short (a store failure, the page closed)
// resumes with the rest, and no change is applied twice.
import type { LocalStore } from '../store/database';
import { META_TABLE } from '../store/key_value';
import { inWriteTransaction } from '../store/transaction';
import type { WriteTransaction } from '../store/transaction';
import type { KeyValueRow } from '../types/store';

export const PENDING_INTAKE_KEY = 'intake_wifi_en_attente';

// A pulled change with its own key, the number of failed attempts to apply it and
// the last failure's text.
export interface PendingChange {
  cle: string;
  mutation: unknown;
  essais: number;
  erreur?: string;
}

export interface PendingIntake {
  mutations: PendingChange[];
  comptes_maj: unknown[] | null;      // the server's accounts after a first access
  invitations_maj: unknown[] | null;  // the server's invitations after a status change
}

// What a pull brings: the queue, and the lists the server changed (null when it did not).
export interface PulledBatch {
  mutations?: unknown;
  comptes_maj?: unknown;
  invitations_maj?: unknown;
}

// The stored value as a batch; anything unreadable is an empty one.
export function readPending(value: unknown): PendingIntake {
  const stored = (value !== null && typeof value === 'object' ? value : {}) as Partial<PendingIntake>;
  return {
    mutations: Array.isArray(stored.mutations) ? stored.mutations : [],
    comptes_maj: Array.isArray(stored.comptes_maj) ? stored.comptes_maj : null,
    invitations_maj: Array.isArray(stored.invitations_maj) ? stored.invitations_maj : null,
  };
}

export function isEmpty(pending: PendingIntake): boolean {
  return pending.mutations.length === 0 && pending.comptes_maj === null && pending.invitations_maj === null;
}

async function pendingIn(tx: WriteTransaction): Promise<PendingIntake> {
  const row = (await tx.objectStore(META_TABLE).get(PENDING_INTAKE_KEY)) as KeyValueRow | undefined;
  return readPending(row?.valeur);
}

async function putPending(tx: WriteTransaction, pending: PendingIntake): Promise<void> {
  await tx.objectStore(META_TABLE).put({ cle: PENDING_INTAKE_KEY, valeur: pending } satisfies KeyValueRow);
}

// Adds a pulled batch to what is waiting, in one transaction: its changes after the
// waiting ones, its lists in place of older ones (each is the server's whole list).
// Returns what is now waiting.
export async function keepPulled(store: LocalStore, pulled: PulledBatch): Promise<PendingIntake> {
  const changes = Array.isArray(pulled.mutations) ? pulled.mutations : [];
  const accounts = Array.isArray(pulled.comptes_maj) && pulled.comptes_maj.length > 0 ? pulled.comptes_maj : null;
  const invitations = Array.isArray(pulled.invitations_maj) ? pulled.invitations_maj : null;
  return inWriteTransaction(store.db, [META_TABLE], async (tx) => {
    const pending = await pendingIn(tx);
    if (changes.length === 0 && accounts === null && invitations === null) return pending;
    const kept: PendingIntake = {
      mutations: [...pending.mutations, ...changes.map((mutation) => ({ cle: store.newUuid(), mutation, essais: 0 }))],
      comptes_maj: accounts ?? pending.comptes_maj,
      invitations_maj: invitations ?? pending.invitations_maj,
    };
    await putPending(tx, kept);
    return kept;
  });
}

// Thrown inside an applying transaction when the change has already left the batch
// (another window of the application applied it): the transaction is cancelled.
export class AlreadyApplied extends Error {}

// Inside the transaction that applies the change `cle`: takes it out of the batch.
export async function takeChange(tx: WriteTransaction, cle: string): Promise<void> {
  const pending = await pendingIn(tx);
  const rest = pending.mutations.filter((change) => change.cle !== cle);
  if (rest.length === pending.mutations.length) throw new AlreadyApplied(cle);
  await putPending(tx, { ...pending, mutations: rest });
}

// Inside the transaction that applies a list: takes that list out of the batch.
export async function takeList(tx: WriteTransaction, list: 'comptes_maj' | 'invitations_maj'): Promise<unknown[] | null> {
  const pending = await pendingIn(tx);
  const taken = pending[list];
  if (taken !== null) await putPending(tx, { ...pending, [list]: null });
  return taken;
}

// One more failed attempt at the change `cle`, failing with `failure`.
export async function countFailure(store: LocalStore, cle: string, failure: string): Promise<void> {
  await inWriteTransaction(store.db, [META_TABLE], async (tx) => {
    const pending = await pendingIn(tx);
    const mutations = pending.mutations.map((change) =>
      change.cle === cle ? { ...change, essais: (Number(change.essais) || 0) + 1, erreur: failure } : change);
    await putPending(tx, { ...pending, mutations });
  });
}
