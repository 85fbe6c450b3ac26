// Asks the web engine to keep the page's storage (the local database with the whole
// business) even when the disk runs short: without it, a browser may evict it.
export function askPersistentStorage(storage: StorageManager | undefined = globalThis.navigator?.storage): void {
  // Older engines have no persist(); a refusal leaves the storage as it was (best effort),
  // which the dashboard's backup reminder covers.
  storage?.persist?.().catch(() => undefined);
}
