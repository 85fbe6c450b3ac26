// The shell's periodic work: tasks repeated on timers (on the host device, the Wi-Fi
// intake every 2 seconds while sharing is on; on a signed-in collaborator device, the
// synchronisation every 4 seconds) and the one "data changed" signal, which refreshes the counts and
// the open screens and publishes a local change while sharing is on.
import type { HostSharing } from '../../collab/host_sharing';

export const INTAKE_INTERVAL_MS = 2000;
export const WIFI_SYNC_INTERVAL_MS = 4000;

export interface Timers {
  setInterval(task: () => void, ms: number): unknown;
  clearInterval(id: unknown): void;
}

const windowTimers: Timers = {
  setInterval: (task, ms) => globalThis.setInterval(task, ms),
  clearInterval: (id) => globalThis.clearInterval(id as ReturnType<typeof setInterval>),
};

// What the shell refreshes when data changed.
export interface ShellRefresh {
  counts: () => void;
  // The open screens read their data again (a change made elsewhere: another device).
  screens: () => void;
}

// A change made on this device ("local") or taken in from collaborators ("intake").
export type ChangeOrigin = 'local' | 'intake';

export class PeriodicWork {
  private sharing: HostSharing | null = null;

  constructor(private readonly refresh: ShellRefresh, private readonly timers: Timers = windowTimers) {}

  // Runs `task` every `intervalMs` until the returned function is called.
  repeat(intervalMs: number, task: () => unknown): () => void {
    const id = this.timers.setInterval(() => void task(), intervalMs);
    return () => this.timers.clearInterval(id);
  }

  // The host's sharing: the intake every 2 seconds while it is on (from the status read
  // at start-up too); what a cycle takes in is a data change. Returns the detach.
  followSharing(sharing: HostSharing): () => void {
    this.sharing = sharing;
    let stopLoop: (() => void) | null = null;
    const follow = () => {
      if (sharing.sharing && !stopLoop) stopLoop = this.repeat(INTAKE_INTERVAL_MS, () => sharing.tick());
      if (!sharing.sharing && stopLoop) {
        stopLoop();
        stopLoop = null;
      }
    };
    follow();
    const unsubscribe = sharing.subscribe(follow);
    const unlisten = sharing.onTakenIn((outcome) => {
      if (outcome.applied > 0) this.dataChanged('intake');
    });
    return () => {
      unsubscribe();
      unlisten();
      stopLoop?.();
      this.sharing = null;
    };
  }

  // A signed-in collaborator device: "Synchronise now" every 4 seconds. Returns the stop.
  followWifi(client: { synchroniseNow(): Promise<void> }): () => void {
    return this.repeat(WIFI_SYNC_INTERVAL_MS, () => client.synchroniseNow());
  }

  // Data changed: the counts follow; a change taken in redraws the open screens; a
  // local one is published to the collaborators at once while sharing is on.
  dataChanged(origin: ChangeOrigin): void {
    this.refresh.counts();
    if (origin === 'intake') this.refresh.screens();
    else this.publish();
  }

  // Something the snapshot carries changed outside the registers (the identity, an
  // account): one intake cycle now while sharing is on.
  publish(): void {
    void this.sharing?.publish();
  }
}
