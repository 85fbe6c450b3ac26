// Test fixture: the real core and a fresh fake IndexedDB per store, with a clock and
// an id source the test drives.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { IDBFactory } from 'fake-indexeddb';
import 'fake-indexeddb/auto';
import { loadCore } from '../core/core';
import { openStore } from './database';
import type { LocalStore } from './database';

export const T0 = Date.UTC(2026, 10, 5, 9, 14, 3, 512);
export const T0_ISO = '2026-11-05T09:14:03.512Z';

export function loadTestCore(): Promise<void> {
  return loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });
}

export interface TestStore extends LocalStore {
  clockMs: number;  // what now() answers; the clock stands still unless the test moves it
  nextUuid: (() => string) | null;  // when set, the next ids come from it
}

// A new empty database (in a new fake IndexedDB) at T0, with ids "id-0001", "id-0002"…
export async function freshStore(): Promise<TestStore> {
  globalThis.indexedDB = new IDBFactory();
  let serial = 0;
  const store = {} as TestStore;
  const opened = await openStore({
    now: () => store.clockMs,
    newUuid: () => store.nextUuid?.() ?? `id-${String(++serial).padStart(4, '0')}`,
  });
  return Object.assign(store, opened, { clockMs: T0, nextUuid: null });
}
