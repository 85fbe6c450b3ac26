// A number input (`entier`, `decimal`, `montant`): the typed text while it has the
// focus, the grouped display without it; every keystroke stores the parsed number.
import { useState } from 'preact/hooks';
import { displayTypedNumber, parseTypedNumber } from '../../core/fields';
import type { RecordValue } from '../../types/catalogue';

interface Props {
  inputId: string;
  type: string;
  value: RecordValue | undefined;
  placeholder: string;
  invalid: boolean;
  onChange: (value: number | '') => void;
}

export function NumberInput({ inputId, type, value, placeholder, invalid, onChange }: Props) {
  // The text being typed; null while the input does not have the focus.
  const [typed, setTyped] = useState<string | null>(null);
  const shown = typed ?? displayTypedNumber(value, type, false);
  return (
    <input id={inputId} type="text" inputMode={type === 'decimal' ? 'decimal' : 'numeric'} autoComplete="off"
      placeholder={placeholder} value={shown} aria-invalid={invalid || undefined}
      onFocus={() => setTyped(displayTypedNumber(value, type, true))}
      onBlur={() => setTyped(null)}
      onInput={(event) => {
        const text = event.currentTarget.value;
        setTyped(text);
        onChange(parseTypedNumber(text, type));
      }} />
  );
}
