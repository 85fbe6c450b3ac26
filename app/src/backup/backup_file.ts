// Export and restore of the encrypted backup. Export: the module tables, the identity in
// use and the activity journal, encrypted under a key derived from the passphrase (typed
// twice) with a fresh salt and IV, saved through the host; the time of a saved backup is
// kept for the dashboard's reminder. Restore: decrypted and checked first (openBackup),
// shown against what the device holds (restorePreview), then, once confirmed, every table
// it holds replaced, the identity stored, the journal taken over and the journal entry
// appended in ONE transaction (applyRestore), so that a failure part-way leaves every
// table as it was.
import { backupEnvelope, backupPayload, planRestore, readBackupEnvelope, restoredJournal } from '../core/backup';
import type { RestorePlan } from '../core/backup';
import { catalogue } from '../core/catalogue';
import { base64ToBytes, bytesToBase64, saveFile } from '../platform/host-bridge';
import type { SaveResult } from '../platform/host-bridge';
import { randomBytes } from '../platform/random';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { META_TABLE, PARAMETRES_TABLE, putMeta } from '../store/key_value';
import { readTable } from '../store/records';
import { inWriteTransaction, issueAll } from '../store/transaction';
import { STRUCTURE_KEY } from '../ui/organisation/organisation_identity';
import type { JournalEntry } from '../types/store';
import { BACKUP_ITERATIONS, decryptBytes, deriveBackupKey, encryptBytes } from './backup_crypto';
import { LAST_BACKUP_KEY } from './backup_reminder';

export const PASSPHRASE_TOO_SHORT = 'La phrase secrète doit contenir au moins 6 caractères.';
export const PASSPHRASES_DIFFER = 'Les deux saisies de la phrase secrète ne sont pas identiques.';
export const BACKUP_INVALID = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const BACKUP_FAILED = 'Échec de la sauvegarde.';
export const RESTORE_FAILED = 'Échec de la restauration, aucune donnée modifiée : ';

// What the dialog shows while it works: the key derivation, then the rest.
export type BackupPhase = 'derivation' | 'ecriture';
export type PhaseReport = (phase: BackupPhase) => void;

// A refusal to show in the dialog, which stays open.
export class BackupRefusal extends Error {}

// At least 6 characters (code points).
export function checkPassphrase(passphrase: string): void {
  if ([...passphrase].length < 6) throw new BackupRefusal(PASSPHRASE_TOO_SHORT);
}

// A new passphrase: at least 6 characters, typed the same way twice (one typo would
// make the file unreadable for ever).
export function checkNewPassphrase(passphrase: string, confirmation: string): void {
  checkPassphrase(passphrase);
  if (confirmation !== passphrase) throw new BackupRefusal(PASSPHRASES_DIFFER);
}

async function moduleTables(store: LocalStore): Promise<Record<string, unknown[]>> {
  const tables: Record<string, unknown[]> = {};
  const modules = catalogue();
  const rows = await Promise.all(modules.map((module) => readTable<unknown>(store, module.table)));
  modules.forEach((module, i) => (tables[module.table] = rows[i] ?? []));
  return tables;
}

// Builds, encrypts and saves a backup, and keeps the time of a saved one; resolves with
// the save's result (which may be a failure to write). Building or encrypting failures
// reject with BackupRefusal.
export async function exportBackup(
  store: LocalStore, structure: unknown, passphrase: string, confirmation: string,
  report: PhaseReport = () => undefined,
): Promise<SaveResult> {
  checkNewPassphrase(passphrase, confirmation);
  let file: string;
  let content: string;
  const nowMs = store.now();
  try {
    const journal = (await store.db.getAll(JOURNAL_TABLE)) as JournalEntry[];
    const payload = backupPayload(await moduleTables(store), structure, journal, nowMs);
    const salt = randomBytes(16) as Uint8Array<ArrayBuffer>;
    const iv = randomBytes(12) as Uint8Array<ArrayBuffer>;
    report('derivation');
    const key = await deriveBackupKey(passphrase, salt, BACKUP_ITERATIONS, 'encrypt');
    report('ecriture');
    const data = await encryptBytes(key, iv, new TextEncoder().encode(payload.charge));
    file = payload.nom_fichier;
    content = backupEnvelope(bytesToBase64(salt), bytesToBase64(iv), bytesToBase64(data));
  } catch (failure) {
    const text = failure instanceof Error ? failure.message : '';
    throw new BackupRefusal(text || BACKUP_FAILED);
  }
  const saved = await saveFile(file, 'application/json', content);
  if (saved.ok) {
    // The file is saved whatever happens here: a time that cannot be kept only brings the
    // dashboard's reminder back sooner.
    await putMeta(store, LAST_BACKUP_KEY, new Date(nowMs).toISOString()).catch(() => undefined);
  }
  return saved;
}

// The file's payload, decrypted and read; BackupRefusal(BACKUP_INVALID) for any failure.
// Nothing is written.
export async function openBackup(
  fileText: string, passphrase: string, user: string, report: PhaseReport = () => undefined,
): Promise<RestorePlan> {
  checkPassphrase(passphrase);
  const envelope = readBackupEnvelope(fileText);
  if (!envelope) throw new BackupRefusal(BACKUP_INVALID);
  try {
    report('derivation');
    const key = await deriveBackupKey(passphrase, base64ToBytes(envelope.sel), envelope.iterations, 'decrypt');
    report('ecriture');
    const plain = await decryptBytes(key, base64ToBytes(envelope.iv), base64ToBytes(envelope.donnees));
    const plan = planRestore(new TextDecoder('utf-8', { fatal: true }).decode(plain), user);
    if (plan) return plan;
  } catch {
    // Wrong key, altered bytes, not UTF-8: the one message below.
  }
  throw new BackupRefusal(BACKUP_INVALID);
}

// Why a write transaction failed, in French.
export function writeFailure(failure: unknown): string {
  const name = failure instanceof DOMException ? failure.name : '';
  if (name === 'DataError') return 'une fiche sans identifiant';
  if (name === 'QuotaExceededError') return 'espace de stockage insuffisant';
  return failure instanceof Error ? failure.message : String(failure);
}

export interface Restored {
  message: string;
  // The identity the payload holds (a map), to lay over the defaults and use.
  structure: Record<string, unknown> | null;
}

// One register in the restore preview: its records in the file (null when the file does
// not hold the register, which then keeps its records) and on this device.
export interface RegisterCounts {
  nom: string;
  fichier: number | null;
  appareil: number;
}

export interface RestorePreview {
  exportedAt: string;  // ISO time of the export, "" when the file does not say
  registers: RegisterCounts[];
  // The file's journal: its entries and, when its chain does not verify, the first bad
  // index; null for an older file without journal.
  fileJournal: { entries: number; brokenAt: number | null } | null;
  deviceJournal: number;
}

// What the file holds against what this device holds, read before anything is replaced.
export async function restorePreview(store: LocalStore, plan: RestorePlan): Promise<RestorePreview> {
  const registers = await Promise.all(catalogue().map(async (module) => ({
    nom: module.nom,
    fichier: plan.tables.find((table) => table.table === module.table)?.lignes.length ?? null,
    appareil: await store.db.count(module.table),
  })));
  const journal = plan.journal_fichier;
  return {
    exportedAt: plan.exporte_le,
    registers,
    fileJournal: journal && { entries: journal.entrees.length, brokenAt: journal.intacte ? null : journal.index },
    deviceJournal: await store.db.count(JOURNAL_TABLE),
  };
}

// Replaces the tables the backup holds, stores its identity, takes over its journal when
// its chain verifies (the device's own entries chained after it) and journals
// RESTAURATION_SAUVEGARDE, all or nothing. Rejects with BackupRefusal.
export async function applyRestore(store: LocalStore, plan: RestorePlan): Promise<Restored> {
  const tables = catalogue().map((module) => module.table);
  const nowMs = store.now();
  let message = plan.message;
  try {
    await inWriteTransaction(store.db, [...tables, PARAMETRES_TABLE, META_TABLE, JOURNAL_TABLE], async (tx) => {
      for (const { table, lignes } of plan.tables) {
        const records = tx.objectStore(table);
        await issueAll([() => records.clear(), ...lignes.map((row) => () => records.put(row))]);
      }
      if (plan.structure) await tx.objectStore(PARAMETRES_TABLE).put({ cle: STRUCTURE_KEY, valeur: plan.structure });
      if (plan.journal_fichier) {
        const journal = tx.objectStore(JOURNAL_TABLE);
        const restored = restoredJournal(plan.journal_fichier.entrees, (await journal.getAll()) as JournalEntry[]);
        if (restored.remplace) {
          await issueAll([() => journal.clear(), ...restored.entrees.map((entry) => () => journal.put(entry))]);
        }
        message += restored.message;
      }
      await appendInTransaction(tx, store, plan.journal, nowMs);
    });
  } catch (failure) {
    throw new BackupRefusal(RESTORE_FAILED + writeFailure(failure));
  }
  return { message, structure: plan.structure };
}

// Opens the file and restores it at once (no preview).
export async function restoreBackup(
  store: LocalStore, fileText: string, passphrase: string, user: string, report: PhaseReport = () => undefined,
): Promise<Restored> {
  return applyRestore(store, await openBackup(fileText, passphrase, user, report));
}
