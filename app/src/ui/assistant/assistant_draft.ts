// The setup assistant's answers, their draft in the preference store (never the PIN),
// the two checks of finishing and the organisation identity it builds.
import { isPin } from '../../core/accounts';
import type { KeyValueStore } from '../../platform/key_value_store';
import { countryByCode } from '../organisation/countries';
import { countryMentions } from '../organisation/organisation_identity';
import type { Structure } from '../organisation/organisation_identity';

export const DRAFT_KEY = 'kolvar-assistant-draft-v1';

// Everything the assistant asks but the PIN, under the draft's member names.
export interface AssistantDraft {
  etape: number;
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export function initialDraft(): AssistantDraft {
  return {
    etape: 1,
    identifiant: 'proprietaire',
    nomOrganisme: '',
    paysCode: 'CG',
    villeSignature: 'Brazzaville',
    signataireNom: '',
    signataireFonction: 'Le Directeur',
  };
}

// The stored draft: each member of the right type (a number for `etape`, a text for
// the others) replaces the initial answer; anything else is ignored.
export function parseDraft(stored: unknown): AssistantDraft {
  const draft = initialDraft();
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return draft;
  const source = stored as Record<string, unknown>;
  for (const key of Object.keys(draft) as (keyof AssistantDraft)[]) {
    const value = source[key];
    if (key === 'etape') {
      if (typeof value === 'number') draft.etape = value;
    } else if (typeof value === 'string') {
      draft[key] = value;
    }
  }
  return draft;
}

export function readDraft(preferences: KeyValueStore): AssistantDraft {
  return parseDraft(preferences.readJson(DRAFT_KEY));
}

export function writeDraft(preferences: KeyValueStore, draft: AssistantDraft): void {
  preferences.writeJson(DRAFT_KEY, draft);
}

export function removeDraft(preferences: KeyValueStore): void {
  preferences.remove(DRAFT_KEY);
}

// The first refusal of finishing, or null.
export function finishRefusal(draft: AssistantDraft, pin: string): string | null {
  if (draft.identifiant.trim() === '') return "L'identifiant Propriétaire est obligatoire.";
  if (!isPin(pin)) return 'Le code PIN doit comporter exactement 6 chiffres.';
  return null;
}

// The organisation identity of a finished assistant.
export function identityFromDraft(draft: AssistantDraft): Structure {
  const country = countryByCode(draft.paysCode);
  const name = draft.nomOrganisme.trim();
  const city = draft.villeSignature.trim();
  const role = draft.signataireFonction.trim();
  return {
    nomOrganisme: name === '' ? 'Mon Entreprise' : name,
    niveaux: [],
    paysCode: country.code,
    devise: country.deviseAffichee,
    mentionsDroite: countryMentions(country),
    villeSignature: city === '' ? 'Brazzaville' : city,
    signataireTitre: '',
    signataireNom: draft.signataireNom.trim(),
    signataireFonction: role === '' ? 'Le Responsable' : role,
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}
