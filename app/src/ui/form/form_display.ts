// The form display preference in use: field height and label gap of the current
// layout, read from the preference store (the settings screen writes it).
import type { KeyValueStore } from '../../platform/key_value_store';

export interface FormDisplay {
  fieldHeight: number;
  labelGap: number;
}

const NORMAL: FormDisplay = { fieldHeight: 44, labelGap: 8 };
const PHONE: FormDisplay = { fieldHeight: 40, labelGap: 2 };

export function formDisplayKey(phone: boolean): string {
  return phone ? 'kolvar-form-affichage-android' : 'kolvar-form-affichage';
}

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

function member(stored: Record<string, unknown>, key: string, fallback: number): number {
  const value = stored[key];
  return typeof value === 'number' && Number.isFinite(value) && value !== 0 ? value : fallback;
}

// The account's entry when it exists, else the device's, else the layout's defaults;
// each number kept within 40–56 and 2–16. In the phone layout, values still equal to
// the normal layout's defaults and not chosen by the user read as the phone defaults.
export function readFormDisplay(store: KeyValueStore, phone: boolean, accountId: string | null): FormDisplay {
  const defaults = phone ? PHONE : NORMAL;
  const key = formDisplayKey(phone);
  const own = accountId ? store.read(`${key}-${accountId}`) : null;
  const text = own ?? store.read(key);
  if (text === null) return defaults;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return defaults;
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return defaults;
  const stored = parsed as Record<string, unknown>;
  const display = {
    fieldHeight: clamp(member(stored, 'hauteurChampPx', defaults.fieldHeight), 40, 56),
    labelGap: clamp(member(stored, 'espacementLibellePx', defaults.labelGap), 2, 16),
  };
  const chosen = stored['personnaliseParUtilisateur'] === true;
  if (phone && !chosen && display.fieldHeight === NORMAL.fieldHeight && display.labelGap === NORMAL.labelGap) {
    return PHONE;
  }
  return display;
}

// The CSS variables that size the fields of a form.
export function displayStyle(display: FormDisplay): Record<string, string> {
  return { '--hauteur-champ': `${display.fieldHeight}px`, '--ecart-libelle': `${display.labelGap}px` };
}
