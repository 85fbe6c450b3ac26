// The messages between the page and the hashing worker, and the worker's answer.
import { answerRequest } from '../platform/worker_client';
import type { WorkerReply, WorkerRequest } from '../platform/worker_client';
import type { CryptoModule } from '../core/crypto_module';

export interface HashQuestion {
  secret: string;
  sel_hex: string;
  // Asked when a sign-in form opens: load the module and run a few chunks so that the
  // engine has optimised the hashing code before the user's first hash (answer "").
  preparer?: boolean;
}

// Iterations of the preparation: enough calls for the engine to optimise the code.
const PREPARATION_ITERATIONS = 16384;

export type HashRequest = WorkerRequest<HashQuestion>;
export type HashReply = WorkerReply<string>;

// One hash with the crypto module that `load` gives.
export async function hashWithModule(question: HashQuestion, load: () => Promise<CryptoModule>): Promise<string> {
  const module = await load();
  if (question.preparer) {
    await module.pbkdf2(new Uint8Array(6), new Uint8Array(16), PREPARATION_ITERATIONS, 32);
    return '';
  }
  return module.credentialHash(question.secret, question.sel_hex);
}

// Computes one requested hash; any failure comes back as its message.
export function answerHashRequest(request: HashRequest, load: () => Promise<CryptoModule>): Promise<HashReply> {
  return answerRequest(request, (question: HashQuestion) => hashWithModule(question, load));
}
