// The interface between the shell and the module screen. The module screen reports
// whether a form holds unsaved changes, which view it shows and whether a calendar
// pop-over is open; it receives the back request before the shell goes back.
import type { ModuleDefinition } from '../../types/catalogue';
import type { Permissions } from '../../types/store';
import type { RecordPort } from '../../store/record_port';
import type { FormState } from '../form/form_state';
import type { Structure } from '../organisation/organisation_identity';
import type { ModuleView } from './navigation';

export interface ModuleScreenReport {
  unsaved?: boolean;
  view?: ModuleView;
  calendarOpen?: boolean;
}

export interface ModuleBackHandler {
  closeCalendar(): void;
  // True when the screen used the back request (closing a form, a record).
  offerBack(): boolean;
  // The open form with changes not saved yet, kept in memory by the shell across a lock.
  formInProgress(): FormState | null;
}

export interface ModuleScreenProps {
  module: ModuleDefinition;
  // Where the screen reads and writes its records (chosen by the shell).
  port: RecordPort;
  identity: Structure;
  permissions: Permissions;
  training: boolean;
  view: ModuleView;
  report: (report: ModuleScreenReport) => void;
  registerBackHandler: (handler: ModuleBackHandler | null) => void;
  // After a save, delete, import or quick creation.
  onDataChanged: () => void;
  // The form to show again instead of the list (once), after the same account unlocked.
  takeResumedForm?: () => FormState | null;
  // "S'entraîner sur ce formulaire": switches training mode on, staying on this module.
  onStartTraining?: () => void;
  // True once after that switch: the screen opens its new-record form at once.
  takeNewFormRequest?: () => boolean;
}
