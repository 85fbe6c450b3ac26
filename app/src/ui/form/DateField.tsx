// A business date typed as JJ/MM/AAAA: masked and checked while typing, validated on
// leaving (the field and its calendar), a segment selected by a double click or a
// double tap and retyped in place, and a calendar.
import { useRef } from 'preact/hooks';
import { checkDateWhileTyping, dateSegmentAt, validateDate } from '../../core/fields';
import { Icon } from '../components/Icon';
import { CalendarPopover } from './CalendarPopover';
import { dateAfterDeletion, dateAfterEdit } from './date_editing';
import type { DateEdit } from './date_editing';

export const REQUIRED_DATE_MESSAGE = 'La date est obligatoire (format JJ/MM/AAAA).';
const DOUBLE_TAP_MS = 320;
const CALENDAR_TOOLTIP = 'Choisir dans le calendrier (sélection directe année / décennie)';

interface Props {
  inputId: string;
  label: string;
  tooltip: string;
  required: boolean;
  // The phone layout: the calendar opens as a sheet along the bottom of the screen.
  phone: boolean;
  value: string;
  // The message shown under the field (its own, else the save check's).
  message: string;
  calendarOpen: boolean;
  onToggleCalendar: () => void;
  onCloseCalendar: () => void;
  onChange: (text: string) => void;
  // The field's own message; null clears it.
  onMessage: (message: string | null) => void;
}

// The field's own message when it loses the focus.
export function dateMessageOnLeave(text: string, required: boolean): string | null {
  if (text.trim() === '') return required ? REQUIRED_DATE_MESSAGE : null;
  const check = validateDate(text);
  return check.ok ? null : check.message;
}

export function DateField(props: Props) {
  const { inputId, required, value, message } = props;
  const root = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const lastTap = useRef(0);

  const selectSegment = (input: HTMLInputElement) => {
    const range = dateSegmentAt(input.selectionStart ?? 0);
    input.setSelectionRange(range.debut, Math.min(range.fin, input.value.length));
  };

  const choose = (text: string, validated: boolean) => {
    props.onChange(text);
    props.onMessage(validated ? dateMessageOnLeave(text, required) : null);
    props.onCloseCalendar();
  };

  const apply = (input: HTMLInputElement, edit: DateEdit) => {
    if (edit.text !== input.value) input.value = edit.text;
    input.setSelectionRange(edit.caret, edit.caret);
    props.onChange(edit.text);
    props.onMessage(checkDateWhileTyping(edit.text, required));
  };

  return (
    <div class="champ champ-date" ref={root} onFocusOut={(event) => {
      // Leaving the input for its own calendar is not leaving the field.
      const next = event.relatedTarget;
      if (next instanceof Node && root.current?.contains(next)) return;
      props.onMessage(dateMessageOnLeave(field.current?.value ?? value, required));
    }}>
      <div class="ligne-libelle">
        <label for={inputId} class="libelle" title={props.tooltip}>{props.label}{required ? ' *' : ''}</label>
      </div>
      <div class={message ? 'cadre-date invalide' : 'cadre-date'}>
        <input ref={field} id={inputId} type="text" inputMode="numeric" maxLength={10} placeholder="JJ/MM/AAAA"
          autoComplete="off" value={value} aria-invalid={message ? true : undefined}
          onInput={(event) => {
            const input = event.currentTarget;
            apply(input, dateAfterEdit(input.value, input.selectionStart ?? input.value.length));
          }}
          onKeyDown={(event) => {
            const input = event.currentTarget;
            if (input.selectionStart !== input.selectionEnd) return;
            const edit = dateAfterDeletion(input.value, input.selectionStart ?? input.value.length, event.key);
            if (!edit) return;
            event.preventDefault();
            apply(input, edit);
          }}
          onDblClick={(event) => selectSegment(event.currentTarget)}
          onPointerUp={(event) => {
            if (event.pointerType !== 'touch') return;
            const input = event.currentTarget;
            const now = event.timeStamp;
            if (now - lastTap.current < DOUBLE_TAP_MS) setTimeout(() => selectSegment(input), 0);
            lastTap.current = now;
          }} />
        <button type="button" class="bouton-calendrier" title={CALENDAR_TOOLTIP} aria-label={CALENDAR_TOOLTIP}
          aria-expanded={props.calendarOpen}
          onClick={props.onToggleCalendar}>
          <Icon name="calendrier" size={18} />
        </button>
      </div>
      {props.calendarOpen && (
        <CalendarPopover value={value} sheet={props.phone} fieldRef={root} onChoose={choose}
          onClose={props.onCloseCalendar} />
      )}
      {message && <p class="erreur-champ" role="alert">{message}</p>}
    </div>
  );
}
