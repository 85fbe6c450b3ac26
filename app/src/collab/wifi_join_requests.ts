// The collaborator device's requests before it holds a session, on the page's own
// origin: the server's information, joining with an invitation code, the salt of an
// identifiant and the sign-in. Each gives the JSON body whatever the status; a request
// that never reached the server is told apart from an answer.
import { jsonObject } from './wifi_api';
import type { Fetch } from './wifi_api';

export type WifiAnswer = { reached: true; body: Record<string, unknown> } | { reached: false };

// The server's information as detection reads it: the status, whether the answer says
// it is JSON, and the body when it parsed as a JSON object (else null).
export interface InfoAnswer {
  status: number;
  json: boolean;
  body: Record<string, unknown> | null;
}

// The body of a sign-in, as the server reads it.
export interface SignInRequest {
  identifiant: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex: string;
  code_invite: string;
  nouveau_sel_hex: string;
  nouveau_pin_hash_hex: string;
  nouveau_mdp_hash_hex: string;
  device_label: string;
}

const defaultFetch: Fetch = (input, init) => globalThis.fetch(input, init);

// A body that is not a JSON object reads as an empty one: the caller then shows its
// own message.
async function answer(send: () => Promise<Response>): Promise<WifiAnswer> {
  let response: Response;
  try {
    response = await send();
  } catch {
    return { reached: false };
  }
  return { reached: true, body: (await jsonObject(response)) ?? {} };
}

function postJson(fetchFn: Fetch, path: string, body: unknown): Promise<Response> {
  return fetchFn(path, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body), cache: 'no-store',
  });
}

// GET /api/wifi/info. Rejects when the server cannot be reached.
export async function readInfo(fetchFn: Fetch = defaultFetch): Promise<InfoAnswer> {
  const response = await fetchFn('/api/wifi/info', { headers: { Accept: 'application/json' }, cache: 'no-store' });
  const json = (response.headers.get('Content-Type') ?? '').includes('application/json');
  return { status: response.status, json, body: json ? await jsonObject(response) : null };
}

// POST /api/wifi/rejoindre with the code (trimmed) and the device label.
export function joinWithCode(code: string, deviceLabel: string, fetchFn: Fetch = defaultFetch) {
  return answer(() => postJson(fetchFn, '/api/wifi/rejoindre', { code: code.trim(), device_label: deviceLabel }));
}

// GET /api/wifi/salt for the identifiant, trimmed and lower-cased.
export function readSalt(identifiant: string, fetchFn: Fetch = defaultFetch) {
  const name = encodeURIComponent(identifiant.trim().toLowerCase());
  return answer(() => fetchFn(`/api/wifi/salt?identifiant=${name}`, { cache: 'no-store' }));
}

// POST /api/wifi/login.
export function signInRequest(request: SignInRequest, fetchFn: Fetch = defaultFetch) {
  return answer(() => postJson(fetchFn, '/api/wifi/login', request));
}
