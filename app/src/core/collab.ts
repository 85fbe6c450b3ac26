// Wi-Fi collaboration rules from the core: invitations (code, link, message, list,
// check by hand), collaborator accounts and their first access, the collaborator
// device's label, the changes pulled from the Wi-Fi server and the snapshot pushed to it.
import { call } from './core';
import type { Account, JournalFields, StoredRecord } from '../types/store';

// One invitation of the list kept under "invitations_equipe".
export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: string;
  [other: string]: unknown;
}

// A new "active" invitation of `account` valid 15 minutes from `nowMs`, its code from
// the first of `randomValues` (32-bit values) whose code is not in `list` yet.
export function newInvitation(
  account: Account, base: string, randomValues: readonly number[], nowMs: number, list: readonly Invitation[],
): Invitation {
  return call<Invitation>('nouvelle_invitation', {
    compte: account, base, aleas: [...randomValues], maintenant_ms: nowMs, liste: list,
  });
}

// `base` without its trailing slashes + "/rejoindre-equipe?invite=" + code.
export function joiningLink(base: string, code: string): string {
  return call<string>('lien_invitation', { base, code });
}

export interface MessageContext {
  wifiName: string;
  ownerName: string;
  utcOffsetMinutes: number;  // local time minus UTC at the expiry
}

// The 18-line invitation message with WhatsApp's bold asterisks.
export function invitationMessage(invitation: Invitation, context: MessageContext): string {
  return call<string>('message_invitation', {
    invitation, nom_wifi: context.wifiName, proprietaire: context.ownerName,
    decalage_minutes: context.utcOffsetMinutes,
  });
}

// The stored value as a list, the new invitation first, at most 30.
export function withInvitationFirst(list: unknown, invitation: Invitation): Invitation[] {
  return call<Invitation[]>('ajouter_invitation', { liste: list ?? null, invitation });
}

// The local list with the further statuses of the server's list taken in.
export function mergeInvitations(local: unknown, received: unknown): Invitation[] {
  return call<Invitation[]>('fusionner_invitations', { locales: local ?? null, recues: received ?? null });
}

export interface CodeCheck {
  resultat: 'format' | 'introuvable' | 'annulee' | 'consommee' | 'expiree' | 'valide';
  message: string;
  liste: Invitation[] | null;      // valid: the list to store
  journal: JournalFields | null;   // valid: INVITATION_VALIDEE
}

export function checkInvitationCode(typed: string, list: readonly Invitation[], nowMs: number): CodeCheck {
  return call<CodeCheck>('controler_code_invitation', { saisie: typed, liste: list, maintenant_ms: nowMs });
}

export interface CollaboratorInput {
  nom_complet: string;
  identifiant: string;
  mot_de_passe: string;
  pin: string;
  telephone_whatsapp: string;
}

export interface CollaboratorCheck {
  erreur: string | null;
  nom_complet: string;
  identifiant: string;   // trimmed and lower-cased
  telephone_whatsapp: string;
}

export function checkNewCollaborator(input: CollaboratorInput, accounts: readonly Account[]): CollaboratorCheck {
  return call<CollaboratorCheck>('controle_collaborateur', { ...input, comptes: accounts });
}

// Null when the password and PIN may become a collaborator's new initial credentials.
export function initialCredentialsRefusal(password: string, pin: string): string | null {
  return call<string | null>('controle_acces_initiaux', { mot_de_passe: password, pin });
}

// What a collaborator types on a first access: the initial credentials and the new ones.
export interface FirstAccessInput {
  hasPassword: boolean;
  password: string;
  pin: string;
  newPassword: string;
  newPasswordConfirmation: string;
  newPin: string;
  newPinConfirmation: string;
}

// Null when the new password and PIN may replace the initial ones, else the first refusal.
export function firstAccessRefusal(input: FirstAccessInput): string | null {
  return call<string | null>('controle_premier_acces', {
    a_mot_de_passe: input.hasPassword, mot_de_passe: input.password, pin: input.pin,
    nouveau_mot_de_passe: input.newPassword, confirmation_mot_de_passe: input.newPasswordConfirmation,
    nouveau_pin: input.newPin, confirmation_pin: input.newPinConfirmation,
  });
}

// The label a collaborator device gives itself, from the browser's identification string.
export function collaboratorDeviceLabel(userAgent: string): string {
  return call<string>('libelle_appareil_collaborateur', { navigateur: userAgent });
}

// The stored accounts to write back after first accesses on the server (credentials only).
export function accountsAfterFirstAccess(stored: readonly Account[], pulled: unknown): Account[] {
  return call<Account[]>('comptes_apres_premier_acces', { stockes: stored, recus: pulled ?? null });
}

export type PulledChange =
  | { action: 'enregistrer'; table: string; fiche: StoredRecord; utilisateur: string }
  | { action: 'supprimer'; table: string; id: string; utilisateur: string }
  | { action: 'ignorer'; journal: JournalFields };

export function readPulledChange(mutation: unknown): PulledChange {
  return call<PulledChange>('lire_mutation_tiree', { mutation: mutation ?? null });
}

// The journal entry of a change given up after failing again and again.
export function abandonedChangeJournal(mutation: unknown, failure: string): JournalFields {
  return call<JournalFields>('journal_mutation_abandonnee', { mutation: mutation ?? null, erreur: failure });
}

export interface SnapshotInputs {
  tables: Record<string, unknown[]>;
  comptes: unknown[];
  invitationsStockees: unknown;
  invitationsMemoire: readonly Invitation[];
  tombstones: unknown;
  structure: unknown;
}

// The snapshot for the Wi-Fi server as JSON text.
export function snapshotText(inputs: SnapshotInputs): string {
  return call<string>('instantane_wifi', {
    tables: inputs.tables, comptes: inputs.comptes, invitations_stockees: inputs.invitationsStockees ?? null,
    invitations_memoire: inputs.invitationsMemoire, tombstones: inputs.tombstones ?? null,
    structure: inputs.structure ?? null,
  });
}
