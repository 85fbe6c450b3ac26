// Account rules from the core: salts, the credential hash in chunks, roles, the PIN
// input and the account choice, the unlock checks, the session at start-up and the
// idle watch.
import { call } from './core';
import { HASH_CHUNK_ITERATIONS } from './crypto_module';
import type { Account, Permissions } from '../types/store';

// 16 random bytes → `sel_hex`.
export function saltFromBytes(bytes: Uint8Array): string {
  return call<string>('nouveau_sel', { octets: Array.from(bytes) });
}

export function permissionsForRole(role: string): Permissions {
  return call<Permissions>('permissions_role', { role });
}

// "Propriétaire", "Gestionnaire", "Opérateur"; "Lecteur" for any other role.
export function roleLabel(role: string): string {
  return call<string>('libelle_role', { role });
}


type HashStep = { termine: false; etat: unknown } | { termine: true; hash: string };

// The credential hash computed by the core in chunks; `pause` runs between chunks
// (a worker passes nothing, the page's own thread yields to the screen). Throws
// CoreError "Sel invalide." for a `sel_hex` that is not 32 hexadecimal characters.
export async function coreCredentialHash(
  secret: string, selHex: string, pause?: () => Promise<void>, chunk = HASH_CHUNK_ITERATIONS,
): Promise<string> {
  let state = call<unknown>('hash_identifiant_debut', { secret, sel_hex: selHex });
  for (;;) {
    const step = call<HashStep>('hash_identifiant_etape', { etat: state, iterations: chunk });
    if (step.termine) return step.hash;
    state = step.etat;
    if (pause) await pause();
  }
}

// What the masked PIN input keeps of a typed text: its ASCII digits, at most six.
export function keepPinDigits(typed: string): string {
  return call<string>('chiffres_pin', { saisie: typed });
}

// True when the text is exactly six ASCII digits, as a PIN is.
export function isPin(text: string): boolean {
  return text.length === 6 && keepPinDigits(text) === text;
}

// The status under the PIN input: "Saisissez vos 6 chiffres", "4 / 6 chiffres saisis",
// "PIN complet — prêt à déverrouiller", or "Vérification sécurisée…" while checking.
export function pinStatusText(pin: string, checking: boolean): string {
  return call<string>('etat_pin', { chiffres: pin.length, verification: checking });
}

export interface SignInChoices {
  // More than one active account: a choice list, else a text input.
  list: boolean;
  // The active accounts in table order with their labels, "nom_complet (identifiant)".
  active: { account: Account; label: string }[];
  // The account the screen starts on: the first active one, else the first one.
  first: Account | null;
}

export function signInChoices(accounts: readonly Account[]): SignInChoices {
  const answer = call<{ liste: boolean; actifs: { index: number; libelle: string }[]; depart: number | null }>(
    'choix_connexion', { comptes: accounts },
  );
  return {
    list: answer.liste,
    active: answer.actifs.map(({ index, libelle }) => ({ account: accounts[index] as Account, label: libelle })),
    first: answer.depart === null ? null : accounts[answer.depart] ?? null,
  };
}

// Checks before the hash, in order; either the first refusal or the account to check.
export function findUnlockAccount(
  accounts: readonly Account[], identifiant: string, pin: string,
): { erreur: string; index: null } | { erreur: null; index: number } {
  return call('compte_deverrouillage', { comptes: accounts, identifiant, pin });
}

// Null when the computed hash is the account's PIN hash, else "Code PIN incorrect. Veuillez réessayer.".
export function checkUnlockPin(account: Account, computedHash: string): string | null {
  return call<string | null>('controle_pin', { compte: account, hash: computedHash });
}

// Checks of a change of one's own PIN before any hash, in order; null when they pass.
export function pinChangeRefusal(currentPin: string, newPin: string, confirmation: string): string | null {
  return call<string | null>('controle_changement_pin', {
    pin_actuel: currentPin, nouveau_pin: newPin, confirmation,
  });
}

// The position of the active account named by the session entry, or null.
export function sessionAccountIndex(accounts: readonly Account[], sessionUid: string): number | null {
  return call<number | null>('compte_de_session', { comptes: accounts, session: sessionUid });
}

export type DeviceKind = 'hote' | 'collaborateur';

// The lock message once the device's inactivity limit has passed, else null.
export function idleLockMessage(device: DeviceKind, lastActivityMs: number, nowMs: number): string | null {
  return call<string | null>('controle_inactivite', {
    appareil: device, derniere_activite_ms: lastActivityMs, maintenant_ms: nowMs,
  });
}

// On becoming visible again: the lock message when hidden for the limit or more, else null.
export function backgroundLockMessage(device: DeviceKind, hiddenAtMs: number, nowMs: number): string | null {
  return call<string | null>('controle_retour_visible', {
    appareil: device, masque_le_ms: hiddenAtMs, maintenant_ms: nowMs,
  });
}
