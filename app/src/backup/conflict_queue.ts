// The pending conflicts, shown one at a time by the conflict dialog that the shell
// hosts. Each conflict comes with the resolution of its source: the host device writes
// the chosen version itself (packages), a collaborator device sends it to the Wi-Fi
// host; both push into this one queue. Pending conflicts live only in memory.
import type { Conflict, ConflictChoice } from '../core/backup';

// Applies the choice and returns the sentence to show; rejects when nothing was applied.
export type ConflictResolver = (conflict: Conflict, choice: ConflictChoice) => Promise<string>;

export interface PendingConflict {
  conflict: Conflict;
  resolve: ConflictResolver;
}

export class ConflictQueue {
  private pending: PendingConflict[] = [];
  private readonly listeners = new Set<() => void>();

  get count(): number {
    return this.pending.length;
  }

  get first(): PendingConflict | null {
    return this.pending[0] ?? null;
  }

  add(conflicts: readonly Conflict[], resolve: ConflictResolver): void {
    if (conflicts.length === 0) return;
    this.pending = [...this.pending, ...conflicts.map((conflict) => ({ conflict, resolve }))];
    this.changed();
  }

  // Applies `choice` to the first conflict; once applied, it leaves the queue and the
  // next one shows. A failure leaves it in place and rejects.
  async settleFirst(choice: ConflictChoice): Promise<string> {
    const first = this.pending[0];
    if (!first) return '';
    const message = await first.resolve(first.conflict, choice);
    this.pending = this.pending.filter((entry) => entry !== first);
    this.changed();
    return message;
  }

  // "Reporter" and back: every pending conflict is dropped; a new import brings them back.
  clear(): void {
    if (this.pending.length === 0) return;
    this.pending = [];
    this.changed();
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private changed(): void {
    for (const listener of this.listeners) listener();
  }
}

// The application's one queue.
export const conflictQueue = new ConflictQueue();
