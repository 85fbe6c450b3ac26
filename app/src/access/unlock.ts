// Unlocking the host device with an account's PIN: the checks in their order, the
// hash, and the session entry on success.
import { checkUnlockPin, findUnlockAccount } from '../core/accounts';
import type { Account } from '../types/store';
import { credentialHash, CredentialHashError } from './credential_hash';
import type { HashFunction } from './credential_hash';
import { startSession } from './session';

export type UnlockResult =
  | { ok: true; account: Account }
  // `clearPin`: the PIN input is emptied (wrong PIN); the chosen account stays.
  | { ok: false; message: string; clearPin: boolean };

// Refuses with the first failing check: identifiant empty after trimming, PIN not six
// digits, no account with that identifiant ignoring case, account revoked, wrong PIN.
// On success the account's id goes into the session store. Nothing is journalled.
export async function unlock(
  accounts: readonly Account[], typedIdentifiant: string, typedPin: string, hash: HashFunction = credentialHash,
): Promise<UnlockResult> {
  const target = findUnlockAccount(accounts, typedIdentifiant, typedPin);
  if (target.erreur !== null) return { ok: false, message: target.erreur, clearPin: false };
  const account = accounts[target.index] as Account;
  let computed = '';
  try {
    computed = await hash(typedPin, account.sel_hex);
  } catch (error) {
    // An unreadable salt never matches; any other failure goes to the caller.
    if (!(error instanceof CredentialHashError)) throw error;
  }
  const refusal = checkUnlockPin(account, computed);
  if (refusal !== null) return { ok: false, message: refusal, clearPin: true };
  startSession(account.id);
  return { ok: true, account };
}
