// Builds the Wi-Fi snapshot in a Web Worker (its own connection to the database and its
// own core), so that reading thousands of records every two seconds never holds the
// screen; where no worker can run, on the page's thread.
import { WorkerClient } from '../platform/worker_client';
import type { LocalStore } from '../store/database';
import { buildSnapshot } from './snapshot';
import type { SnapshotMemory } from './snapshot';
import type { SnapshotQuestion } from './snapshot_worker_protocol';

// The worker of the built page, a classic script beside app.js.
function spawnSnapshotWorker(): Worker {
  return new Worker(new URL('./snapshot_worker.js', import.meta.url));
}

export class SnapshotBuilder {
  private readonly client: WorkerClient<SnapshotQuestion, string>;

  constructor(store: LocalStore, spawn: () => Worker = spawnSnapshotWorker) {
    this.client = new WorkerClient(spawn, (question) => buildSnapshot(store.db, question.memory));
  }

  build(memory: SnapshotMemory): Promise<string> {
    return this.client.run({ memory });
  }
}
