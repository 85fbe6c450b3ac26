// The question the page asks the snapshot worker (the answer is the snapshot's JSON text).
import type { SnapshotMemory } from './snapshot';

export interface SnapshotQuestion {
  memory: SnapshotMemory;
}
