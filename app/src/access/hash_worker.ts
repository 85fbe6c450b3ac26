// Entry of the hashing Web Worker (bundled on its own as hash_worker.js, beside
// bativa_core.wasm): computes credential hashes with the core off the page's thread.
import { loadCore } from '../core/core';
import { serveRequests } from '../platform/worker_client';
import { hashWithCore } from './hash_worker_protocol';
import type { HashQuestion } from './hash_worker_protocol';

serveRequests(self, (question: HashQuestion) => hashWithCore(question, () => loadCore()));
