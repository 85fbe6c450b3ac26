// The record form's state and the changes the user makes to it: opening a new or an
// existing record, typing, the entry draft of a new record, the errors of a save
// attempt and the unsaved-changes dialog.
import type { ModuleDefinition, RecordValue, RecordValues } from '../../types/catalogue';
import type { KeyValueStore } from '../../platform/key_value_store';
import type { StoredRecord } from '../../types/store';

export interface FormState {
  values: RecordValues;
  // The edited record's id; null while creating.
  editedId: string | null;
  // The edited record's version (1 when missing); null while creating.
  baseVersion: number | null;
  // Messages of the last save attempt, per field.
  errors: Record<string, string>;
  // A date field's own message (while typing, on leaving it), per field.
  dateMessages: Record<string, string>;
  dirty: boolean;
  unsavedDialog: boolean;
  // Save attempts refused by the checks since the form opened (each one brings the first
  // message into view).
  refusedSaves: number;
}

// "kolvar-draft-module1-op", or "-form" in training mode.
export function draftKey(moduleId: string, training: boolean): string {
  return `kolvar-draft-${moduleId}-${training ? 'form' : 'op'}`;
}

function isEmpty(value: unknown): boolean {
  return value === undefined || value === null || (typeof value === 'string' && value.trim() === '');
}

function isRecordValue(value: unknown): value is RecordValue {
  return value === null || ['string', 'number', 'boolean'].includes(typeof value);
}

// A new record's values: the draft's non-empty values, the defaults for every field
// the draft leaves missing or empty. A draft that is not an object is ignored.
export function newRecordValues(module: ModuleDefinition, draft: unknown, defaults: RecordValues): RecordValues {
  const stored = draft !== null && typeof draft === 'object' && !Array.isArray(draft)
    ? draft as Record<string, unknown> : {};
  const values: RecordValues = {};
  for (const [key, value] of Object.entries(stored)) {
    if (isRecordValue(value)) values[key] = value;
  }
  for (const field of module.champs) {
    if (isEmpty(values[field.cle])) values[field.cle] = defaults[field.cle] ?? '';
  }
  return values;
}

export function openNewForm(module: ModuleDefinition, draft: unknown, defaults: RecordValues): FormState {
  return {
    values: newRecordValues(module, draft, defaults),
    editedId: null,
    baseVersion: null,
    errors: {},
    dateMessages: {},
    dirty: false,
    unsavedDialog: false,
    refusedSaves: 0,
  };
}

// The record's value for each field (empty text when missing) plus its id.
export function openEditForm(module: ModuleDefinition, record: StoredRecord): FormState {
  const values: RecordValues = {};
  for (const field of module.champs) {
    const value = record[field.cle];
    values[field.cle] = isRecordValue(value) && value !== null ? value : '';
  }
  values['id'] = record.id;
  const version = typeof record.version_enregistrement === 'number' ? record.version_enregistrement : 1;
  return {
    values, editedId: record.id, baseVersion: version, errors: {}, dateMessages: {}, dirty: false,
    unsavedDialog: false, refusedSaves: 0,
  };
}

// Stores the value and marks the form dirty. Errors of the last save attempt stay.
export function changeValue(state: FormState, key: string, value: RecordValue): FormState {
  return { ...state, values: { ...state.values, [key]: value }, dirty: true };
}

// A date field's own message replaces the one it had, and the save error it showed.
export function setDateMessage(state: FormState, key: string, message: string | null): FormState {
  const dateMessages = { ...state.dateMessages };
  if (message) dateMessages[key] = message;
  else delete dateMessages[key];
  const errors = { ...state.errors };
  delete errors[key];
  return { ...state, dateMessages, errors };
}

// The message under a field: its own date message, else the save error.
export function fieldMessage(state: FormState, key: string): string {
  return state.dateMessages[key] ?? state.errors[key] ?? '';
}

// A failed save check: every failing field's message at once, the dialog closed.
export function saveRefused(state: FormState, errors: readonly { cle: string; message: string }[]): FormState {
  const byField: Record<string, string> = {};
  for (const error of errors) byField[error.cle] ??= error.message;
  return { ...state, errors: byField, unsavedDialog: false, refusedSaves: state.refusedSaves + 1 };
}

// Whether a form with unsaved changes is open (what the shell's guard asks).
export function hasUnsavedChanges(state: FormState | null): boolean {
  return state !== null && state.dirty;
}

// Leaving the form: with unsaved changes and not forced, the dialog opens (the form
// stays); otherwise the form closes (null).
export function leaveForm(state: FormState, forced: boolean): FormState | null {
  if (!forced && state.dirty) return { ...state, unsavedDialog: true };
  return null;
}

// The entry draft of a module: read when a new form opens, written after every change
// while creating (never while editing), deleted after a successful creation.
export class EntryDrafts {
  constructor(private readonly store: KeyValueStore) {}

  read(moduleId: string, training: boolean): unknown {
    return this.store.readJson(draftKey(moduleId, training));
  }

  // Writes the values of a form that creates a record; an edit form writes nothing.
  afterChange(moduleId: string, training: boolean, state: FormState): void {
    if (state.editedId !== null) return;
    this.store.writeJson(draftKey(moduleId, training), state.values);
  }

  afterCreation(moduleId: string, training: boolean): void {
    this.store.remove(draftKey(moduleId, training));
  }
}
