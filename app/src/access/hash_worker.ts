// Entry of the hashing Web Worker (bundled on its own as hash_worker.js, beside
// bativa_core.wasm): computes credential hashes with the core off the page's thread.
import { loadCore } from '../core/core';
import { answerHashRequest } from './hash_worker_protocol';
import type { HashReply, HashRequest } from './hash_worker_protocol';

interface WorkerScope {
  onmessage: ((event: MessageEvent<HashRequest>) => void) | null;
  postMessage(reply: HashReply): void;
}

const scope = self as unknown as WorkerScope;
const load = () => loadCore();

// Requests are answered one after the other, in the order they came.
let queue: Promise<void> = Promise.resolve();
scope.onmessage = (event) => {
  queue = queue.then(async () => scope.postMessage(await answerHashRequest(event.data, load)));
};
