// The backup file, the synchronisation package and the conflict rules, from the core.
// Byte strings cross as Base64 texts.
import { call, callAnswer } from './core';
import type { JournalEntry, JournalFields, StoredRecord, Tombstone } from '../types/store';

export interface BackupPayload {
  charge: string;        // compact JSON, the text to encrypt
  nom_fichier: string;   // "btv-sauvegarde-<ms>.kolvar.json"
}

// The payload of the module tables, the identity and the activity journal.
export function backupPayload(
  tables: Record<string, unknown[]>, structure: unknown, journal: readonly JournalEntry[], nowMs: number,
): BackupPayload {
  return call<BackupPayload>('charge_sauvegarde', { tables, structure, journal, maintenant_ms: nowMs });
}

// The envelope file (two-space JSON, byte lists) as Base64, ready to be saved.
export function backupEnvelope(sel: string, iv: string, donnees: string): string {
  return call<string>('enveloppe_sauvegarde', { sel, iv, donnees });
}

export interface BackupEnvelope {
  sel: string;
  iv: string;
  donnees: string;
  iterations: number;
}

// The envelope of a backup file's text; null when the text is not one.
export function readBackupEnvelope(text: string): BackupEnvelope | null {
  const answer = callAnswer<BackupEnvelope>('lire_enveloppe_sauvegarde', { texte: text });
  return answer.ok ? answer.valeur ?? null : null;
}

export interface RestoreTable {
  table: string;
  lignes: StoredRecord[];
}

// The journal a backup holds (absent from older files), and whether its chain verifies.
export interface FileJournal {
  entrees: JournalEntry[];
  intacte: boolean;
  index: number;  // the first bad entry when the chain does not verify
}

export interface RestorePlan {
  tables: RestoreTable[];
  structure: Record<string, unknown> | null;
  exporte_le: string;                  // ISO time of the export, "" when the file has none
  journal: JournalFields;              // the restore's own journal entry
  journal_fichier: FileJournal | null;
  message: string;
}

// What restoring the decrypted payload writes; null when it is not a JSON object.
export function planRestore(payloadText: string, user: string): RestorePlan | null {
  const answer = callAnswer<RestorePlan>('planifier_restauration', { charge: payloadText, utilisateur: user });
  return answer.ok ? answer.valeur ?? null : null;
}

export interface RestoredJournal {
  remplace: boolean;        // the file's chain verified: `entrees` is the new journal
  entrees: JournalEntry[];
  du_fichier: number;
  de_l_appareil: number;
  index: number;
  message: string;          // what the restore message adds, beginning with a space
}

// The journal after a restore: the file's verified chain, then the device's own entries
// chained again; the device's journal kept when the file's chain does not verify.
export function restoredJournal(
  fileEntries: readonly JournalEntry[], deviceEntries: readonly JournalEntry[],
): RestoredJournal {
  return call<RestoredJournal>('journal_restaure', { fichier: fileEntries, appareil: deviceEntries });
}

// The dashboard's reminder to make a backup ("" when none is due): more than 7 days
// since `lastBackup` (ISO time, "" when none), or none made on a device holding records.
export function backupReminder(lastBackup: string, nowMs: number, hasRecords: boolean): string {
  return call<string>('rappel_sauvegarde', { derniere: lastBackup, maintenant_ms: nowMs, fiches: hasRecords });
}

export interface SyncPackageFile {
  contenu: string;
  nom_fichier: string;  // "sync-btv-<ms>.json"
}

// The package of `tables` (training records left out) and the tombstones.
export function syncPackage(
  tables: Record<string, unknown[]>, tombstones: readonly Tombstone[], device: string, nowMs: number,
): SyncPackageFile {
  return call<SyncPackageFile>('paquet_sync', { tables, tombstones, appareil: device, maintenant_ms: nowMs });
}

export interface ReceivedPackage {
  tombstones: Tombstone[];
  tables: { table: string; lignes: unknown[] }[];
}

// A received package's tombstones and module tables; null when the text is not a package.
export function readSyncPackage(text: string): ReceivedPackage | null {
  const answer = callAnswer<ReceivedPackage>('lire_paquet_sync', { texte: text });
  return answer.ok ? answer.valeur ?? null : null;
}

export type ConflictSource = 'paquet' | 'wifi';

// One record changed on two sides.
export interface Conflict {
  table: string;
  id: string;
  local: StoredRecord;
  distant: StoredRecord;
  source: ConflictSource;
}

export interface TableMerge {
  ecritures: StoredRecord[];
  ajouts: number;
  remplacements: number;
  conflits: Conflict[];
}

export function mergePackageTable(table: string, local: unknown[], received: unknown[]): TableMerge {
  return call<TableMerge>('fusionner_table_paquet', { table, locales: local, recues: received });
}

export interface ComparisonRow {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  different: boolean;
}

export interface ConflictComparison {
  module: string;
  fiche: string;
  version_locale: number;
  version_distante: number;
  lignes: ComparisonRow[];
}

export function compareConflict(conflict: Conflict): ConflictComparison {
  return call<ConflictComparison>('comparer_conflit', {
    table: conflict.table, id: conflict.id, local: conflict.local, distant: conflict.distant,
  });
}

export type ConflictChoice = 'local' | 'distant';

export interface ConflictResolution {
  fiche: StoredRecord;
  journal: JournalFields;
  message: string;
}

export function resolveConflictPlan(
  conflict: Conflict, choice: ConflictChoice, nowMs: number, opUuid: string, user: string,
): ConflictResolution {
  return call<ConflictResolution>('resoudre_conflit', {
    table: conflict.table, id: conflict.id, local: conflict.local, distant: conflict.distant, choix: choice,
    maintenant_ms: nowMs, op_uuid: opUuid, utilisateur: user,
  });
}
