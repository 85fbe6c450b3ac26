// A signed-in account changing its own PIN: the checks, the current PIN against the
// stored hash, then the new hash stored with a journal entry in one transaction.
import { checkUnlockPin, pinChangeRefusal } from '../core/accounts';
import { newSalt } from '../platform/random';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { inWriteTransaction } from '../store/transaction';
import type { Account } from '../types/store';
import { credentialHash, CredentialHashError } from './credential_hash';
import type { HashFunction } from './credential_hash';
import { ACCOUNTS_TABLE } from './owner';

export const PIN_CHANGED = 'Votre code PIN a été modifié.';
export const UNKNOWN_ACCOUNT = 'Identifiant introuvable sur cet appareil.';
export const CHANGED_MEANWHILE = "Le code PIN de ce compte vient d'être modifié. Veuillez réessayer.";

export interface PinChangeInput {
  currentPin: string;
  newPin: string;
  confirmation: string;
}

export type PinChangeResult = { ok: true; account: Account } | { ok: false; message: string };

// Refuses with the first failing check (current PIN, new PIN, confirmation, same PIN,
// then the current PIN's hash). On success the account gets the new PIN hash and,
// unless a password shares its salt, a new salt; the journal gets "MAJ_PIN" naming the
// account and no secret. The stored account must still hold the hash that was checked.
export async function changeOwnPin(
  store: LocalStore, accountId: string, input: PinChangeInput,
  hash: HashFunction = credentialHash, salt: () => string = newSalt,
): Promise<PinChangeResult> {
  const refusal = pinChangeRefusal(input.currentPin, input.newPin, input.confirmation);
  if (refusal !== null) return { ok: false, message: refusal };
  const account = (await store.db.get(ACCOUNTS_TABLE, accountId)) as Account | undefined;
  if (!account) return { ok: false, message: UNKNOWN_ACCOUNT };
  let computed = '';
  try {
    computed = await hash(input.currentPin, account.sel_hex);
  } catch (error) {
    // An unreadable salt never matches; any other failure goes to the caller.
    if (!(error instanceof CredentialHashError)) throw error;
  }
  const wrong = checkUnlockPin(account, computed);
  if (wrong !== null) return { ok: false, message: wrong };

  // The password is hashed with the same salt: a new salt only when there is none.
  const selHex = account.mot_de_passe_hash_hex ? account.sel_hex : salt();
  // Hashed before the transaction opens: an await on WebCrypto would end it.
  const pinHash = await hash(input.newPin, selHex);
  const nowMs = store.now();
  const updated = await inWriteTransaction(store.db, [ACCOUNTS_TABLE, JOURNAL_TABLE], async (tx) => {
    const accounts = tx.objectStore(ACCOUNTS_TABLE);
    const stored = (await accounts.get(accountId)) as Account | undefined;
    if (!stored || stored.pin_hash_hex !== account.pin_hash_hex || stored.sel_hex !== account.sel_hex) return null;
    const changed: Account = { ...stored, sel_hex: selHex, pin_hash_hex: pinHash };
    await accounts.put(changed);
    const fields = {
      utilisateur: stored.identifiant, action: 'MAJ_PIN', cible: stored.identifiant, details: 'code PIN remplacé',
    };
    await appendInTransaction(tx, store, fields, nowMs);
    return changed;
  });
  if (!updated) return { ok: false, message: CHANGED_MEANWHILE };
  return { ok: true, account: updated };
}
