// The snapshot pushed to the Wi-Fi server, built from what the store holds: every
// module table (training records left out by the core), the accounts, the invitations,
// the tombstones and the stored organisation identity over its defaults (the defaults
// themselves before any is stored, as the identity in memory is then), all read in
// one transaction so that they agree with each other.
import type { IDBPDatabase } from 'idb';
import { catalogue } from '../core/catalogue';
import { snapshotText } from '../core/collab';
import type { Invitation } from '../core/collab';
import { TOMBSTONES_META_KEY } from '../core/store';
import { META_TABLE, PARAMETRES_TABLE } from '../store/key_value';
import type { KeyValueRow } from '../types/store';
import { overDefaults, STRUCTURE_KEY } from '../ui/organisation/organisation_identity';
import { ACCOUNTS_TABLE } from '../ui/shell/accounts_list';
import { INVITATIONS_KEY } from './invitations';

// What the page holds in memory that the snapshot falls back on: the invitation list
// when none is stored.
export interface SnapshotMemory {
  invitations: readonly Invitation[];
}

export async function buildSnapshot(db: IDBPDatabase, memory: SnapshotMemory): Promise<string> {
  const tableNames = catalogue().map((module) => module.table);
  const tx = db.transaction([...tableNames, ACCOUNTS_TABLE, META_TABLE, PARAMETRES_TABLE]);
  const meta = tx.objectStore(META_TABLE);
  const [records, accounts, invitations, tombstones, structure] = await Promise.all([
    Promise.all(tableNames.map((table) => tx.objectStore(table).getAll())),
    tx.objectStore(ACCOUNTS_TABLE).getAll(),
    meta.get(INVITATIONS_KEY) as Promise<KeyValueRow | undefined>,
    meta.get(TOMBSTONES_META_KEY) as Promise<KeyValueRow | undefined>,
    tx.objectStore(PARAMETRES_TABLE).get(STRUCTURE_KEY) as Promise<KeyValueRow | undefined>,
  ]);
  return snapshotText({
    tables: Object.fromEntries(tableNames.map((table, i) => [table, records[i] ?? []])),
    comptes: accounts,
    invitationsStockees: invitations?.valeur,
    invitationsMemoire: memory.invitations,
    tombstones: tombstones?.valeur,
    structure: overDefaults(structure?.valeur),
  });
}
