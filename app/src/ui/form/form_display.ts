// The form display preference: field height and label gap of the current layout,
// kept in the preference store per layout and per account. The settings screen
// writes it; the forms read it.
import type { KeyValueStore } from '../../platform/key_value_store';

export interface FormDisplay {
  fieldHeight: number;
  labelGap: number;
}

export const HEIGHT_RANGE = { min: 40, max: 56 } as const;
export const GAP_RANGE = { min: 2, max: 16 } as const;
const SCHEMA_VERSION = 2;

const NORMAL: FormDisplay = { fieldHeight: 44, labelGap: 8 };
const PHONE: FormDisplay = { fieldHeight: 40, labelGap: 2 };

export function formDisplayDefaults(phone: boolean): FormDisplay {
  return { ...(phone ? PHONE : NORMAL) };
}

export function formDisplayKey(phone: boolean): string {
  return phone ? 'kolvar-form-affichage-android' : 'kolvar-form-affichage';
}

function clamp(value: number, range: { min: number; max: number }): number {
  return Math.min(range.max, Math.max(range.min, value));
}

function member(stored: Record<string, unknown>, key: string, fallback: number): number {
  const value = stored[key];
  return typeof value === 'number' && Number.isFinite(value) && value !== 0 ? value : fallback;
}

// The stored object under the account's key when it exists, else under the device's
// key; null when neither holds a JSON object.
function storedEntry(store: KeyValueStore, phone: boolean, accountId: string | null): Record<string, unknown> | null {
  const key = formDisplayKey(phone);
  const own = accountId ? store.read(`${key}-${accountId}`) : null;
  const text = own ?? store.read(key);
  if (text === null) return null;
  try {
    const parsed = JSON.parse(text) as unknown;
    if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
    return parsed as Record<string, unknown>;
  } catch {
    return null;
  }
}

function store(
  preferences: KeyValueStore, phone: boolean, accountId: string | null, display: FormDisplay, personalised: boolean,
): void {
  const value = {
    hauteurChampPx: display.fieldHeight,
    espacementLibellePx: display.labelGap,
    personnaliseParUtilisateur: personalised,
    versionSchema: SCHEMA_VERSION,
  };
  const key = formDisplayKey(phone);
  preferences.writeJson(key, value);
  if (accountId) preferences.writeJson(`${key}-${accountId}`, value);
}

interface InUse {
  display: FormDisplay;
  personalised: boolean;
}

function readInUse(preferences: KeyValueStore, phone: boolean, accountId: string | null): InUse {
  const defaults = formDisplayDefaults(phone);
  const stored = storedEntry(preferences, phone, accountId);
  if (stored === null) return { display: defaults, personalised: false };
  const display = {
    fieldHeight: clamp(member(stored, 'hauteurChampPx', defaults.fieldHeight), HEIGHT_RANGE),
    labelGap: clamp(member(stored, 'espacementLibellePx', defaults.labelGap), GAP_RANGE),
  };
  const personalised = stored['personnaliseParUtilisateur'] === true;
  if (phone && !personalised && display.fieldHeight === NORMAL.fieldHeight && display.labelGap === NORMAL.labelGap) {
    store(preferences, phone, accountId, PHONE, false);
    return { display: defaults, personalised: false };
  }
  return { display, personalised };
}

// The account's entry when it exists, else the device's, else the layout's defaults;
// a number that is missing, zero or not a number takes its default, then each is kept
// within 40–56 and 2–16. In the phone layout, values still equal to the normal
// layout's defaults and not chosen by the user read as the phone defaults, which are
// written back under the device's key and the account's.
export function readFormDisplay(preferences: KeyValueStore, phone: boolean, accountId: string | null): FormDisplay {
  return readInUse(preferences, phone, accountId).display;
}

// Stores the values (each brought into its range) under the layout's key and, with an
// account, under the account's key, and answers the values now in use. `personalised`
// marks the user's own choice; when it is left out, the stored mark is kept (false
// when there is none). Storage failures are ignored.
export function writeFormDisplay(
  preferences: KeyValueStore, phone: boolean, accountId: string | null, values: FormDisplay, personalised?: boolean,
): FormDisplay {
  const display = {
    fieldHeight: clamp(values.fieldHeight, HEIGHT_RANGE),
    labelGap: clamp(values.labelGap, GAP_RANGE),
  };
  const kept = storedEntry(preferences, phone, accountId)?.['personnaliseParUtilisateur'] === true;
  store(preferences, phone, accountId, display, personalised ?? kept);
  return display;
}

// When an account signs in it keeps the values shown before, with their mark of a
// user's choice: they are written under its key first, then read back.
export function formDisplayForSignIn(preferences: KeyValueStore, phone: boolean, accountId: string): FormDisplay {
  const shown = readInUse(preferences, phone, null);
  writeFormDisplay(preferences, phone, accountId, shown.display, shown.personalised);
  return readFormDisplay(preferences, phone, accountId);
}

// The CSS variables that size the fields of a form.
export function displayStyle(display: FormDisplay): Record<string, string> {
  return { '--hauteur-champ': `${display.fieldHeight}px`, '--ecart-libelle': `${display.labelGap}px` };
}
