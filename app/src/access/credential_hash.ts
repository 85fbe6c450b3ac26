// The credential hash of PINs and passwords (PBKDF2-HMAC-SHA-256, 600 000
// iterations, 32 bytes as 64 lower-case hexadecimal characters): through WebCrypto
// where `crypto.subtle` exists (secure contexts), else through the core in a Web
// Worker so that the screen never freezes. Both give the same digits.
import { coreCredentialHash } from '../core/accounts';
import type { HashReply, HashRequest } from './hash_worker_protocol';

export const CREDENTIAL_ITERATIONS = 600000;
export const BAD_SALT = 'Sel invalide.';

export class CredentialHashError extends Error {}

export type HashFunction = (secret: string, selHex: string) => Promise<string>;

// The 16 salt bytes written by `sel_hex` (32 hexadecimal characters, either case).
function saltBytes(selHex: string): Uint8Array<ArrayBuffer> {
  if (!/^[0-9a-fA-F]{32}$/.test(selHex)) throw new CredentialHashError(BAD_SALT);
  const bytes = new Uint8Array(16);
  for (let i = 0; i < 16; i += 1) bytes[i] = parseInt(selHex.slice(2 * i, 2 * i + 2), 16);
  return bytes;
}

function hexOf(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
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

interface Pending {
  request: HashRequest;
  resolve: (hash: string) => void;
  reject: (error: Error) => void;
}

// The worker of the built page, a classic script beside app.js.
function spawnHashWorker(): Worker {
  return new Worker(new URL('./hash_worker.js', import.meta.url));
}

// One worker for the page's lifetime, started at the first hash.
export class HashWorker {
  constructor(private readonly spawn: () => Worker = spawnHashWorker) {}

  private worker: Worker | null = null;
  private failed = false;
  private nextId = 1;
  private readonly pending = new Map<number, Pending>();

  async hash(secret: string, selHex: string): Promise<string> {
    saltBytes(selHex);
    if (this.failed || typeof Worker === 'undefined') return hashOnPageThread(secret, selHex);
    return new Promise((resolve, reject) => {
      const request: HashRequest = { id: this.nextId++, secret, sel_hex: selHex };
      this.pending.set(request.id, { request, resolve, reject });
      try {
        this.start().postMessage(request);
      } catch {
        this.fallBack();
      }
    });
  }

  private start(): Worker {
    if (this.worker) return this.worker;
    const worker = this.spawn();
    worker.onmessage = (event: MessageEvent<HashReply>) => this.settle(event.data);
    worker.onerror = () => this.fallBack();
    this.worker = worker;
    return worker;
  }

  private settle(reply: HashReply): void {
    const pending = this.pending.get(reply.id);
    if (!pending) return;
    this.pending.delete(reply.id);
    // The salt was checked before posting: a failure here is the worker's own.
    if ('hash' in reply) pending.resolve(reply.hash);
    else pending.reject(new Error(reply.erreur));
  }

  // The worker could not start (missing file, blocked script): every waiting hash,
  // and every later one, runs on the page's thread instead.
  private fallBack(): void {
    this.failed = true;
    this.worker?.terminate();
    this.worker = null;
    const waiting = [...this.pending.values()];
    this.pending.clear();
    for (const { request, resolve, reject } of waiting) {
      hashOnPageThread(request.secret, request.sel_hex).then(resolve, reject);
    }
  }
}

const hashWorker = new HashWorker();

// Hash(secret, sel_hex) → 64 lower-case hexadecimal characters. Rejects with
// CredentialHashError "Sel invalide." when `sel_hex` is not 32 hexadecimal characters.
export const credentialHash: HashFunction = (secret, selHex) => {
  const subtle = globalThis.crypto?.subtle;
  if (subtle) return webCryptoHash(subtle, secret, selHex);
  return hashWorker.hash(secret, selHex);
};
