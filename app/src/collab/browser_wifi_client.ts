// The collaborator client of this page: the browser's fetch, the preference store's
// offline queue, the session store's token, the shell's conflict queue.
import { conflictQueue } from '../backup/conflict_queue';
import { catalogue } from '../core/catalogue';
import { preferenceStore } from '../platform/key_value_store';
import { newUuid } from '../platform/random';
import { OfflineQueue } from './offline_queue';
import { WifiClient } from './wifi_client';
import { readWifiToken, storeWifiToken } from './wifi_token';

export function browserWifiClient(): WifiClient {
  const client = new WifiClient({
    fetch: (url, init) => globalThis.fetch(url, init),
    queue: new OfflineQueue(preferenceStore),
    token: { read: readWifiToken, write: storeWifiToken },
    conflicts: conflictQueue,
    modules: catalogue().map(({ id, table }) => ({ id, table })),
    now: () => Date.now(),
    newUuid,
  });
  // The end-to-end tests drive the record port directly; the shipped page has no such door.
  if (typeof BATIVA_E2E_HOOKS !== 'undefined' && BATIVA_E2E_HOOKS) {
    (globalThis as { kolvarWifiClient?: WifiClient }).kolvarWifiClient = client;
  }
  return client;
}
