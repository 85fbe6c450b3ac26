// The organisation identity (`structure`): its defaults, the rule that a stored or
// received record is always laid over them, and where it is kept.
import type { JsonValue } from '../../types/store';
import type { Country } from './countries';

export interface Structure {
  nomOrganisme: string;
  niveaux: string[];
  paysCode: string;
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  logoDataUrl?: string;
  apposerSignature: boolean;
  signatureDataUrl?: string;
  apposerCachet: boolean;
  cachetDataUrl?: string;
  // Fields this application does not know are kept as they came.
  [other: string]: JsonValue | undefined;
}

export const STRUCTURE_KEY = 'structure';

export function structureDefaults(): Structure {
  return {
    nomOrganisme: 'Mon Entreprise',
    niveaux: [],
    paysCode: 'CG',
    devise: 'FCFA',
    mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
    villeSignature: 'Brazzaville',
    signataireTitre: '',
    signataireNom: '',
    signataireFonction: 'Le Responsable',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  };
}

// The stored record over the defaults: every field present wins, every missing one
// takes its default, unknown fields stay. Anything but an object gives the defaults.
export function overDefaults(stored: unknown): Structure {
  const defaults = structureDefaults();
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) return defaults;
  const merged: Structure = { ...defaults };
  for (const [key, value] of Object.entries(stored as Record<string, JsonValue>)) {
    if (value !== undefined) merged[key] = value;
  }
  return merged;
}

// The header mentions generated from a country: its name, a line break and its currency.
export function countryMentions(country: Country): string {
  return `${country.nom}\nDevise : ${country.deviseAffichee} (${country.devise})`;
}
