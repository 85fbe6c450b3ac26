// What the settings screen does to the organisation identity, each action taking the
// identity and answering the next one: a country choice, an imported image, a check
// box, the return to hand signatures.
import type { Country } from '../organisation/countries';
import { countryMentions } from '../organisation/organisation_identity';
import type { Structure } from '../organisation/organisation_identity';

export type Visual = 'logo' | 'signature' | 'cachet';

interface VisualFields {
  image: 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
  flag: 'afficherLogo' | 'apposerSignature' | 'apposerCachet';
}

// Each visual's image field and the flag that puts it on documents.
export const VISUAL_FIELDS: Record<Visual, VisualFields> = {
  logo: { image: 'logoDataUrl', flag: 'afficherLogo' },
  signature: { image: 'signatureDataUrl', flag: 'apposerSignature' },
  cachet: { image: 'cachetDataUrl', flag: 'apposerCachet' },
};

export const VISUAL_IMPORTED = 'Visuel importé et activé pour vos documents A4.';
export const VISUAL_UNREADABLE = 'Impossible de charger ce fichier image.';
export const HANDWRITING_BACK =
  'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';

// The country's code and currency, and header mentions generated from it (whatever
// was typed there before is replaced).
export function chooseCountry(identity: Structure, country: Country): Structure {
  return { ...identity, paysCode: country.code, devise: country.deviseAffichee, mentionsDroite: countryMentions(country) };
}

// The image in its field, and its flag set.
export function withVisual(identity: Structure, visual: Visual, dataUrl: string): Structure {
  const { image, flag } = VISUAL_FIELDS[visual];
  return { ...identity, [image]: dataUrl, [flag]: true };
}

export function withVisualFlag(identity: Structure, visual: Visual, on: boolean): Structure {
  return { ...identity, [VISUAL_FIELDS[visual].flag]: on };
}

// Signature and stamp are no longer put on documents; the images stay.
export function backToHandwriting(identity: Structure): Structure {
  return { ...identity, apposerSignature: false, apposerCachet: false };
}
