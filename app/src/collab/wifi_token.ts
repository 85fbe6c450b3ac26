// The collaborator device's bearer token and what a successful Wi-Fi sign-in hands
// to the shell. The token lives in the session store, so it ends with the browser
// tab or window; writing an empty value removes it.
import { sessionStore } from '../platform/key_value_store';
import type { Account } from '../types/store';

export const WIFI_TOKEN_KEY = 'kolvar-wifi-secondary-token';

export function readWifiToken(): string {
  return sessionStore.read(WIFI_TOKEN_KEY) ?? '';
}

export function storeWifiToken(token: string): void {
  if (token) sessionStore.write(WIFI_TOKEN_KEY, token);
  else sessionStore.remove(WIFI_TOKEN_KEY);
}

// The answer of a successful sign-in (`ok`, `token` and `compte` present): the
// account is the server's public view (no salt, no hashes); `structure` is the
// organisation identity, laid over the defaults by the shell.
export type WifiAccount = Omit<Account, 'sel_hex' | 'pin_hash_hex' | 'mot_de_passe_hash_hex'>;

export interface WifiSignIn {
  token: string;
  compte: WifiAccount;
  structure?: Record<string, unknown>;
}
