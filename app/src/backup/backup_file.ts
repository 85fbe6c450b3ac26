// Export and restore of the encrypted backup. Export: the module tables and the
// identity in use, encrypted under a key derived from the passphrase with a fresh salt
// and IV, saved through the host. Restore: decrypted and checked first, then every
// table it holds replaced, the identity stored and the journal entry appended in ONE
// transaction, so that a failure part-way leaves every table as it was.
import { backupEnvelope, backupPayload, planRestore, readBackupEnvelope } from '../core/backup';
import type { RestorePlan } from '../core/backup';
import { catalogue } from '../core/catalogue';
import { base64ToBytes, bytesToBase64, saveFile } from '../platform/host-bridge';
import type { SaveResult } from '../platform/host-bridge';
import { randomBytes } from '../platform/random';
import type { LocalStore } from '../store/database';
import { appendInTransaction, JOURNAL_TABLE } from '../store/journal';
import { META_TABLE, PARAMETRES_TABLE } from '../store/key_value';
import { readTable } from '../store/records';
import { inWriteTransaction, issueAll } from '../store/transaction';
import { STRUCTURE_KEY } from '../ui/organisation/organisation_identity';
import { BACKUP_ITERATIONS, decryptBytes, deriveBackupKey, encryptBytes } from './backup_crypto';

export const PASSPHRASE_TOO_SHORT = 'La phrase secrète doit contenir au moins 6 caractères.';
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

async function moduleTables(store: LocalStore): Promise<Record<string, unknown[]>> {
  const tables: Record<string, unknown[]> = {};
  const modules = catalogue();
  const rows = await Promise.all(modules.map((module) => readTable<unknown>(store, module.table)));
  modules.forEach((module, i) => (tables[module.table] = rows[i] ?? []));
  return tables;
}

// Builds, encrypts and saves a backup; resolves with the save's result (which may be a
// failure to write). Building or encrypting failures reject with BackupRefusal.
export async function exportBackup(
  store: LocalStore, structure: unknown, passphrase: string, report: PhaseReport = () => undefined,
): Promise<SaveResult> {
  checkPassphrase(passphrase);
  let file: string;
  let content: string;
  try {
    const payload = backupPayload(await moduleTables(store), structure, store.now());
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
  return saveFile(file, 'application/json', content);
}

// The file's payload, decrypted and read; BackupRefusal(BACKUP_INVALID) for any failure.
async function openBackup(fileText: string, passphrase: string, user: string, report: PhaseReport): Promise<RestorePlan> {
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

// Replaces the tables the backup holds, stores its identity and journals
// RESTAURATION_SAUVEGARDE, all or nothing. Rejects with BackupRefusal.
export async function restoreBackup(
  store: LocalStore, fileText: string, passphrase: string, user: string, report: PhaseReport = () => undefined,
): Promise<Restored> {
  checkPassphrase(passphrase);
  const plan = await openBackup(fileText, passphrase, user, report);
  const tables = catalogue().map((module) => module.table);
  const nowMs = store.now();
  try {
    await inWriteTransaction(store.db, [...tables, PARAMETRES_TABLE, META_TABLE, JOURNAL_TABLE], async (tx) => {
      for (const { table, lignes } of plan.tables) {
        const records = tx.objectStore(table);
        await issueAll([() => records.clear(), ...lignes.map((row) => () => records.put(row))]);
      }
      if (plan.structure) await tx.objectStore(PARAMETRES_TABLE).put({ cle: STRUCTURE_KEY, valeur: plan.structure });
      await appendInTransaction(tx, store, plan.journal, nowMs);
    });
  } catch (failure) {
    throw new BackupRefusal(RESTORE_FAILED + writeFailure(failure));
  }
  return { message: plan.message, structure: plan.structure };
}
