// Storing the organisation identity: the record under "structure" in `parametres` and
// the journal entry "MAJ_PARAMETRES" in one transaction.
import type { LocalStore } from '../../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../../store/journal';
import { PARAMETRES_TABLE } from '../../store/key_value';
import { inWriteTransaction } from '../../store/transaction';
import { STRUCTURE_KEY } from './organisation_identity';
import type { Structure } from './organisation_identity';

export const IDENTITY_SAVED = 'Identité et préférences documentaires enregistrées.';

// Stores `structure` whole and journals it by `user` (the signed-in identifiant, or
// "proprietaire" without one), detailed with the organisation name. All or nothing.
export async function storeIdentity(store: LocalStore, structure: Structure, user: string | null): Promise<void> {
  const nowMs = store.now();
  await inWriteTransaction(store.db, [PARAMETRES_TABLE, JOURNAL_TABLE], async (tx) => {
    await tx.objectStore(PARAMETRES_TABLE).put({ cle: STRUCTURE_KEY, valeur: structure });
    const fields = {
      utilisateur: user ?? 'proprietaire', action: 'MAJ_PARAMETRES', cible: STRUCTURE_KEY,
      details: String(structure.nomOrganisme ?? ''),
    };
    await appendInTransaction(tx, store, fields, nowMs);
  });
}
