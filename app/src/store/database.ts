// The local database of the host device: its name, its one layout (version 1, no
// migration) and the handle every store operation works through.
import { openDB } from 'idb';
import type { IDBPDatabase } from 'idb';
import { catalogue, productConfiguration } from '../core/catalogue';
import { newUuid } from '../platform/random';

export const LAYOUT_VERSION = 1;

export interface TableLayout {
  name: string;
  key: string;
  indexes: string[];
}

// "kolvar_" + the package identifier with every character other than an ASCII
// letter or digit replaced by "_".
export function databaseName(packageId: string): string {
  return 'kolvar_' + packageId.replace(/[^A-Za-z0-9]/g, '_');
}

// Every table with its key and indexes: the fixed ones, then one per module of the
// catalogue, indexed on `cree_le`, `est_exemple`, `est_formation` and its first four
// list columns (a name already present is skipped).
export function databaseLayout(): TableLayout[] {
  const fixed: TableLayout[] = [
    { name: 'comptes', key: 'id', indexes: ['identifiant', 'role', 'actif'] },
    { name: 'parametres', key: 'cle', indexes: [] },
    { name: 'journal', key: 'id', indexes: ['horodatage', 'action', 'cible'] },
    { name: 'meta', key: 'cle', indexes: [] },
    { name: 'formation', key: 'id', indexes: ['apprenant_id', 'module_id', 'etat'] },
  ];
  const modules = catalogue().map((module): TableLayout => {
    const indexes = ['cree_le', 'est_exemple', 'est_formation'];
    for (const column of module.colonnes.slice(0, 4)) {
      if (!indexes.includes(column)) indexes.push(column);
    }
    return { name: module.table, key: 'id', indexes };
  });
  return [...fixed, ...modules];
}

// The open database and the clock and identity source its writes use (replaceable
// in tests).
export interface LocalStore {
  db: IDBPDatabase;
  now(): number;
  newUuid(): string;
}

export interface OpenOptions {
  now?: () => number;
  newUuid?: () => string;
}

// Opens the database, creating every table at the first start. The core must be loaded.
export async function openStore(options: OpenOptions = {}): Promise<LocalStore> {
  const layout = databaseLayout();
  const db = await openDB(databaseName(productConfiguration().identifiantPaquet), LAYOUT_VERSION, {
    upgrade(database) {
      for (const table of layout) {
        if (database.objectStoreNames.contains(table.name)) continue;
        const store = database.createObjectStore(table.name, { keyPath: table.key });
        for (const index of table.indexes) store.createIndex(index, index);
      }
    },
  });
  return { db, now: options.now ?? Date.now, newUuid: options.newUuid ?? newUuid };
}
