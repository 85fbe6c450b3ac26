// When the last backup of this device was made: kept in `meta` by the export, read by the
// dashboard's reminder.
import { backupReminder } from '../core/backup';
import type { LocalStore } from '../store/database';
import { getMeta } from '../store/key_value';

export const LAST_BACKUP_KEY = 'derniere_sauvegarde';

// The dashboard's sentence ("" when no backup is due), for a device holding `records`.
export async function readBackupReminder(store: LocalStore, records: number): Promise<string> {
  const last = await getMeta(store, LAST_BACKUP_KEY);
  return backupReminder(typeof last === 'string' ? last : '', store.now(), records > 0);
}
