// The country and currency list of the core, in its order, and the lookup by code.
// (A typed door onto the core's country commands, kept beside the screens that use
// it until the core wrapper offers it.)
import { call } from '../../core/core';

export interface Country {
  nom: string;
  code: string;
  indicatif: string;
  devise: string;
  deviseAffichee: string;
}

let countries: Country[] | null = null;

export function countryList(): Country[] {
  countries ??= call<Country[]>('pays');
  return countries;
}

// The country of `code`; an unknown code gives the Republic of the Congo.
export function countryByCode(code: string): Country {
  return call<Country>('pays_par_code', { code });
}

// An option of the country lists: "Gabon (+241 — FCFA)".
export function countryOptionLabel(country: Country): string {
  return `${country.nom} (${country.indicatif} — ${country.deviseAffichee})`;
}
