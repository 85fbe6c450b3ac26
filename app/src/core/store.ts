// The store's rules, from the core: record stamping, tombstone lists, journal entries
// and their verification, timestamps and UUIDs. Every call is synchronous, so the
// store runs them inside its open IndexedDB transactions.
import { call } from './core';
import type {
  IncomingValues, JournalEntry, JournalFields, JournalVerification, StoredRecord, Tombstone,
} from '../types/store';

export const TOMBSTONES_META_KEY = 'tombstones_sync';

export interface SaveIdentity {
  id: string;
  op_uuid: string;
}

// The record id and write id of a save: the incoming ones when they are non-empty
// texts, else the new UUIDs given.
export function saveIdentity(values: IncomingValues, newId: string, newOpUuid: string): SaveIdentity {
  return call<SaveIdentity>('identite_enregistrement', {
    valeurs: values, nouvel_id: newId, nouvel_op_uuid: newOpUuid,
  });
}

export interface SavePlanInput {
  table: string;
  identity: SaveIdentity;
  stored: StoredRecord | null;
  values: IncomingValues;
  nowMs: number;
  user: string;
  training: boolean;
}

export interface SavePlan {
  resultat: 'creation' | 'modification' | 'deja_applique';
  // The record to write and return; for 'deja_applique' the stored one, not rewritten.
  fiche: StoredRecord;
  // The journal entry to append (and the tombstone to drop); null in training mode
  // and for 'deja_applique'.
  journal: JournalFields | null;
}

export function planSave(input: SavePlanInput): SavePlan {
  return call<SavePlan>('planifier_enregistrement', {
    table: input.table, id: input.identity.id, op_uuid: input.identity.op_uuid, stocke: input.stored,
    valeurs: input.values, maintenant_ms: input.nowMs, utilisateur: input.user, formation: input.training,
  });
}

// The stored meta value as a tombstone list: anything but a list reads as [].
export function readTombstoneList(stored: unknown): Tombstone[] {
  return call<Tombstone[]>('lire_tombstones', { valeur: stored ?? null });
}

// The stored list with every incoming tombstone set in order, the last 2000 kept.
export function mergeTombstoneLists(stored: unknown, incoming: readonly Tombstone[]): Tombstone[] {
  return call<Tombstone[]>('fusionner_tombstones', { tombstones: stored ?? null, entrants: incoming });
}

// The stored list without the record's tombstones; null when it had none.
export function tombstonesWithout(stored: unknown, table: string, id: string): Tombstone[] | null {
  return call<Tombstone[] | null>('retirer_tombstone', { tombstones: stored ?? null, table, id });
}

export interface BulkDeletePlan {
  tombstones: Tombstone[];
  journal: JournalFields;
}

// One tombstone per id at `nowMs`, and the SUPPRESSION_GROUPEE entry; null for no ids.
export function planBulkDelete(
  stored: unknown, table: string, ids: readonly string[], nowMs: number, user: string,
): BulkDeletePlan | null {
  return call<BulkDeletePlan | null>('planifier_suppression_groupee', {
    tombstones: stored ?? null, table, ids, maintenant_ms: nowMs, utilisateur: user,
  });
}

export interface ApplyTombstonesPlan {
  // Records of the module tables to delete when they exist, each once.
  suppressions: { table: string; id: string }[];
  // The merged list to store; null when nothing was received.
  tombstones: Tombstone[] | null;
}

export function planApplyTombstones(stored: unknown, incoming: readonly Tombstone[]): ApplyTombstonesPlan {
  return call<ApplyTombstonesPlan>('planifier_application_tombstones', {
    tombstones: stored ?? null, entrants: incoming,
  });
}

// The SYNC_TOMBSTONES entry for `deleted` records; null when none was deleted.
export function applyTombstonesJournal(deleted: number, user: string): JournalFields | null {
  return call<JournalFields | null>('journal_application_tombstones', { nombre: deleted, utilisateur: user });
}

// The entry chained after `last` (the last entry in chain order, or null), always
// timed after it.
export function journalEntry(
  last: JournalEntry | null, fields: JournalFields, nowMs: number, id: string,
): JournalEntry {
  return call<JournalEntry>('entree_journal', { derniere: last, ...fields, maintenant_ms: nowMs, id });
}

// Walks the entries (any order) in chain order.
export function verifyJournalEntries(entries: readonly JournalEntry[]): JournalVerification {
  return call<JournalVerification>('verifier_journal', { entrees: entries });
}

// Unix milliseconds → "YYYY-MM-DDTHH:MM:SS.mmmZ".
export function isoTime(ms: number): string {
  return call<string>('heure_iso', { ms });
}

// 16 random bytes → a version-4 UUID text.
export function uuidFromBytes(bytes: Uint8Array): string {
  return call<string>('uuid_v4', { octets: Array.from(bytes) });
}
