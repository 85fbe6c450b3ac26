// The training results of the `formation` table and the number of training records per
// register, as the training screen reads them.
import type { TrainingResult } from '../core/training';
import type { LocalStore } from '../store/database';
import { readCounts } from '../store/record_port';

export const TRAINING_TABLE = 'formation';

// The results of one learner (`apprenant_id`), every module.
export async function readLearnerResults(store: LocalStore, learner: string): Promise<TrainingResult[]> {
  return (await store.db.getAllFromIndex(TRAINING_TABLE, 'apprenant_id', learner)) as TrainingResult[];
}

export async function storeResult(store: LocalStore, result: TrainingResult): Promise<void> {
  await store.db.put(TRAINING_TABLE, result);
}

// Per module id, the records marked `est_formation` in its table, every learner's.
export function countTrainingRecords(store: LocalStore): Promise<Record<string, number>> {
  return readCounts(store, true);
}
