// The collaborator client: a signed-in collaborator device works on an in-memory copy
// of the host's registers taken from the snapshot, sends each change as a mutation,
// keeps what it cannot send in the offline queue, replays it when the network comes
// back, and hands version conflicts to the shared conflict dialog. It is the record
// port of a collaborator device outside training.
import type { ConflictQueue, ConflictResolver } from '../backup/conflict_queue';
import type { Conflict } from '../core/backup';
import { ChangeSignal, countOf } from '../store/record_port';
import type { Counts, DeleteOutcome, RecordPort, SaveOutcome } from '../store/record_port';
import type { IncomingValues, StoredRecord } from '../types/store';
import type { OfflineQueue, QueuedOperation } from './offline_queue';
import { replayOn } from './offline_queue';
import { readSnapshot, sendOperation, signOut } from './wifi_api';
import type { Fetch, MutationRequest, SendAnswer, SnapshotBody } from './wifi_api';
import type { WifiAccount, WifiSignIn } from './wifi_token';

export const OFFLINE_MESSAGE =
  'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.';
export const CONFLICT_MESSAGE = 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.';
export const DISCONNECTED_MESSAGE = 'Vous avez été déconnecté de l\'équipe.';

export interface WifiClientDeps {
  fetch: Fetch;
  queue: OfflineQueue;
  // The session store's token (an empty value removes it).
  token: { read(): string; write(token: string): void };
  conflicts: ConflictQueue;
  // The module tables of the catalogue and the module id of each.
  modules: readonly { id: string; table: string }[];
  now: () => number;
  newUuid: () => string;
}

// What the exchanges counted since the page opened (shown by the tests' hook).
export interface ExchangeCounts {
  sent: number;
  queued: number;
  replayed: number;
  idempotent: number;
  conflicts: number;
}

type Outcome = SaveOutcome;

const withoutOwner = ({ identifiant: _, ...request }: QueuedOperation): MutationRequest => request;

export class WifiClient implements RecordPort {
  token = '';
  account: WifiAccount | null = null;
  structure: Record<string, unknown> | null = null;
  online = true;
  readonly counted: ExchangeCounts = { sent: 0, queued: 0, replayed: 0, idempotent: 0, conflicts: 0 };
  private tables: Record<string, StoredRecord[]> = {};
  // The records changed (snapshot, a change of this device's).
  private readonly records = new ChangeSignal();
  // Anything the banner shows changed (online flag, queue, account).
  private readonly state = new ChangeSignal();
  private readonly ended = new Set<(message: string) => void>();
  private syncing: Promise<void> | null = null;
  // Why the last session ended (shown to a change that was waiting behind it).
  private endedWith = '';
  // Grows with every change this device makes to its copy: a snapshot asked for
  // before one of them is older than the copy, and its tables are not taken.
  private localChanges = 0;

  constructor(private readonly deps: WifiClientDeps) {}

  // ------------------------------------------------------------ session

  // Start-up with a stored token: one snapshot read. Signed in again when it answers
  // with an account; otherwise the token is removed and the answer's message returned.
  async resume(): Promise<{ signedIn: boolean; message: string }> {
    const token = this.deps.token.read();
    if (!token) return { signedIn: false, message: '' };
    const answer = await readSnapshot(this.deps.fetch, token);
    if (answer.kind === 'ok' && answer.body.compte) {
      this.token = token;
      this.take(answer.body);
      return { signedIn: true, message: '' };
    }
    this.deps.token.write('');
    return { signedIn: false, message: answer.kind === 'ok' ? '' : answer.message };
  }

  // A sign-in of the join screen: the token is kept, then the snapshot read at once.
  async signedIn(signIn: WifiSignIn): Promise<void> {
    this.token = signIn.token;
    this.deps.token.write(signIn.token);
    this.account = signIn.compte;
    this.structure = signIn.structure ?? null;
    this.online = true;
    this.state.emit();
    await this.refresh();
  }

  // Disconnect (padlock, menu, banner, idle watch): sign out, drop the session, and
  // tell the shell with `message`. The offline queue stays.
  async disconnect(message = DISCONNECTED_MESSAGE): Promise<void> {
    const token = this.token;
    this.deps.token.write('');
    this.endLocally(message);
    if (token) await signOut(this.deps.fetch, token);
  }

  onEnded(listener: (message: string) => void): () => void {
    this.ended.add(listener);
    return () => this.ended.delete(listener);
  }

  onStateChange(listener: () => void): () => void {
    return this.state.subscribe(listener);
  }

  // The signed-in account's operations waiting in the queue.
  get waiting(): number {
    return this.account ? this.deps.queue.of(this.account.identifiant).length : 0;
  }

  private endLocally(message: string): void {
    this.deps.token.write('');
    const wasSignedIn = this.token !== '';
    this.endedWith = message;
    this.token = '';
    this.account = null;
    this.structure = null;
    this.tables = {};
    if (!wasSignedIn) return;
    this.state.emit();
    for (const listener of [...this.ended]) listener(message);
  }

  // ------------------------------------------------------------ snapshot

  async refresh(): Promise<void> {
    if (!this.token) return;
    const before = this.localChanges;
    const answer = await readSnapshot(this.deps.fetch, this.token);
    if (answer.kind === 'revoque') return this.endLocally(answer.message);
    if (answer.kind === 'reseau') return this.setOnline(false);
    this.take(answer.body, before === this.localChanges);
  }

  private take(body: SnapshotBody, withTables = true): void {
    this.online = true;
    if (body.structure && typeof body.structure === 'object') this.structure = body.structure;
    if (body.compte) this.account = body.compte;
    if (withTables && body.tables && typeof body.tables === 'object') {
      const tables: Record<string, StoredRecord[]> = {};
      for (const { table } of this.deps.modules) {
        const rows = body.tables[table];
        tables[table] = Array.isArray(rows) ? rows as StoredRecord[] : [];
      }
      this.tables = replayOn(tables, this.ownQueue());
      this.records.emit();
    }
    this.state.emit();
  }

  private setOnline(online: boolean): void {
    if (this.online === online) return;
    this.online = online;
    this.state.emit();
  }

  private ownQueue(): QueuedOperation[] {
    return this.account ? this.deps.queue.of(this.account.identifiant) : [];
  }

  // ------------------------------------------------------------ mutations

  // Send mutation. While this account has queued operations they go first, so that
  // changes reach the host in the order they were made.
  async sendMutation(
    change: { type: 'upsert'; table: string; record: StoredRecord; baseVersion: number | null }
      | { type: 'delete'; table: string; id: string },
  ): Promise<Outcome> {
    if (!this.token || !this.account) return { kind: 'refus', message: 'Session Wi-Fi non active.' };
    const operation: QueuedOperation = {
      op_uuid: change.type === 'upsert' && change.record.op_uuid ? change.record.op_uuid : this.deps.newUuid(),
      type: change.type,
      table: change.table,
      ...(change.type === 'upsert'
        ? { record: change.record, ...(change.baseVersion !== null ? { base_version: change.baseVersion } : {}) }
        : { id: change.id }),
      cree_le: new Date(this.deps.now()).toISOString(),
      identifiant: this.account.identifiant,
    };
    if (this.ownQueue().length > 0) await this.synchroniseNow();
    if (!this.token) return { kind: 'refus', message: this.endedWith || 'Session Wi-Fi non active.' };
    const answer: SendAnswer = this.ownQueue().length > 0 && !this.online
      ? { kind: 'hors_ligne', message: OFFLINE_MESSAGE }
      : await this.send(operation, false);
    switch (answer.kind) {
      case 'revoque':
        this.endLocally(answer.message);
        return { kind: 'refus', message: answer.message };
      case 'hors_ligne':
        return this.keepOffline(operation);
      case 'conflit':
        if (operation.record && answer.current) {
          this.raiseConflicts([{ table: operation.table, id: operation.record.id, local: operation.record,
            distant: answer.current, source: 'wifi' }]);
          return { kind: 'conflit', message: CONFLICT_MESSAGE };
        }
        return { kind: 'refus', message: answer.message };
      case 'accepte': {
        // The copy holds the change at once, whatever becomes of the refresh.
        const record = answer.record ?? operation.record;
        this.applyToCopy(record ? { ...operation, record } : operation);
        this.setOnline(true);
        await this.refresh();
        return { kind: 'enregistre', record: record ?? ({ id: operation.id } as StoredRecord) };
      }
      default:
        return { kind: 'refus', message: answer.message ?? 'Action refusée par l\'appareil maître.' };
    }
  }

  private async send(operation: QueuedOperation, force: boolean): Promise<SendAnswer> {
    this.counted.sent += 1;
    const answer = await sendOperation(this.deps.fetch, this.token, withoutOwner(operation), force);
    if (answer.kind === 'accepte' && answer.idempotent) this.counted.idempotent += 1;
    return answer;
  }

  private keepOffline(operation: QueuedOperation): Outcome {
    this.online = false;
    this.counted.queued += 1;
    this.deps.queue.add(operation);
    this.applyToCopy(operation);
    this.state.emit();
    const record = operation.record ?? ({ id: operation.id } as StoredRecord);
    return { kind: 'hors_ligne', record, message: OFFLINE_MESSAGE };
  }

  private applyToCopy(operation: QueuedOperation): void {
    this.localChanges += 1;
    this.tables = replayOn(this.tables, [operation]);
    this.records.emit();
  }

  private raiseConflicts(conflicts: Conflict[]): void {
    this.counted.conflicts += conflicts.length;
    this.deps.conflicts.add(conflicts, this.resolver);
  }

  // Synchronise now (banner button, the 4-second loop): the queue when this account
  // has operations waiting, else a snapshot read. One run at a time; a call during a
  // run waits for it.
  synchroniseNow(): Promise<void> {
    if (!this.syncing) {
      this.syncing = (this.ownQueue().length > 0 ? this.flush() : this.refresh())
        .finally(() => (this.syncing = null));
    }
    return this.syncing;
  }

  // Sends this account's queued operations, oldest first. A network failure stops
  // the run and keeps that operation and the ones after it; a revocation stops it and
  // keeps them all; anything else (accepted, already applied, refused, conflict) is
  // done with. Operations of other accounts wait for their owner.
  private async flush(): Promise<void> {
    const operations = this.ownQueue();
    const done = new Set<string>();
    const conflicts: Conflict[] = [];
    let stoppedOffline = false;
    for (const operation of operations) {
      const answer = await this.send(operation, false);
      if (answer.kind === 'revoque') return this.endLocally(answer.message);
      if (answer.kind === 'hors_ligne') {
        stoppedOffline = true;
        break;
      }
      if (answer.kind === 'conflit' && operation.record && answer.current) {
        conflicts.push({ table: operation.table, id: operation.record.id, local: operation.record,
          distant: answer.current, source: 'wifi' });
      }
      this.counted.replayed += 1;
      done.add(operation.op_uuid);
    }
    this.deps.queue.removeDone(done);
    if (conflicts.length > 0) this.raiseConflicts(conflicts);
    if (stoppedOffline) {
      this.online = false;
      this.state.emit();
      return;
    }
    await this.refresh();
  }

  // The resolution of Wi-Fi conflicts: keeping the local version sends it again,
  // forced, over the distant version; either way the record's queued operations go
  // and the copy is read again. A local version that cannot go out for want of a
  // network keeps the conflict in the dialog (it would be lost otherwise).
  readonly resolver: ConflictResolver = async (conflict, choice) => {
    if (choice === 'local' && this.token) {
      const operation: QueuedOperation = {
        op_uuid: this.deps.newUuid(), type: 'upsert', table: conflict.table, record: conflict.local,
        base_version: Number(conflict.distant.version_enregistrement) || 1,
        cree_le: new Date(this.deps.now()).toISOString(), identifiant: this.account?.identifiant ?? '',
      };
      const answer = await this.send(operation, true);
      if (answer.kind === 'hors_ligne') {
        this.setOnline(false);
        throw new Error('Réseau Wi-Fi temporairement inaccessible.');
      }
    }
    this.deps.queue.removeRecord(conflict.table, conflict.id);
    await this.refresh();
    return '';
  };

  // ------------------------------------------------------------ record port

  async readTable(table: string): Promise<StoredRecord[]> {
    return [...(this.tables[table] ?? [])];
  }

  // The record form's save: the record completed with its envelope (id, a new op_uuid,
  // the next version, times), sent as an upsert over the version that was edited.
  save(table: string, values: IncomingValues, baseVersion: number | null): Promise<SaveOutcome> {
    const nowIso = new Date(this.deps.now()).toISOString();
    const id = typeof values['id'] === 'string' && values['id'] ? values['id'] : this.deps.newUuid();
    const stored = (this.tables[table] ?? []).find((record) => record.id === id);
    const record: StoredRecord = {
      ...values,
      id,
      op_uuid: this.deps.newUuid(),
      version_enregistrement: (baseVersion ?? 0) + 1,
      cree_le: typeof values['cree_le'] === 'string' ? values['cree_le'] : stored?.cree_le ?? nowIso,
      modifie_le: nowIso,
      est_formation: false,
    };
    return this.sendMutation({ type: 'upsert', table, record, baseVersion });
  }

  // One delete mutation per id, stopping at the first refusal (a queued one goes on).
  async remove(table: string, ids: readonly string[]): Promise<DeleteOutcome> {
    let deleted = 0;
    for (const id of ids) {
      const outcome = await this.sendMutation({ type: 'delete', table, id });
      if (outcome.kind === 'refus' || outcome.kind === 'conflit') {
        return { deleted, refusal: outcome.message ?? 'Suppression refusée par l\'appareil maître.' };
      }
      deleted += 1;
    }
    return { deleted };
  }

  async counts(): Promise<Counts> {
    const counts: Counts = {};
    for (const { id, table } of this.deps.modules) counts[id] = countOf(this.tables[table] ?? []);
    return counts;
  }

  subscribe(listener: () => void): () => void {
    return this.records.subscribe(listener);
  }
}
