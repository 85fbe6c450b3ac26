// Entry of the snapshot Web Worker (bundled on its own as snapshot_worker.js, beside
// bativa_core.wasm): reads the local database and builds the Wi-Fi snapshot with the
// core off the page's thread, so that the screen never stalls on a large register.
import { loadCore } from '../core/core';
import { serveRequests } from '../platform/worker_client';
import { openStore } from '../store/database';
import type { LocalStore } from '../store/database';
import { buildSnapshot } from './snapshot';
import type { SnapshotQuestion } from './snapshot_worker_protocol';

let opened: Promise<LocalStore> | null = null;

serveRequests(self, async (question: SnapshotQuestion) => {
  opened ??= loadCore().then(() => openStore());
  return buildSnapshot((await opened).db, question.memory);
});
