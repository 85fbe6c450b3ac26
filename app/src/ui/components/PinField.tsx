// A masked six-digit PIN input with its six dots (unless `dots` is false). Only digits
// are kept, at most six. With `autoFocus` it takes the focus whenever it is shown (a
// sign-in after a lock too).
import { useEffect, useRef } from 'preact/hooks';
import { keepPinDigits } from '../../core/accounts';

interface Props {
  id: string;
  value: string;
  onInput: (digits: string) => void;
  disabled?: boolean;
  autoFocus?: boolean;
  dots?: boolean;
}

export function PinField({ id, value, onInput, disabled = false, autoFocus = false, dots = true }: Props) {
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (autoFocus) input.current?.focus();
  }, []);
  return (
    <div class="champ-pin">
      <input
        ref={input}
        id={id}
        type="password"
        inputMode="numeric"
        autoComplete="off"
        placeholder="••••••"
        value={value}
        disabled={disabled}
        onInput={(event) => {
          const field = event.currentTarget;
          const digits = keepPinDigits(field.value);
          field.value = digits;
          onInput(digits);
        }}
      />
      {dots && (
        <div class="points-pin" aria-hidden="true">
          {Array.from({ length: 6 }, (_, i) => <span key={i} class={i < value.length ? 'plein' : ''} />)}
        </div>
      )}
    </div>
  );
}
