// The synchronisation package: export of the real and sample records with the
// tombstones, and import, which applies the tombstones and merges the tables by record
// version in ONE transaction (a failure part-way changes nothing). Records changed on
// both sides come back as conflicts for the conflict dialog.
import { mergePackageTable, readSyncPackage, syncPackage } from '../core/backup';
import type { Conflict } from '../core/backup';
import { catalogue } from '../core/catalogue';
import { saveFile, textToBase64 } from '../platform/host-bridge';
import type { LocalStore } from '../store/database';
import { JOURNAL_TABLE } from '../store/journal';
import { META_TABLE, PARAMETRES_TABLE } from '../store/key_value';
import { readTable } from '../store/records';
import { applyTombstonesIn, readTombstones } from '../store/tombstones';
import { inWriteTransaction, issueAll } from '../store/transaction';
import { writeFailure } from './backup_file';

export const PACKAGE_INVALID = 'Fichier de synchronisation invalide.';
export const IMPORT_FAILED = "Échec de l'import, aucune donnée modifiée : ";

// A short name of this device that stays the same from one export to the next.
export function deviceName(platform: string = globalThis.navigator?.platform ?? ''): string {
  if (/win/i.test(platform)) return 'Poste Windows';
  if (/linux/i.test(platform)) return 'Poste Linux';
  if (/mac/i.test(platform)) return 'Poste Mac';
  return 'Poste principal';
}

export interface PackageOutcome {
  message: string;
  failed: boolean;
}

export async function exportPackage(store: LocalStore): Promise<PackageOutcome> {
  const modules = catalogue();
  const [tombstones, ...rows] = await Promise.all([
    readTombstones(store), ...modules.map((module) => readTable<unknown>(store, module.table)),
  ]);
  const tables: Record<string, unknown[]> = {};
  modules.forEach((module, i) => (tables[module.table] = rows[i] ?? []));
  const file = syncPackage(tables, tombstones, deviceName(), store.now());
  const saved = await saveFile(file.nom_fichier, 'application/json', textToBase64(file.contenu));
  if (!saved.ok) return { message: saved.message, failed: true };
  return {
    message: `Paquet de synchronisation exporté (incluant ${tombstones.length} suppression(s)). ${saved.message}`,
    failed: false,
  };
}

export interface ImportOutcome extends PackageOutcome {
  conflicts: Conflict[];
}

export async function importPackage(store: LocalStore, text: string, user: string): Promise<ImportOutcome> {
  const received = readSyncPackage(text);
  if (!received) return { message: PACKAGE_INVALID, failed: true, conflicts: [] };
  const tables = catalogue().map((module) => module.table);
  const nowMs = store.now();
  try {
    const totals = await inWriteTransaction(
      store.db, [...tables, PARAMETRES_TABLE, META_TABLE, JOURNAL_TABLE], async (tx) => {
        const deleted = await applyTombstonesIn(tx, store, received.tombstones, user, nowMs);
        let added = 0;
        let replaced = 0;
        const conflicts: Conflict[] = [];
        for (const { table, lignes } of received.tables) {
          const records = tx.objectStore(table);
          const merge = mergePackageTable(table, await records.getAll(), lignes);
          await issueAll(merge.ecritures.map((row) => () => records.put(row)));
          added += merge.ajouts;
          replaced += merge.remplacements;
          conflicts.push(...merge.conflits);
        }
        return { deleted, added, replaced, conflicts };
      });
    const { deleted, added, replaced, conflicts } = totals;
    return {
      message: `Synchronisation : ${added} ajouté(s), ${replaced} mis à jour, ${deleted} supprimé(s), `
        + `${conflicts.length} conflit(s) à arbitrer.`,
      failed: false,
      conflicts,
    };
  } catch (failure) {
    return { message: IMPORT_FAILED + writeFailure(failure), failed: true, conflicts: [] };
  }
}
