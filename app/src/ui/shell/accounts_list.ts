// The accounts of the host device in creation order (the owner first).
import type { LocalStore } from '../../store/database';
import { readTable } from '../../store/records';
import type { Account } from '../../types/store';

export const ACCOUNTS_TABLE = 'comptes';

export function inCreationOrder(accounts: readonly Account[]): Account[] {
  return [...accounts].sort((a, b) =>
    a.cree_le < b.cree_le ? -1 : a.cree_le > b.cree_le ? 1 : a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}

export async function readAccounts(store: LocalStore): Promise<Account[]> {
  return inCreationOrder(await readTable<Account>(store, ACCOUNTS_TABLE));
}
