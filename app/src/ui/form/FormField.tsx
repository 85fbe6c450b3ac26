// One field of the record form or the quick-create dialog: its label line, its input
// (by type), its hint and its message.
import { moduleByTable } from '../../core/catalogue';
import type { FieldPresentation, ReferenceSuggestion } from '../../core/fields';
import { moneyFormat } from '../../core/fields';
import type { FieldDefinition, RecordValue } from '../../types/catalogue';
import { valueText } from '../module/list_pipeline';
import { DateField } from './DateField';
import { NumberInput } from './NumberInput';
import { ReferenceInput } from './ReferenceInput';

export interface FormFieldProps {
  field: FieldDefinition;
  presentation: FieldPresentation;
  // The stored value, and for a computed field its recomputed value.
  value: RecordValue | undefined;
  currency: string;
  message: string;
  // The quick-create dialog: no hints, no "?" marks, no "+", no empty first choice.
  quick: boolean;
  phone: boolean;
  inputId: string;
  suggestions: readonly ReferenceSuggestion[];
  // The "+" of a reference field; null when it is not offered.
  onQuickCreate: (() => void) | null;
  calendarOpen: boolean;
  onToggleCalendar: () => void;
  onCloseCalendar: () => void;
  onChange: (value: RecordValue) => void;
  onDateMessage: (message: string | null) => void;
}

const TELEPHONE_KEY = /telephone|tel|whatsapp/i;

export function FormField(props: FormFieldProps) {
  const { field, presentation, quick, phone, message, inputId } = props;
  if (field.type === 'date') {
    return (
      <DateField inputId={inputId} label={presentation.libelleCourt} tooltip={presentation.infobulle}
        required={field.obligatoire} phone={phone} value={valueText(props.value)} message={message}
        calendarOpen={props.calendarOpen} onToggleCalendar={props.onToggleCalendar}
        onCloseCalendar={props.onCloseCalendar} onChange={props.onChange} onMessage={props.onDateMessage} />
    );
  }
  return (
    <div class="champ">
      <div class="ligne-libelle">
        <label for={inputId} class="libelle" title={presentation.infobulle}>
          {presentation.libelleCourt}{field.obligatoire ? ' *' : ''}
        </label>
        {!quick && <span class="marque-aide" title={presentation.aide} aria-label={presentation.aide}>?</span>}
      </div>
      <FieldInput {...props} />
      {!quick && !phone && <p class="aide-champ">{presentation.aide}</p>}
      {message && <p class="erreur-champ" role="alert">{message}</p>}
    </div>
  );
}

function FieldInput(props: FormFieldProps) {
  const { field, presentation, value, inputId, message } = props;
  const invalid = message !== '';
  switch (field.type) {
    case 'select':
    case 'statut':
      return (
        <select id={inputId} value={valueText(value)} aria-invalid={invalid || undefined}
          onChange={(event) => props.onChange(event.currentTarget.value)}>
          {!props.quick && <option value="">Sélectionner...</option>}
          {(field.options ?? []).map((option) => <option key={option} value={option}>{option}</option>)}
        </select>
      );
    case 'textarea':
      return (
        <textarea id={inputId} rows={3} placeholder={presentation.placeholder} value={valueText(value)}
          aria-invalid={invalid || undefined} onInput={(event) => props.onChange(event.currentTarget.value)} />
      );
    case 'calcule':
      return (
        <output id={inputId} class="valeur-calculee">
          {typeof value === 'number' ? moneyFormat(value, props.currency) : valueText(value)}
        </output>
      );
    case 'entier':
    case 'decimal':
    case 'montant':
      return (
        <NumberInput inputId={inputId} type={field.type} value={value} placeholder={presentation.placeholder}
          invalid={invalid} onChange={props.onChange} />
      );
    case 'reference':
      return (
        <div class="ligne-reference">
          <ReferenceInput inputId={inputId} value={valueText(value)} placeholder={presentation.placeholder}
            invalid={invalid} suggestions={props.suggestions} objectName={referenceName(field)}
            onChange={props.onChange} />
          {props.onQuickCreate && (
            <button type="button" class="bouton-carre" title={`Créer rapidement : ${referenceName(field)}`}
              aria-label={`Créer rapidement : ${referenceName(field)}`} onClick={props.onQuickCreate}>+</button>
          )}
        </div>
      );
    default: {
      const telephone = TELEPHONE_KEY.test(field.cle);
      return (
        <input id={inputId} type={telephone ? 'tel' : 'text'} inputMode={telephone ? 'tel' : undefined}
          autoComplete="off" placeholder={presentation.placeholder} value={valueText(value)}
          aria-invalid={invalid || undefined} onInput={(event) => props.onChange(event.currentTarget.value)} />
      );
    }
  }
}

// The `objetCentral` of the module a reference field designates.
function referenceName(field: FieldDefinition): string {
  return moduleByTable(field.reference ?? '')?.objetCentral ?? field.reference ?? '';
}
