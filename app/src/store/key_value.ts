// Get and put by `cle` on the two key-value tables, `parametres` (organisation
// settings) and `meta` (tombstones, team invitations).
import type { KeyValueRow } from '../types/store';
import type { LocalStore } from './database';

export const PARAMETRES_TABLE = 'parametres';
export const META_TABLE = 'meta';

type KeyValueTable = typeof PARAMETRES_TABLE | typeof META_TABLE;

// The value under `cle`, or undefined when there is none.
async function getValue(store: LocalStore, table: KeyValueTable, cle: string): Promise<unknown> {
  const row = (await store.db.get(table, cle)) as KeyValueRow | undefined;
  return row?.valeur;
}

async function putValue(store: LocalStore, table: KeyValueTable, cle: string, valeur: unknown): Promise<void> {
  await store.db.put(table, { cle, valeur } satisfies KeyValueRow);
}

export const getParametre = (store: LocalStore, cle: string) => getValue(store, PARAMETRES_TABLE, cle);
export const putParametre = (store: LocalStore, cle: string, valeur: unknown) =>
  putValue(store, PARAMETRES_TABLE, cle, valeur);
export const getMeta = (store: LocalStore, cle: string) => getValue(store, META_TABLE, cle);
export const putMeta = (store: LocalStore, cle: string, valeur: unknown) => putValue(store, META_TABLE, cle, valeur);
