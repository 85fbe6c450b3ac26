// Editing a JJ/MM/AAAA text in place: typing at the end is masked (the slashes come by
// themselves), while an edit inside the date keeps the other segments where they are and
// the caret where the user put it, so that a day, a month or a year can be retyped.
import { maskDateInput } from '../../core/fields';

export interface DateEdit {
  text: string;
  caret: number;
}

// Up to two digits, then "/" and up to two, then "/" and up to four.
const SEGMENTS = /^\d{0,2}(\/\d{0,2}(\/\d{0,4})?)?$/;

function digitsBefore(text: string, caret: number): number {
  return text.slice(0, caret).replace(/\D/g, '').length;
}

// The position just after the `count`-th digit of `text` (0: the start).
function afterDigits(text: string, count: number): number {
  if (count === 0) return 0;
  let seen = 0;
  for (let i = 0; i < text.length; i++) {
    if (/\d/.test(text.charAt(i)) && ++seen === count) return i + 1;
  }
  return text.length;
}

// The text of the input after the browser applied a keystroke or a paste, with the caret
// it left: masked when the caret is at the end; kept as it is when the edit happened
// inside a text still made of segments; otherwise masked with the caret after the same
// digits as before.
export function dateAfterEdit(text: string, caret: number): DateEdit {
  if (caret >= text.length) {
    const masked = maskDateInput(text);
    return { text: masked, caret: masked.length };
  }
  if (SEGMENTS.test(text)) return { text, caret };
  const masked = maskDateInput(text);
  return { text: masked, caret: afterDigits(masked, digitsBefore(text, caret)) };
}

// Backspace just after a slash, or Delete just before one, inside the date: the digit
// beyond the slash goes instead (removing the slash alone would shift every segment).
// Null when the key is left to the browser.
export function dateAfterDeletion(text: string, caret: number, key: string): DateEdit | null {
  if (caret >= text.length) return null;
  if (key === 'Backspace' && caret >= 2 && text.charAt(caret - 1) === '/') {
    return { text: text.slice(0, caret - 2) + text.slice(caret - 1), caret: caret - 2 };
  }
  if (key === 'Delete' && text.charAt(caret) === '/' && caret + 1 < text.length) {
    return { text: text.slice(0, caret + 1) + text.slice(caret + 2), caret: caret + 1 };
  }
  return null;
}
