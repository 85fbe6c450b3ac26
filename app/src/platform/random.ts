// The page's random source: the browser's CSPRNG (available outside secure contexts too).
import { uuidFromBytes } from '../core/store';
import { saltFromBytes } from '../core/accounts';

export function randomBytes(count: number): Uint8Array {
  return globalThis.crypto.getRandomValues(new Uint8Array(count));
}

// A new version-4 UUID, lower-case, 36 characters.
export function newUuid(): string {
  return uuidFromBytes(randomBytes(16));
}

// A new account salt: 16 random bytes as 32 lower-case hexadecimal characters.
export function newSalt(): string {
  return saltFromBytes(randomBytes(16));
}

// `count` random 32-bit values.
export function randomWords(count: number): number[] {
  return Array.from(globalThis.crypto.getRandomValues(new Uint32Array(count)));
}
