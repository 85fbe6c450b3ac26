// What the join screen does on each submit, apart from the screen: the invitation
// code against the server, then the sign-in checks in their order, the salt lookup of
// a direct sign-in, the hashes (the new credentials of a first access with a new salt)
// and the sign-in itself. The server and the hash are handed in.
import type { HashFunction } from '../../access/credential_hash';
import { isPin } from '../../core/accounts';
import { firstAccessRefusal } from '../../core/collab';
import type { FirstAccessInput } from '../../core/collab';
import type { SignInRequest, WifiAnswer } from '../../collab/wifi_join_requests';
import type { WifiAccount, WifiSignIn } from '../../collab/wifi_token';

export interface JoinServer {
  join: (code: string, deviceLabel: string) => Promise<WifiAnswer>;
  readSalt: (identifiant: string) => Promise<WifiAnswer>;
  signIn: (request: SignInRequest) => Promise<WifiAnswer>;
}

export interface JoinTools {
  server: JoinServer;
  hash: HashFunction;
  newSalt: () => string;
  deviceLabel: string;
}

// What the device knows of the account before signing in: from a validated invitation
// (with its code) or from a salt lookup (code "").
export interface AccountFacts {
  selHex: string;
  hasPassword: boolean;
  firstAccess: boolean;
  code: string;
}

// The sign-in tab's fields: the identifiant, the password and PIN, and the new ones of
// a first access.
export type SignInForm = { identifiant: string } & Omit<FirstAccessInput, 'hasPassword'>;

export type InvitationOutcome =
  | { ok: false; error: string }
  | { ok: true; identifiant: string; name: string; facts: AccountFacts; info: string };

export type SignInOutcome =
  // `facts`: what a salt lookup taught, kept by the screen even when a later check refuses.
  | { ok: false; error: string; facts: AccountFacts | null }
  | { ok: true; signIn: WifiSignIn };

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export async function submitInvitation(typedCode: string, tools: JoinTools): Promise<InvitationOutcome> {
  const code = typedCode.trim();
  if (!isPin(code)) return { ok: false, error: "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire." };
  const answer = await tools.server.join(code, tools.deviceLabel);
  if (!answer.reached) return { ok: false, error: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local." };
  const body = answer.body;
  const identifiant = text(body['identifiant']);
  if (body['ok'] !== true || !identifiant || !text(body['sel_hex'])) {
    return { ok: false, error: text(body['erreur']) || "Code d'invitation refusé par l'appareil maître." };
  }
  const name = text(body['nom_complet']) || identifiant;
  const firstAccess = body['premier_acces'] === true;
  const facts = { selHex: text(body['sel_hex']), hasPassword: body['a_mot_de_passe'] === true, firstAccess, code };
  const info = firstAccess
    ? `Invitation validée pour ${name}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
    : `Invitation validée pour ${name}. Saisissez vos identifiants.`;
  return { ok: true, identifiant, name, facts, info };
}

const NETWORK_FAILURE = "Erreur de communication avec l'appareil maître sur le Wi-Fi local.";
export const FIRST_ACCESS_DETECTED =
  'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.';

export async function submitSignIn(
  form: SignInForm, known: AccountFacts | null, tools: JoinTools,
): Promise<SignInOutcome> {
  const identifiant = form.identifiant.trim().toLowerCase();
  if (!identifiant) return { ok: false, error: 'Saisissez votre identifiant collaborateur.', facts: known };
  if (!isPin(form.pin)) return { ok: false, error: 'Saisissez votre code PIN à 6 chiffres.', facts: known };

  // Known from the invitation; else a direct sign-in looks the salt up first.
  let facts = known;
  if (!facts) {
    const answer = await tools.server.readSalt(identifiant);
    if (!answer.reached) {
      return { ok: false, error: NETWORK_FAILURE, facts };
    }
    const body = answer.body;
    if (body['ok'] !== true || !text(body['sel_hex'])) {
      const error = text(body['erreur']) || 'Compte collaborateur introuvable sur l\'appareil maître.';
      return { ok: false, error, facts };
    }
    facts = {
      selHex: text(body['sel_hex']), hasPassword: body['a_mot_de_passe'] === true,
      firstAccess: body['premier_acces'] === true, code: '',
    };
    if (facts.firstAccess && (!form.newPassword || !form.newPin)) return { ok: false, error: FIRST_ACCESS_DETECTED, facts };
  }
  if (facts.hasPassword && !form.password) return { ok: false, error: 'Saisissez votre mot de passe.', facts };
  if (facts.firstAccess) {
    const refusal = firstAccessRefusal({ hasPassword: facts.hasPassword, ...form });
    if (refusal) return { ok: false, error: refusal, facts };
  }

  const withPassword = facts.hasPassword && form.password !== '';
  const newSel = facts.firstAccess ? tools.newSalt() : '';
  const [pinHash, passwordHash, newPinHash, newPasswordHash] = await Promise.all([
    tools.hash(form.pin, facts.selHex),
    withPassword ? tools.hash(form.password, facts.selHex) : '',
    newSel ? tools.hash(form.newPin, newSel) : '',
    newSel ? tools.hash(form.newPassword, newSel) : '',
  ]);
  const answer = await tools.server.signIn({
    identifiant, pin_hash_hex: pinHash, mot_de_passe_hash_hex: passwordHash, code_invite: facts.code,
    nouveau_sel_hex: newSel, nouveau_pin_hash_hex: newPinHash, nouveau_mdp_hash_hex: newPasswordHash,
    device_label: tools.deviceLabel,
  });
  if (!answer.reached) {
    return { ok: false, error: NETWORK_FAILURE, facts };
  }
  const body = answer.body;
  const token = text(body['token']);
  const compte = body['compte'];
  if (body['ok'] !== true || !token || compte === null || typeof compte !== 'object') {
    return { ok: false, error: text(body['erreur']) || 'Connexion refusée par l\'appareil maître.', facts };
  }
  const structure = body['structure'];
  return {
    ok: true,
    signIn: {
      token, compte: compte as WifiAccount,
      ...(structure !== null && typeof structure === 'object' ? { structure: structure as Record<string, unknown> } : {}),
    },
  };
}
