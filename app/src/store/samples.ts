// The sample records: three per module from the catalogue, written straight into the
// module tables (no per-record journal entry, tombstones untouched) and cleared the
// same way; each operation leaves one journal entry with the number of records.
import { catalogue, recompute } from '../core/catalogue';
import { isoTime } from '../core/store';
import type { JsonValue, StoredRecord } from '../types/store';
import type { LocalStore } from './database';
import { appendInTransaction, JOURNAL_TABLE } from './journal';
import { inWriteTransaction } from './transaction';

export const SAMPLES_TARGET = 'tous_modules';

// "ex-module1-1": the id of a module's sample of rank 1 to 3.
export function sampleId(moduleId: string, rank: number): string {
  return `ex-${moduleId}-${rank}`;
}

// Writes every sample whose id is not in its table yet (a sample turned into a real
// record by a save keeps its id and is skipped), with its computed fields, and
// journals GENERATION_EXEMPLES "nb=" + the number written, also when 0. One
// transaction: all of it is written, or nothing. Returns the number written.
export async function generateSamples(store: LocalStore, user: string): Promise<number> {
  const modules = catalogue();
  const nowMs = store.now();
  const stamp = isoTime(nowMs);
  const tables = modules.map((module) => module.table);
  return inWriteTransaction(store.db, [...tables, JOURNAL_TABLE], async (tx) => {
    let written = 0;
    for (const module of modules) {
      const records = tx.objectStore(module.table);
      for (const [index, values] of module.exemples.entries()) {
        const id = sampleId(module.id, index + 1);
        if ((await records.count(id)) > 0) continue;
        const computed = recompute(module.id, values) as Record<string, JsonValue>;
        const record: StoredRecord = {
          ...computed,
          id,
          op_uuid: `op-${id}`,
          cree_le: stamp,
          modifie_le: stamp,
          version_enregistrement: 1,
          est_exemple: true,
          est_formation: false,
        };
        await records.add(record);
        written += 1;
      }
    }
    const entry = { utilisateur: user, action: 'GENERATION_EXEMPLES', cible: SAMPLES_TARGET, details: `nb=${written}` };
    await appendInTransaction(tx, store, entry, nowMs);
    return written;
  });
}

// Deletes every record marked `est_exemple` true from the module tables, leaves no
// tombstone, and journals EFFACEMENT_EXEMPLES "nb=" + the number deleted. One
// transaction. Returns the number deleted.
export async function clearSamples(store: LocalStore, user: string): Promise<number> {
  const tables = catalogue().map((module) => module.table);
  const nowMs = store.now();
  return inWriteTransaction(store.db, [...tables, JOURNAL_TABLE], async (tx) => {
    let deleted = 0;
    for (const table of tables) {
      const records = tx.objectStore(table);
      let cursor = await records.openCursor();
      while (cursor) {
        if ((cursor.value as StoredRecord).est_exemple === true) {
          await cursor.delete();
          deleted += 1;
        }
        cursor = await cursor.continue();
      }
    }
    const entry = { utilisateur: user, action: 'EFFACEMENT_EXEMPLES', cible: SAMPLES_TARGET, details: `nb=${deleted}` };
    await appendInTransaction(tx, store, entry, nowMs);
    return deleted;
  });
}
