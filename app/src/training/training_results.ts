// The training results of the `formation` table and the number of training records per
// register, as the training screen reads them.
import { catalogue } from '../core/catalogue';
import type { TrainingResult } from '../core/training';
import type { LocalStore } from '../store/database';
import type { StoredRecord } from '../types/store';

export const TRAINING_TABLE = 'formation';

// The results of one learner (`apprenant_id`), every module.
export async function readLearnerResults(store: LocalStore, learner: string): Promise<TrainingResult[]> {
  return (await store.db.getAllFromIndex(TRAINING_TABLE, 'apprenant_id', learner)) as TrainingResult[];
}

export async function storeResult(store: LocalStore, result: TrainingResult): Promise<void> {
  await store.db.put(TRAINING_TABLE, result);
}

// Per module id, the records marked `est_formation` in its table, every learner's.
export async function countTrainingRecords(store: LocalStore): Promise<Record<string, number>> {
  const modules = catalogue();
  const tx = store.db.transaction(modules.map((module) => module.table));
  const tables = await Promise.all(modules.map((module) => tx.objectStore(module.table).getAll()));
  const counts: Record<string, number> = {};
  modules.forEach((module, i) => {
    counts[module.id] = ((tables[i] ?? []) as StoredRecord[]).filter((record) => record.est_formation === true).length;
  });
  return counts;
}
