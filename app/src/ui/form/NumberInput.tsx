// A number input (`entier`, `decimal`, `montant`): the typed text while it has the
// focus, the grouped display without it; every keystroke stores the parsed number.
// Reached by the keyboard it selects its whole value, so that typing replaces it; a
// click puts the caret between the same digits as in the grouped display. An `entier`
// refuses a decimal separator, and the digits typed right after it, and says why: "5,5"
// typed in a row stays 5, never 55.
import { useRef, useState } from 'preact/hooks';
import { displayTypedNumber, parseTypedNumber } from '../../core/fields';
import type { RecordValue } from '../../types/catalogue';

export const WHOLE_NUMBER_HINT = 'Nombre entier uniquement, sans virgule.';
const SEPARATOR = /[.,]/;

interface Props {
  inputId: string;
  type: string;
  value: RecordValue | undefined;
  placeholder: string;
  invalid: boolean;
  onChange: (value: number | '') => void;
}

// The caret position in the unformatted text that stands between the same characters
// as `position` in the grouped display (the grouping spaces are the only difference).
function caretWithoutGrouping(display: string, position: number): number {
  return display.slice(0, position).replace(/\s/g, '').length;
}

export function NumberInput({ inputId, type, value, placeholder, invalid, onChange }: Props) {
  // The text being typed; null while the input does not have the focus.
  const [typed, setTyped] = useState<string | null>(null);
  const [refused, setRefused] = useState(false);
  // A pointer pressed the input while it did not have the focus: the click places the caret.
  const pressed = useRef(false);
  // Where a separator was refused: digits typed there would be its decimals.
  const decimals = useRef<number | null>(null);
  const shown = typed ?? displayTypedNumber(value, type, false);
  const hintId = `${inputId}-refus`;

  // Shows the unformatted value, then selects it all or puts the caret where the user clicked.
  const startTyping = (input: HTMLInputElement, select: 'tout' | [number, number]) => {
    const text = displayTypedNumber(value, type, true);
    input.value = text;
    setTyped(text);
    if (select === 'tout') input.select();
    else input.setSelectionRange(...select);
  };

  return (
    <>
      <input id={inputId} type="text" inputMode={type === 'decimal' ? 'decimal' : 'numeric'} autoComplete="off"
        placeholder={placeholder} value={shown} aria-invalid={invalid || undefined}
        aria-describedby={refused ? hintId : undefined}
        onPointerDown={(event) => {
          pressed.current = document.activeElement !== event.currentTarget;
        }}
        onFocus={(event) => {
          if (!pressed.current) startTyping(event.currentTarget, 'tout');
        }}
        onClick={(event) => {
          if (!pressed.current) return;
          pressed.current = false;
          const input = event.currentTarget;
          const display = input.value;
          startTyping(input, [caretWithoutGrouping(display, input.selectionStart ?? display.length),
            caretWithoutGrouping(display, input.selectionEnd ?? display.length)]);
        }}
        onBlur={() => {
          pressed.current = false;
          decimals.current = null;
          setTyped(null);
          setRefused(false);
        }}
        onBeforeInput={(event) => {
          const input = event.currentTarget;
          const at = input.selectionStart;
          const data = event.data ?? '';
          if (type === 'entier' && SEPARATOR.test(data)) {
            event.preventDefault();
            decimals.current = at;
            setRefused(true);
            return;
          }
          if (decimals.current !== null && decimals.current === at && input.selectionEnd === at && /^\d+$/.test(data)) {
            event.preventDefault();
            return;
          }
          decimals.current = null;
        }}
        onInput={(event) => {
          const input = event.currentTarget;
          const text = input.value;
          if (type === 'entier' && SEPARATOR.test(text)) {
            // A keyboard whose input could not be refused beforehand: the text goes back.
            const previous = shown;
            const caret = Math.max(0, (input.selectionStart ?? text.length) - (text.length - previous.length));
            input.value = previous;
            input.setSelectionRange(caret, caret);
            setRefused(true);
            return;
          }
          setTyped(text);
          onChange(parseTypedNumber(text, type));
        }} />
      {refused && <p id={hintId} class="note-refus" role="status">{WHOLE_NUMBER_HINT}</p>}
    </>
  );
}
