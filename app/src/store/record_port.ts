// The one way the screens (module screen, record form, quick creation, CSV import,
// dashboard counts) read and write business records: read a table, save, delete,
// subscribe to changes. Two implementations: the local store (the host device, and
// the training records of any device, kept in that device's own database) and the
// Wi-Fi client (a collaborator device outside training: the snapshot copy, mutations
// and the offline queue). `recordPortFor` picks one from the device kind and the
// training flag, so no screen branches on either.
import type { DeviceKind } from '../core/accounts';
import { catalogue } from '../core/catalogue';
import type { IncomingValues, StoredRecord } from '../types/store';
import type { LocalStore } from './database';
import { bulkDelete, readTable, saveRecord } from './records';

// What became of a save: stored (or accepted by the Wi-Fi host), kept in the offline
// queue, sent to the conflict dialog, or refused. `message` is the writer's own text
// when it has one; the screen falls back on its usual sentences.
export type SaveOutcome =
  | { kind: 'enregistre'; record: StoredRecord; message?: string }
  | { kind: 'hors_ligne'; record: StoredRecord; message?: string }
  | { kind: 'conflit'; message?: string }
  | { kind: 'refus'; message?: string };

// A group deletion: how many ids went (accepted or queued), and the refusal that
// stopped it, if any.
export interface DeleteOutcome {
  deleted: number;
  refusal?: string;
}

// Per module id, the number of records that are not training records.
export type Counts = Record<string, number>;

export interface RecordPort {
  // Every record of a table the screens may show (the screen keeps those of its mode).
  readTable(table: string): Promise<StoredRecord[]>;
  // `baseVersion`: the version of the copy that was edited (null while creating).
  save(table: string, values: IncomingValues, baseVersion: number | null): Promise<SaveOutcome>;
  remove(table: string, ids: readonly string[]): Promise<DeleteOutcome>;
  counts(): Promise<Counts>;
  // Called whenever the records may have changed outside the caller's own writes.
  subscribe(listener: () => void): () => void;
}

export function countOf(records: readonly Pick<StoredRecord, 'est_formation'>[]): number {
  return records.reduce((total, record) => total + (record.est_formation === true ? 0 : 1), 0);
}

export function totalCount(counts: Counts): number {
  return Object.values(counts).reduce((total, count) => total + count, 0);
}

// A small listener set shared by the implementations.
export class ChangeSignal {
  private readonly listeners = new Set<() => void>();

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  emit(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

// The device's own database: a save is always stored (or rejects); the journal names
// `user`; training records carry the training flag.
// `elsewhere` tells of records changed outside the page's own writes (collaborators'
// changes taken in by the host).
export class LocalRecordPort implements RecordPort {
  constructor(
    private readonly store: LocalStore,
    private readonly user: string,
    private readonly training: boolean,
    private readonly elsewhere: ChangeSignal,
  ) {}

  readTable(table: string): Promise<StoredRecord[]> {
    return readTable(this.store, table);
  }

  async save(table: string, values: IncomingValues): Promise<SaveOutcome> {
    const record = await saveRecord(this.store, table, values, this.user, this.training ? 'formation' : 'normal');
    return { kind: 'enregistre', record };
  }

  async remove(table: string, ids: readonly string[]): Promise<DeleteOutcome> {
    return { deleted: await bulkDelete(this.store, table, ids, this.user) };
  }

  async counts(): Promise<Counts> {
    return readCounts(this.store);
  }

  subscribe(listener: () => void): () => void {
    return this.elsewhere.subscribe(listener);
  }
}

// One count per module id, from the device's tables (one read transaction): the
// ordinary records, or with `training` the training records.
export async function readCounts(store: LocalStore, training = false): Promise<Counts> {
  const modules = catalogue();
  const tx = store.db.transaction(modules.map((module) => module.table));
  const tables = await Promise.all(modules.map((module) => tx.objectStore(module.table).getAll()));
  const counts: Counts = {};
  modules.forEach((module, i) => {
    const records = (tables[i] ?? []) as StoredRecord[];
    counts[module.id] = training ? records.length - countOf(records) : countOf(records);
  });
  return counts;
}

// The port of the screens: the Wi-Fi client on a collaborator device outside
// training, the local store everywhere else.
export function recordPortFor(
  device: DeviceKind, training: boolean, ports: { local: (training: boolean) => RecordPort; wifi: RecordPort | null },
): RecordPort {
  if (device === 'collaborateur' && !training && ports.wifi) return ports.wifi;
  return ports.local(training);
}
