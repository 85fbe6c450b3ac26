// The per-module record counts of the shell: records that are not training records,
// sample records included.
import { catalogue } from '../../core/catalogue';
import type { LocalStore } from '../../store/database';
import type { StoredRecord } from '../../types/store';

export type Counts = Record<string, number>;

export function countOf(records: readonly Pick<StoredRecord, 'est_formation'>[]): number {
  return records.reduce((total, record) => total + (record.est_formation === true ? 0 : 1), 0);
}

// One count per module id, from the host device's tables (one read transaction).
export async function readCounts(store: LocalStore): Promise<Counts> {
  const modules = catalogue();
  const tx = store.db.transaction(modules.map((module) => module.table));
  const tables = await Promise.all(modules.map((module) => tx.objectStore(module.table).getAll()));
  const counts: Counts = {};
  modules.forEach((module, i) => {
    counts[module.id] = countOf((tables[i] ?? []) as StoredRecord[]);
  });
  return counts;
}

export function totalCount(counts: Counts): number {
  return Object.values(counts).reduce((total, count) => total + count, 0);
}
