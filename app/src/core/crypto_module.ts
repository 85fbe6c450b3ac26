// The hash Worker's small module (bativa_crypto.wasm): the core's SHA-256, HMAC and
// chunked PBKDF2 over plain exports, without the page's main module. Bytes cross
// through blocks of the module's memory, released after each call.

export const BAD_SALT = 'Sel invalide.';
export const MODULE_UNREACHABLE = 'Le module de calcul des empreintes est introuvable.';
export const MODULE_UNREADABLE = 'Le module de calcul des empreintes est illisible.';
const MEMORY_SHORT = 'Mémoire insuffisante pour le calcul de l’empreinte.';

// Iterations per call into the module: short enough for the optimised code to be
// swapped in between calls, long enough for the calls to cost nothing.
export const HASH_CHUNK_ITERATIONS = 4096;

export class CryptoModuleError extends Error {}

interface CryptoExports {
  memory: WebAssembly.Memory;
  _initialize?: () => void;
  crypto_alloc(size: number): number;
  crypto_free(block: number): void;
  crypto_sha256(data: number, size: number, out: number): void;
  crypto_hmac_sha256(key: number, keySize: number, message: number, messageSize: number, out: number): void;
  crypto_pbkdf2_begin(password: number, passwordSize: number, salt: number, saltSize: number,
    iterations: number, length: number): number;
  crypto_credential_begin(secret: number, secretSize: number, selHex: number, selHexSize: number): number;
  crypto_pbkdf2_step(state: number, iterations: number): number;
  crypto_pbkdf2_end(state: number, out: number): void;
}

const FUNCTIONS = ['crypto_alloc', 'crypto_free', 'crypto_sha256', 'crypto_hmac_sha256', 'crypto_pbkdf2_begin',
  'crypto_credential_begin', 'crypto_pbkdf2_step', 'crypto_pbkdf2_end'] as const;

export interface CryptoModule {
  sha256(data: Uint8Array): Uint8Array;
  hmacSha256(key: Uint8Array, message: Uint8Array): Uint8Array;
  // PBKDF2-HMAC-SHA-256, `pause` awaited between chunks of iterations.
  pbkdf2(password: Uint8Array, salt: Uint8Array, iterations: number, length: number,
    pause?: () => Promise<void>, chunk?: number): Promise<Uint8Array>;
  // The credential hash of `secret` (its UTF-8 bytes) with `sel_hex`: 64 lower-case
  // hexadecimal characters; rejects with "Sel invalide." for a bad `sel_hex`.
  credentialHash(secret: string, selHex: string, pause?: () => Promise<void>, chunk?: number): Promise<string>;
}

// Where the module's bytes come from: a response (as fetch answers) or the bytes themselves.
export type CryptoModuleSource = Promise<Response> | BufferSource;

async function compile(source: CryptoModuleSource): Promise<WebAssembly.Module> {
  if (!(source instanceof Promise)) return WebAssembly.compile(source);
  let response: Response;
  try {
    response = await source;
  } catch {
    throw new CryptoModuleError(MODULE_UNREACHABLE);
  }
  if (!response.ok) throw new CryptoModuleError(MODULE_UNREACHABLE);
  // Compiles while the bytes arrive when the server names the type; else from the whole body.
  if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// The module's imports: it only calls out to say that its memory grew (nothing to do)
// or to exit on a fatal error, which can only be memory running out.
function importsOf(module: WebAssembly.Module): WebAssembly.Imports {
  const imports: Record<string, Record<string, () => void>> = {};
  for (const { module: name, name: field } of WebAssembly.Module.imports(module)) {
    imports[name] ??= {};
    imports[name][field] = field === 'emscripten_notify_memory_growth' ? () => {} : () => {
      throw new CryptoModuleError(MEMORY_SHORT);
    };
  }
  return imports;
}

async function instantiate(source: CryptoModuleSource): Promise<CryptoExports> {
  let module: WebAssembly.Module;
  try {
    module = await compile(source);
  } catch (error) {
    if (error instanceof CryptoModuleError) throw error;
    throw new CryptoModuleError(MODULE_UNREADABLE);
  }
  let exports: WebAssembly.Exports;
  try {
    exports = (await WebAssembly.instantiate(module, importsOf(module))).exports;
  } catch {
    throw new CryptoModuleError(MODULE_UNREADABLE);
  }
  if (!(exports.memory instanceof WebAssembly.Memory) || FUNCTIONS.some((name) => typeof exports[name] !== 'function')) {
    throw new CryptoModuleError(MODULE_UNREADABLE);
  }
  const crypto = exports as unknown as CryptoExports;
  crypto._initialize?.();
  return crypto;
}

// Bytes as lower-case hexadecimal, two characters each.
export function hexOf(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function wrap(crypto: CryptoExports): CryptoModule {
  const heap = () => new Uint8Array(crypto.memory.buffer);
  // Runs `work` with the given inputs copied into the module and `outSize` bytes for
  // its answer, then releases every block.
  function withBlocks<T>(inputs: Uint8Array[], outSize: number, work: (addresses: number[], out: number) => T): T {
    const blocks: number[] = [];
    try {
      for (const size of [...inputs.map((input) => input.length), outSize]) {
        const block = crypto.crypto_alloc(size);
        if (!block) throw new CryptoModuleError(MEMORY_SHORT);
        blocks.push(block);
      }
      inputs.forEach((input, i) => heap().set(input, blocks[i]));
      return work(blocks.slice(0, -1), blocks[blocks.length - 1] as number);
    } finally {
      for (const block of blocks) crypto.crypto_free(block);
    }
  }
  function digest(inputs: Uint8Array[], run: (addresses: number[], out: number) => void): Uint8Array {
    return withBlocks(inputs, 32, (addresses, out) => {
      run(addresses, out);
      return heap().slice(out, out + 32);
    });
  }
  // Drives a started derivation to its end in chunks; `length` bytes out.
  async function derive(state: number, length: number, pause?: () => Promise<void>,
    chunk = HASH_CHUNK_ITERATIONS): Promise<Uint8Array> {
    while (!crypto.crypto_pbkdf2_step(state, chunk)) if (pause) await pause();
    return withBlocks([], length, (_, out) => {
      crypto.crypto_pbkdf2_end(state, out);
      return heap().slice(out, out + length);
    });
  }
  return {
    sha256: (data) => digest([data], ([at], out) => crypto.crypto_sha256(at as number, data.length, out)),
    hmacSha256: (key, message) => digest([key, message],
      ([k, m], out) => crypto.crypto_hmac_sha256(k as number, key.length, m as number, message.length, out)),
    pbkdf2(password, salt, iterations, length, pause, chunk) {
      const state = withBlocks([password, salt], 0, ([p, s]) => crypto.crypto_pbkdf2_begin(
        p as number, password.length, s as number, salt.length, iterations, length));
      return derive(state, length, pause, chunk);
    },
    async credentialHash(secret, selHex, pause, chunk) {
      const secretBytes = new TextEncoder().encode(secret);
      const selBytes = new TextEncoder().encode(selHex);
      const state = withBlocks([secretBytes, selBytes], 0, ([s, h]) => crypto.crypto_credential_begin(
        s as number, secretBytes.length, h as number, selBytes.length));
      if (!state) throw new CryptoModuleError(BAD_SALT);
      return hexOf(await derive(state, 32, pause, chunk));
    },
  };
}

// Loads the module from `source` (e.g. fetch(url)); rejects with CryptoModuleError
// "…introuvable." when the bytes cannot be fetched, "…illisible." when they are not the module.
export async function loadCryptoModule(source: CryptoModuleSource): Promise<CryptoModule> {
  return wrap(await instantiate(source));
}
