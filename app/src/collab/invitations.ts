// The team's invitations in the store: the list under "invitations_equipe" (newest
// first, at most 30), a new invitation put first, and a code checked by hand.
import { checkInvitationCode, newInvitation, withInvitationFirst } from '../core/collab';
import type { CodeCheck, Invitation } from '../core/collab';
import { randomWords } from '../platform/random';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { getMeta, META_TABLE } from '../store/key_value';
import { inWriteTransaction } from '../store/transaction';
import type { WriteTransaction } from '../store/transaction';
import type { Account, KeyValueRow } from '../types/store';

export const INVITATIONS_KEY = 'invitations_equipe';

// Random values offered for a code: the first whose code the list lacks is used.
const CODE_DRAWS = 4;

function listOf(value: unknown): Invitation[] {
  return Array.isArray(value) ? (value as Invitation[]) : [];
}

export async function readInvitations(store: LocalStore): Promise<Invitation[]> {
  return listOf(await getMeta(store, INVITATIONS_KEY));
}

// The stored list, read inside the caller's transaction (over `meta`).
export async function storedIn(tx: WriteTransaction): Promise<Invitation[]> {
  const row = (await tx.objectStore(META_TABLE).get(INVITATIONS_KEY)) as KeyValueRow | undefined;
  return listOf(row?.valeur);
}

export async function storeIn(tx: WriteTransaction, list: readonly Invitation[]): Promise<void> {
  await tx.objectStore(META_TABLE).put({ cle: INVITATIONS_KEY, valeur: list } satisfies KeyValueRow);
}

export interface MadeInvitation {
  invitation: Invitation;
  list: Invitation[];
}

// A new invitation of `account` on the joining base address, stored first in the list.
export async function makeInvitation(
  store: LocalStore, account: Account, base: string, draws: () => number[] = () => randomWords(CODE_DRAWS),
): Promise<MadeInvitation> {
  const nowMs = store.now();
  const values = draws();
  return inWriteTransaction(store.db, [META_TABLE], async (tx) => {
    const stored = await storedIn(tx);
    const invitation = newInvitation(account, base, values, nowMs, stored);
    const list = withInvitationFirst(stored, invitation);
    await storeIn(tx, list);
    return { invitation, list };
  });
}

// The owner's check of a typed code; a valid one is consumed in the stored list and
// journalled INVITATION_VALIDEE, together.
export async function checkCode(store: LocalStore, typed: string): Promise<CodeCheck> {
  const nowMs = store.now();
  return inWriteTransaction(store.db, [META_TABLE, JOURNAL_TABLE], async (tx) => {
    const check = checkInvitationCode(typed, await storedIn(tx), nowMs);
    if (check.liste === null || check.journal === null) return check;
    await storeIn(tx, check.liste);
    await appendInTransaction(tx, store, check.journal, nowMs);
    return check;
  });
}
