// Creation of the owner account at the end of the setup assistant: the account, the
// organisation identity and the journal's INITIALISATION entry in one transaction,
// then the session. The assistant has checked the identifiant and the PIN.
import { isoTime } from '../core/store';
import { newSalt } from '../platform/random';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { PARAMETRES_TABLE } from '../store/key_value';
import { inWriteTransaction } from '../store/transaction';
import type { Account, OrganisationIdentity } from '../types/store';
import { credentialHash } from './credential_hash';
import type { HashFunction } from './credential_hash';
import { startSession } from './session';

export const ACCOUNTS_TABLE = 'comptes';
export const STRUCTURE_KEY = 'structure';

export interface OwnerInput {
  identifiant: string;  // as typed; stored trimmed
  pin: string;
  structure: OrganisationIdentity;
}

// Stores the owner and the identity, journals INITIALISATION (by the identifiant,
// detailed with the organisation name) and records the session. A failure leaves
// no account, no identity and no entry, and rejects: the assistant comes back.
export async function createOwner(
  store: LocalStore, input: OwnerInput, hash: HashFunction = credentialHash, salt: () => string = newSalt,
): Promise<Account> {
  const identifiant = input.identifiant.trim();
  const selHex = salt();
  // Hashed before the transaction opens: an await on WebCrypto would end it.
  const pinHash = await hash(input.pin, selHex);
  const nowMs = store.now();
  const signatory = typeof input.structure.signataireNom === 'string' ? input.structure.signataireNom : '';
  const organisation = typeof input.structure.nomOrganisme === 'string' ? input.structure.nomOrganisme : '';
  const account: Account = {
    id: store.newUuid(),
    identifiant,
    nom_affiche: identifiant,
    nom_complet: signatory.trim() !== '' ? signatory : identifiant,
    role: 'proprietaire',
    sel_hex: selHex,
    pin_hash_hex: pinHash,
    actif: true,
    cree_le: isoTime(nowMs),
  };
  await inWriteTransaction(store.db, [ACCOUNTS_TABLE, PARAMETRES_TABLE, JOURNAL_TABLE], async (tx) => {
    await tx.objectStore(ACCOUNTS_TABLE).add(account);
    await tx.objectStore(PARAMETRES_TABLE).put({ cle: STRUCTURE_KEY, valeur: input.structure });
    const fields = {
      utilisateur: identifiant, action: 'INITIALISATION', cible: 'appareil_maitre', details: organisation,
    };
    await appendInTransaction(tx, store, fields, nowMs);
  });
  startSession(account.id);
  return account;
}
