// Entry of the hashing Web Worker (bundled on its own as hash_worker.js, beside
// bativa_crypto.wasm): computes credential hashes off the page's thread with the small
// crypto module, never the page's main module.
import { loadCryptoModule } from '../core/crypto_module';
import type { CryptoModule } from '../core/crypto_module';
import { serveRequests } from '../platform/worker_client';
import { hashWithModule } from './hash_worker_protocol';
import type { HashQuestion } from './hash_worker_protocol';

let loading: Promise<CryptoModule> | null = null;

// The module, fetched at the first hash; a failed load is tried again at the next one.
function load(): Promise<CryptoModule> {
  loading ??= loadCryptoModule(fetch(new URL('./bativa_crypto.wasm', self.location.href))).catch((error) => {
    loading = null;
    throw error;
  });
  return loading;
}

serveRequests(self, (question: HashQuestion) => hashWithModule(question, load));
