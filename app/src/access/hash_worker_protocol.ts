// The messages between the page and the hashing worker, and the worker's answer.
import { coreCredentialHash } from '../core/accounts';

export interface HashRequest {
  id: number;
  secret: string;
  sel_hex: string;
}

export type HashReply = { id: number; hash: string } | { id: number; erreur: string };

// Computes one requested hash with the core (loaded by `load` first); any failure
// comes back as its message.
export async function answerHashRequest(request: HashRequest, load: () => Promise<void>): Promise<HashReply> {
  try {
    await load();
    return { id: request.id, hash: await coreCredentialHash(request.secret, request.sel_hex) };
  } catch (error) {
    return { id: request.id, erreur: error instanceof Error ? error.message : String(error) };
  }
}
