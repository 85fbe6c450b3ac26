// The collaborator device's requests to the Wi-Fi host (relative addresses on the
// page's own origin), each answer turned into what the client acts on. A request that
// gets no readable JSON answer within the time limit counts as a network failure, so
// the change it carried is kept.
import type { StoredRecord } from '../types/store';
import type { WifiAccount } from './wifi_token';

export type Fetch = (url: string, init?: RequestInit) => Promise<Response>;

const REQUEST_TIME_LIMIT_MS = 10000;

type Body = Record<string, unknown>;

// The answer's body when it is a JSON object, else null.
export async function jsonObject(response: Response): Promise<Body | null> {
  try {
    const body: unknown = await response.json();
    return body !== null && typeof body === 'object' && !Array.isArray(body) ? body as Body : null;
  } catch {
    return null;
  }
}

// The JSON answer and its status; null on a network failure or an unreadable body.
async function exchange(
  fetchFn: Fetch, url: string, init: RequestInit,
): Promise<{ status: number; body: Body } | null> {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), REQUEST_TIME_LIMIT_MS);
  try {
    const response = await fetchFn(url, { ...init, cache: 'no-store', signal: abort.signal });
    const body = await jsonObject(response);
    return body ? { status: response.status, body } : null;
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

export interface SnapshotBody {
  structure?: Record<string, unknown>;
  compte?: WifiAccount;
  tables?: Record<string, unknown>;
}

export type SnapshotAnswer =
  | { kind: 'revoque'; message: string }
  | { kind: 'reseau'; message: string }
  | { kind: 'ok'; body: SnapshotBody };

export async function readSnapshot(fetchFn: Fetch, token: string): Promise<SnapshotAnswer> {
  const answer = await exchange(fetchFn, '/api/wifi/snapshot', {
    method: 'GET', headers: { Authorization: `Bearer ${token}`, Accept: 'application/json' },
  });
  if (answer && (answer.status === 401 || answer.status === 403)) {
    const message = text(answer.body['erreur']) ?? 'Session expirée ou révoquée par le Propriétaire.';
    return { kind: 'revoque', message };
  }
  if (!answer || answer.body['ok'] !== true) {
    return { kind: 'reseau', message: text(answer?.body['erreur']) ?? 'Réseau Wi-Fi temporairement inaccessible.' };
  }
  return { kind: 'ok', body: answer.body as SnapshotBody };
}

// An operation as the server reads it (`type`, `table`, `op_uuid`, `record` or `id`,
// `base_version`, `cree_le`).
export interface MutationRequest {
  op_uuid: string;
  type: 'upsert' | 'delete';
  table: string;
  record?: StoredRecord;
  id?: string;
  base_version?: number;
  cree_le: string;
}

export type SendAnswer =
  | { kind: 'revoque'; message: string }
  | { kind: 'refus'; message: string }
  | { kind: 'conflit'; message: string; current: StoredRecord | null }
  | { kind: 'hors_ligne'; message: string }
  | { kind: 'accepte'; record: StoredRecord | null; idempotent: boolean }
  | { kind: 'rejete'; message: string | null };

export async function sendOperation(
  fetchFn: Fetch, token: string, operation: MutationRequest, force: boolean,
): Promise<SendAnswer> {
  const answer = await exchange(fetchFn, '/api/wifi/mutate', {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ ...operation, force }),
  });
  if (!answer) return { kind: 'hors_ligne', message: 'Hors ligne : opération mise en attente de synchronisation.' };
  const { status, body } = answer;
  const erreur = text(body['erreur']);
  if (status === 401) return { kind: 'revoque', message: erreur ?? 'Session révoquée ou expirée.' };
  if (status === 403) return { kind: 'refus', message: erreur ?? 'Action refusée pour votre rôle.' };
  if (status === 409) {
    const current = typeof body['current'] === 'object' && body['current'] !== null
      ? body['current'] as StoredRecord : null;
    return { kind: 'conflit', message: erreur ?? 'Conflit de version.', current };
  }
  if (body['ok'] === true) {
    const record = typeof body['record'] === 'object' && body['record'] !== null
      ? body['record'] as StoredRecord : null;
    return { kind: 'accepte', record, idempotent: body['idempotent'] === true };
  }
  return { kind: 'rejete', message: erreur };
}

// Sign out: every failure is ignored.
export async function signOut(fetchFn: Fetch, token: string): Promise<void> {
  await exchange(fetchFn, '/api/wifi/logout', { method: 'POST', headers: { Authorization: `Bearer ${token}` } });
}
