// The host device's session: the signed-in account's id under "kolvar-session-uid"
// in the session store, which ends with the window (a reload keeps it).
import { sessionAccountIndex } from '../core/accounts';
import { sessionStore } from '../platform/key_value_store';
import type { Account } from '../types/store';

export const SESSION_KEY = 'kolvar-session-uid';

export function startSession(accountId: string): void {
  sessionStore.write(SESSION_KEY, accountId);
}

// Removes the entry: the device is locked.
export function endSession(): void {
  sessionStore.remove(SESSION_KEY);
}

// At start-up: the active account that the session entry names, signed in without
// a PIN; null when the entry is absent or names a missing or revoked account.
export function sessionAccount(accounts: readonly Account[]): Account | null {
  const uid = sessionStore.read(SESSION_KEY);
  if (uid === null) return null;
  const index = sessionAccountIndex(accounts, uid);
  return index === null ? null : (accounts[index] ?? null);
}
