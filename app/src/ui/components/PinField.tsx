// A masked six-digit PIN input with its six dots. Only digits are kept, at most six.
import { pinDigits } from '../assistant/assistant_draft';

interface Props {
  id: string;
  value: string;
  onInput: (digits: string) => void;
  disabled?: boolean;
  autoFocus?: boolean;
}

export function PinField({ id, value, onInput, disabled = false, autoFocus = false }: Props) {
  return (
    <div class="champ-pin">
      <input
        id={id}
        type="password"
        inputMode="numeric"
        autoComplete="off"
        placeholder="••••••"
        value={value}
        disabled={disabled}
        autoFocus={autoFocus}
        onInput={(event) => {
          const input = event.currentTarget;
          const digits = pinDigits(input.value);
          input.value = digits;
          onInput(digits);
        }}
      />
      <div class="points-pin" aria-hidden="true">
        {Array.from({ length: 6 }, (_, i) => <span key={i} class={i < value.length ? 'plein' : ''} />)}
      </div>
    </div>
  );
}
