// The record form: every field of the module placed by the adaptive layout, the
// computed values recalculated on every change, "Annuler" and the submit button. A
// refused save brings the first field in error into view and gives it the focus.
import { useEffect, useMemo, useRef } from 'preact/hooks';
import { recompute } from '../../core/catalogue';
import { fieldPresentations, formLayout } from '../../core/fields';
import type { ReferenceSuggestion } from '../../core/fields';
import type { ModuleDefinition, RecordValue } from '../../types/catalogue';
import { displayStyle } from './form_display';
import type { FormDisplay } from './form_display';
import type { FormState } from './form_state';
import { fieldMessage } from './form_state';
import { FieldGrid } from './FieldGrid';
import type { FormLayoutMode } from './FieldGrid';
import { FormField } from './FormField';

interface Props {
  module: ModuleDefinition;
  form: FormState;
  currency: string;
  mode: FormLayoutMode;
  display: FormDisplay;
  canWrite: boolean;
  saving: boolean;
  suggestions: (table: string) => readonly ReferenceSuggestion[];
  // The date field whose calendar is open ("champ:" + key), or null.
  calendarOpen: string | null;
  onCalendar: (id: string | null) => void;
  onChange: (key: string, value: RecordValue) => void;
  onDateMessage: (key: string, message: string | null) => void;
  onQuickCreate: (key: string, table: string) => void;
  onSave: () => void;
  onCancel: () => void;
  // "S'entraîner sur ce formulaire" while creating outside training mode; null: not offered.
  onPractise?: (() => void) | null;
}

export function RecordForm(props: Props) {
  const { module, form, currency, mode } = props;
  const presentations = fieldPresentations(module.id, currency);
  const placements = formLayout(module.id, currency);
  const computed = useMemo(() => recompute(module.id, form.values), [module.id, form.values]);
  const creating = form.editedId === null;
  const root = useRef<HTMLFormElement>(null);

  useEffect(() => {
    if (form.refusedSaves === 0) return;
    const first = root.current?.querySelector<HTMLElement>('[aria-invalid="true"]');
    first?.scrollIntoView({ block: 'center' });
    first?.focus({ preventScroll: true });
  }, [form.refusedSaves]);

  const renderField = (key: string) => {
    const field = module.champs.find((candidate) => candidate.cle === key);
    const presentation = presentations.find((candidate) => candidate.cle === key);
    if (!field || !presentation) return null;
    const calendarId = `champ:${key}`;
    return (
      <FormField field={field} presentation={presentation} value={computed[key]} currency={currency}
        message={fieldMessage(form, key)} quick={false} phone={mode === 'telephone'} inputId={`champ-${module.id}-${key}`}
        suggestions={field.reference ? props.suggestions(field.reference) : []}
        onQuickCreate={field.reference && props.canWrite ? () => props.onQuickCreate(key, field.reference ?? '') : null}
        calendarOpen={props.calendarOpen === calendarId}
        onToggleCalendar={() => props.onCalendar(props.calendarOpen === calendarId ? null : calendarId)}
        onCloseCalendar={() => props.onCalendar(null)}
        onChange={(value) => props.onChange(key, value)}
        onDateMessage={(message) => props.onDateMessage(key, message)} />
    );
  };

  return (
    <form ref={root} class="carte formulaire-fiche" noValidate
      style={displayStyle(props.display)}
      onSubmit={(event) => {
        event.preventDefault();
        props.onSave();
      }}>
      <div class="tete-formulaire">
        <h3 class="titre-formulaire">
          {creating ? `Enregistrer — ${module.objetCentral}` : `Modifier — ${module.objetCentral}`}
        </h3>
        {creating && props.onPractise && (
          <button type="button" class="bouton petit" onClick={props.onPractise}>S'entraîner sur ce formulaire</button>
        )}
      </div>
      <FieldGrid placements={placements} mode={mode} renderField={renderField} />
      <div class="pied-formulaire">
        <button type="button" class="bouton" onClick={props.onCancel}>Annuler</button>
        <button type="submit" class="bouton primaire" disabled={props.saving}>
          {creating ? 'Enregistrer' : 'Mettre à jour'}
        </button>
      </div>
    </form>
  );
}
