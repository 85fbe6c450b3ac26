// The queue's first pending conflict and its count, re-read whenever the queue changes.
import { useEffect, useState } from 'preact/hooks';
import type { ConflictQueue, PendingConflict } from './conflict_queue';

export function usePendingConflicts(queue: ConflictQueue): { first: PendingConflict | null; count: number } {
  const [, setVersion] = useState(0);
  useEffect(() => queue.subscribe(() => setVersion((version) => version + 1)), [queue]);
  return { first: queue.first, count: queue.count };
}
