// The credential hash of PINs and passwords (PBKDF2-HMAC-SHA-256, 600 000
// iterations, 32 bytes as 64 lower-case hexadecimal characters): through WebCrypto
// where `crypto.subtle` exists (secure contexts), else through the core in a Web
// Worker so that the screen never freezes. Both give the same digits.
import { coreCredentialHash } from '../core/accounts';
import { BAD_SALT, hexOf } from '../core/crypto_module';
import { WorkerClient } from '../platform/worker_client';
import type { HashQuestion } from './hash_worker_protocol';

export const CREDENTIAL_ITERATIONS = 600000;
export { BAD_SALT };

export class CredentialHashError extends Error {}

export type HashFunction = (secret: string, selHex: string) => Promise<string>;

// The 16 salt bytes written by `sel_hex` (32 hexadecimal characters, either case).
function saltBytes(selHex: string): Uint8Array<ArrayBuffer> {
  if (!/^[0-9a-fA-F]{32}$/.test(selHex)) throw new CredentialHashError(BAD_SALT);
  const bytes = new Uint8Array(16);
  for (let i = 0; i < 16; i += 1) bytes[i] = parseInt(selHex.slice(2 * i, 2 * i + 2), 16);
  return bytes;
}

export async function webCryptoHash(subtle: SubtleCrypto, secret: string, selHex: string): Promise<string> {
  const salt = saltBytes(selHex);
  const key = await subtle.importKey('raw', new TextEncoder().encode(secret), 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt, iterations: CREDENTIAL_ITERATIONS }, key, 256,
  );
  return hexOf(new Uint8Array(bits));
}

// The core's hash on this thread, yielding to the screen between chunks: the last
// resort when no worker can run.
export async function hashOnPageThread(secret: string, selHex: string): Promise<string> {
  saltBytes(selHex);
  return coreCredentialHash(secret, selHex, () => new Promise((resolve) => setTimeout(resolve, 0)));
}

// The worker of the built page, a classic script beside app.js.
function spawnHashWorker(): Worker {
  return new Worker(new URL('./hash_worker.js', import.meta.url));
}

// One worker for the page's lifetime, started at the first hash; the page's thread
// when no worker can run.
export class HashWorker {
  private readonly client: WorkerClient<HashQuestion, string>;

  constructor(spawn: () => Worker = spawnHashWorker) {
    this.client = new WorkerClient(spawn, async (question) =>
      question.preparer ? '' : hashOnPageThread(question.secret, question.sel_hex));
  }

  // Starts the worker and has it ready its module while the user types; a failure
  // shows at the hash itself.
  async prepare(): Promise<void> {
    await this.client.run({ secret: '', sel_hex: '', preparer: true }).catch(() => undefined);
  }

  async hash(secret: string, selHex: string): Promise<string> {
    saltBytes(selHex);
    return this.client.run({ secret, sel_hex: selHex });
  }
}

const hashWorker = new HashWorker();

// Hash(secret, sel_hex) → 64 lower-case hexadecimal characters. Rejects with
// CredentialHashError "Sel invalide." when `sel_hex` is not 32 hexadecimal characters.
// Readies the hash of a sign-in form as it opens, where it will run in the worker (no
// WebCrypto, as on a phone reaching the shared page over plain HTTP).
export function prepareCredentialHash(): void {
  if (!globalThis.crypto?.subtle) void hashWorker.prepare();
}

export const credentialHash: HashFunction = (secret, selHex) => {
  const subtle = globalThis.crypto?.subtle;
  if (subtle) return webCryptoHash(subtle, secret, selHex);
  return hashWorker.hash(secret, selHex);
};
