// Collaborator accounts made by the owner on the Équipe screen: creation (lower-cased
// identifiant, PIN and password hashed with one new salt, first access to personalise),
// revocation and restoration of access, and new initial credentials for a collaborator
// who forgot them. Each write goes with its journal entry in one transaction.
import { credentialHash } from '../access/credential_hash';
import type { HashFunction } from '../access/credential_hash';
import { checkNewCollaborator, initialCredentialsRefusal } from '../core/collab';
import type { CollaboratorInput } from '../core/collab';
import { isoTime } from '../core/store';
import { newSalt } from '../platform/random';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { inWriteTransaction } from '../store/transaction';
import type { Account } from '../types/store';
import { ACCOUNTS_TABLE } from '../ui/shell/accounts_list';

export type CollaboratorRole = 'gestionnaire' | 'operateur' | 'lecteur';

export interface NewCollaborator extends CollaboratorInput {
  role: CollaboratorRole;
}

export type AccountResult = { ok: true; account: Account } | { ok: false; message: string };

export const UNKNOWN_ACCOUNT = 'Compte introuvable sur cet appareil.';

// Creates the account (`premier_acces` true) and journals AJOUT_COLLABORATEUR by `user`.
// Refuses with the first failing check; the identifiant is checked again in the
// transaction, so that two creations of one name cannot both pass.
export async function createCollaborator(
  store: LocalStore, input: NewCollaborator, user: string,
  hash: HashFunction = credentialHash, salt: () => string = newSalt,
): Promise<AccountResult> {
  const first = checkNewCollaborator(input, (await store.db.getAll(ACCOUNTS_TABLE)) as Account[]);
  if (first.erreur !== null) return { ok: false, message: first.erreur };
  const selHex = salt();
  // Hashed before the transaction opens: an await on WebCrypto would end it.
  const pinHash = await hash(input.pin, selHex);
  const passwordHash = await hash(input.mot_de_passe, selHex);
  const nowMs = store.now();
  const account: Account = {
    id: store.newUuid(),
    identifiant: first.identifiant,
    nom_affiche: first.identifiant,
    nom_complet: first.nom_complet,
    role: input.role,
    sel_hex: selHex,
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: passwordHash,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: first.telephone_whatsapp,
    cree_le: isoTime(nowMs),
  };
  return inWriteTransaction(store.db, [ACCOUNTS_TABLE, JOURNAL_TABLE], async (tx): Promise<AccountResult> => {
    const accounts = tx.objectStore(ACCOUNTS_TABLE);
    const again = checkNewCollaborator(input, (await accounts.getAll()) as Account[]);
    if (again.erreur !== null) return { ok: false, message: again.erreur };
    await accounts.add(account);
    const fields = { utilisateur: user, action: 'AJOUT_COLLABORATEUR', cible: account.identifiant, details: input.role };
    await appendInTransaction(tx, store, fields, nowMs);
    return { ok: true, account };
  });
}

// Writes `change` of the stored account `id` with `journal(account)` in one transaction.
async function changeAccount(
  store: LocalStore, id: string, change: (account: Account) => Account | string,
  action: string, user: string,
): Promise<AccountResult> {
  const nowMs = store.now();
  return inWriteTransaction(store.db, [ACCOUNTS_TABLE, JOURNAL_TABLE], async (tx): Promise<AccountResult> => {
    const accounts = tx.objectStore(ACCOUNTS_TABLE);
    const stored = (await accounts.get(id)) as Account | undefined;
    if (!stored) return { ok: false, message: UNKNOWN_ACCOUNT };
    const changed = change(stored);
    if (typeof changed === 'string') return { ok: false, message: changed };
    await accounts.put(changed);
    const fields = { utilisateur: user, action, cible: changed.identifiant, details: String(changed.role) };
    await appendInTransaction(tx, store, fields, nowMs);
    return { ok: true, account: changed };
  });
}

export const OWNER_KEPT = 'Le compte Propriétaire ne peut pas être révoqué.';

// Revokes (`active` false) or restores access, journalled REVOCATION_COLLAB or
// REACTIVATION_COLLAB. The owner's account is never revoked.
export function setAccess(store: LocalStore, id: string, active: boolean, user: string): Promise<AccountResult> {
  return changeAccount(store, id, (account) => {
    if (account.role === 'proprietaire') return OWNER_KEPT;
    return { ...account, actif: active };
  }, active ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB', user);
}

export const OWNER_OWN_PIN = 'Le Propriétaire change son propre code PIN dans Paramètres.';

export interface InitialCredentials {
  password: string;
  pin: string;
}

// New initial password and PIN (new salt) for a collaborator who forgot theirs; the
// next sign-in personalises them again. Journalled REINITIALISATION_ACCES.
export async function resetAccess(
  store: LocalStore, id: string, credentials: InitialCredentials, user: string,
  hash: HashFunction = credentialHash, salt: () => string = newSalt,
): Promise<AccountResult> {
  const refusal = initialCredentialsRefusal(credentials.password, credentials.pin);
  if (refusal !== null) return { ok: false, message: refusal };
  const selHex = salt();
  const pinHash = await hash(credentials.pin, selHex);
  const passwordHash = await hash(credentials.password, selHex);
  return changeAccount(store, id, (account) => {
    if (account.role === 'proprietaire') return OWNER_OWN_PIN;
    return {
      ...account, sel_hex: selHex, pin_hash_hex: pinHash, mot_de_passe_hash_hex: passwordHash, premier_acces: true,
    };
  }, 'REINITIALISATION_ACCES', user);
}
