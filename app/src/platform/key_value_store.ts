// The device's preference store (localStorage, persistent) and session store
// (sessionStorage, ends with the window). A store that cannot be reached or read
// answers null, as if the key were absent; a write or removal that fails is ignored.
export class KeyValueStore {
  constructor(private readonly storage: () => Storage | null | undefined) {}

  // The text under `key`, or null when absent or unreadable.
  read(key: string): string | null {
    try {
      return this.storage()?.getItem(key) ?? null;
    } catch {
      return null;
    }
  }

  write(key: string, value: string): void {
    try {
      this.storage()?.setItem(key, value);
    } catch {
      // Full or forbidden storage: the value is simply not kept.
    }
  }

  remove(key: string): void {
    try {
      this.storage()?.removeItem(key);
    } catch {
      // Forbidden storage: nothing was kept there anyway.
    }
  }

  // The JSON value under `key`; null when absent, unreadable or not JSON.
  readJson(key: string): unknown {
    const text = this.read(key);
    if (text === null) return null;
    try {
      return JSON.parse(text) as unknown;
    } catch {
      return null;
    }
  }

  writeJson(key: string, value: unknown): void {
    let text: string | undefined;
    try {
      text = JSON.stringify(value) as string | undefined;
    } catch {
      return;  // a cycle or a BigInt: nothing is written
    }
    if (text !== undefined) this.write(key, text);
  }
}

// Reading `localStorage` itself throws where storage is forbidden.
export const preferenceStore = new KeyValueStore(() => globalThis.localStorage);
export const sessionStore = new KeyValueStore(() => globalThis.sessionStorage);
