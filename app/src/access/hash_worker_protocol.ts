// The messages between the page and the hashing worker, and the worker's answer.
import { coreCredentialHash } from '../core/accounts';
import { answerRequest } from '../platform/worker_client';
import type { WorkerReply, WorkerRequest } from '../platform/worker_client';

export interface HashQuestion {
  secret: string;
  sel_hex: string;
}

export type HashRequest = WorkerRequest<HashQuestion>;
export type HashReply = WorkerReply<string>;

// One hash with the core, loaded by `load` first.
export async function hashWithCore(question: HashQuestion, load: () => Promise<void>): Promise<string> {
  await load();
  return coreCredentialHash(question.secret, question.sel_hex);
}

// Computes one requested hash; any failure comes back as its message.
export function answerHashRequest(request: HashRequest, load: () => Promise<void>): Promise<HashReply> {
  return answerRequest(request, (question: HashQuestion) => hashWithCore(question, load));
}
