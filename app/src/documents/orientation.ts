// The A4 orientation kept per document type in the preference store under
// `kolvar-doc-orientation-v1` ({fiche, liste, vierge, contrat, derniere}), read through
// the core (an unreadable or partial value gives the recommended orientations), and the
// names shown to the user.
import { readOrientationPreference } from '../core/documents';
import type { DocumentType, Orientation, OrientationPreference } from '../core/documents';
import type { KeyValueStore } from '../platform/key_value_store';

export type { DocumentType, Orientation, OrientationPreference };

export const ORIENTATION_KEY = 'kolvar-doc-orientation-v1';

export function readOrientations(store: KeyValueStore): OrientationPreference {
  return readOrientationPreference(store.read(ORIENTATION_KEY));
}

// Stores the whole preference with `type` and `derniere` set to the choice, and returns
// it (a failed write is ignored: the choice still holds for this visit).
export function chooseOrientation(
  store: KeyValueStore, type: DocumentType, orientation: Orientation,
): OrientationPreference {
  const next = { ...readOrientations(store), [type]: orientation, derniere: orientation };
  store.writeJson(ORIENTATION_KEY, next);
  return next;
}

// Back to the recommended orientations: the key is removed.
export function resetOrientations(store: KeyValueStore): OrientationPreference {
  store.remove(ORIENTATION_KEY);
  return readOrientations(store);
}

// "Portrait (A4 vertical)" or "Paysage (A4 horizontal)".
export function orientationName(orientation: Orientation): string {
  return orientation === 'landscape' ? 'Paysage (A4 horizontal)' : 'Portrait (A4 vertical)';
}

// "Portrait" or "Paysage".
export function orientationLabel(orientation: Orientation): string {
  return orientation === 'landscape' ? 'Paysage' : 'Portrait';
}
