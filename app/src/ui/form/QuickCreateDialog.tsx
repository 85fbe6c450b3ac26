// Creates a record of the referenced module from a reference field: its first six
// fields that are neither computed nor notes, then its other required fields that
// start empty (so that the record can pass the check over every required field).
import { useRef } from 'preact/hooks';
import { fieldPresentations, fieldsLayout } from '../../core/fields';
import type { ModuleDefinition, RecordValue, RecordValues } from '../../types/catalogue';
import { useFocusLayer } from '../components/focus_layer';
import { valueText } from '../module/list_pipeline';
import { displayStyle } from './form_display';
import type { FormDisplay } from './form_display';
import { FieldGrid } from './FieldGrid';
import type { FormLayoutMode } from './FieldGrid';
import { FormField } from './FormField';

export interface QuickCreateState {
  // The reference field of the form that asked for it.
  fieldKey: string;
  module: ModuleDefinition;
  values: RecordValues;
  // The date fields' own messages.
  dateMessages: Record<string, string>;
  error: string;
}

// The six fields shown first, and the required fields beyond them that start empty.
export function quickCreateFields(module: ModuleDefinition, defaults: RecordValues): { first: string[]; more: string[] } {
  const eligible = module.champs.filter((field) => field.type !== 'calcule' && field.type !== 'textarea');
  const first = eligible.slice(0, 6).map((field) => field.cle);
  const more = eligible
    .filter((field) => field.obligatoire && !first.includes(field.cle) && valueText(defaults[field.cle]).trim() === '')
    .map((field) => field.cle);
  return { first, more };
}

// A value changed in the dialog, applied to its latest state: a date field sends its
// value and then its message in the same event, and both must stay.
export function changeQuickValue<T extends QuickCreateState>(state: T, key: string, value: RecordValue): T {
  return { ...state, values: { ...state.values, [key]: value } };
}

// A date field's own message replaces the one it had; null clears it.
export function setQuickDateMessage<T extends QuickCreateState>(state: T, key: string, message: string | null): T {
  const dateMessages = { ...state.dateMessages };
  if (message) dateMessages[key] = message;
  else delete dateMessages[key];
  return { ...state, dateMessages };
}

interface Props {
  state: QuickCreateState;
  fields: { first: string[]; more: string[] };
  currency: string;
  mode: FormLayoutMode;
  display: FormDisplay;
  saving: boolean;
  calendarOpen: string | null;
  onCalendar: (id: string | null) => void;
  onChange: (key: string, value: RecordValue) => void;
  onDateMessage: (key: string, message: string | null) => void;
  onSubmit: () => void;
  onClose: () => void;
}

export function QuickCreateDialog(props: Props) {
  const { state, currency, mode } = props;
  const module = state.module;
  const presentations = fieldPresentations(module.id, currency);
  const box = useRef<HTMLFormElement>(null);
  useFocusLayer(box, { onEscape: props.onClose, initialFocus: 'input, select' });

  const renderField = (key: string) => {
    const field = module.champs.find((candidate) => candidate.cle === key);
    const presentation = presentations.find((candidate) => candidate.cle === key);
    if (!field || !presentation) return null;
    const calendarId = `rapide:${key}`;
    return (
      <FormField field={field} presentation={presentation} value={state.values[key]} currency={currency}
        message={state.dateMessages[key] ?? ''} quick phone={mode === 'telephone'} inputId={`rapide-${module.id}-${key}`}
        suggestions={[]} onQuickCreate={null} calendarOpen={props.calendarOpen === calendarId}
        onToggleCalendar={() => props.onCalendar(props.calendarOpen === calendarId ? null : calendarId)}
        onCloseCalendar={() => props.onCalendar(null)}
        onChange={(value) => props.onChange(key, value)}
        onDateMessage={(message) => props.onDateMessage(key, message)} />
    );
  };

  return (
    <div class="voile voile-defilant" role="presentation">
      <form ref={box} class="dialogue dialogue-rapide" role="dialog" aria-modal="true" aria-labelledby="titre-creation-rapide"
        style={displayStyle(props.display)} noValidate onSubmit={(event) => {
          event.preventDefault();
          props.onSubmit();
        }}>
        <div class="tete-dialogue">
          <h2 id="titre-creation-rapide">{`Création rapide — ${module.objetCentral}`}</h2>
          <button type="button" class="bouton petit" onClick={props.onClose}>Fermer</button>
        </div>
        <div class="corps-dialogue">
          <FieldGrid placements={fieldsLayout(module.id, props.fields.first, currency)} mode={mode}
            renderField={renderField} />
          {props.fields.more.length > 0 && (
            <>
              <hr class="separation-champs" />
              <FieldGrid placements={fieldsLayout(module.id, props.fields.more, currency)} mode={mode}
                renderField={renderField} />
            </>
          )}
        </div>
        {state.error && <p class="message-erreur" role="alert">{state.error}</p>}
        <div class="dialogue-actions">
          <button type="button" class="bouton" onClick={props.onClose}>Annuler</button>
          <button type="submit" class="bouton primaire" disabled={props.saving}>Créer et sélectionner</button>
        </div>
      </form>
    </div>
  );
}
