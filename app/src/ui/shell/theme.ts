// The theme of the device: `clair` or `sombre`, kept in the preference store under
// "kolvar-theme" and, for the signed-in account, under "kolvar-theme-" + its id.
import type { KeyValueStore } from '../../platform/key_value_store';

export type Theme = 'clair' | 'sombre';

export const THEME_KEY = 'kolvar-theme';

// `sombre` only when the store says so; anything else, or a store that cannot be
// read, gives `clair`.
export function readTheme(preferences: KeyValueStore): Theme {
  return preferences.read(THEME_KEY) === 'sombre' ? 'sombre' : 'clair';
}

// Written on every change and whenever another account signs in (failures ignored).
export function storeTheme(preferences: KeyValueStore, theme: Theme, accountId: string | null): void {
  preferences.write(THEME_KEY, theme);
  if (accountId !== null) preferences.write(`${THEME_KEY}-${accountId}`, theme);
}

export function otherTheme(theme: Theme): Theme {
  return theme === 'sombre' ? 'clair' : 'sombre';
}
