// The messages between the page and the hashing worker, and the worker's answer.
import { answerRequest } from '../platform/worker_client';
import type { WorkerReply, WorkerRequest } from '../platform/worker_client';
import type { CryptoModule } from '../core/crypto_module';

export interface HashQuestion {
  secret: string;
  sel_hex: string;
}

export type HashRequest = WorkerRequest<HashQuestion>;
export type HashReply = WorkerReply<string>;

// One hash with the crypto module that `load` gives.
export async function hashWithModule(question: HashQuestion, load: () => Promise<CryptoModule>): Promise<string> {
  return (await load()).credentialHash(question.secret, question.sel_hex);
}

// Computes one requested hash; any failure comes back as its message.
export function answerHashRequest(request: HashRequest, load: () => Promise<CryptoModule>): Promise<HashReply> {
  return answerRequest(request, (question: HashQuestion) => hashWithModule(question, load));
}
