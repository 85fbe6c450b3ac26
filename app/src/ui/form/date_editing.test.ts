// Retyping one segment of a date in place, and deleting inside it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from '../../core/core';
import { dateAfterDeletion, dateAfterEdit } from './date_editing';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

// What the input holds after the browser's edit, "|" marking the caret.
function edit(shown: string): string {
  const caret = shown.indexOf('|');
  const result = dateAfterEdit(shown.replace('|', ''), caret);
  return `${result.text.slice(0, result.caret)}|${result.text.slice(result.caret)}`;
}

test('typing at the end is masked; typing inside keeps the other segments and the caret', () => {
  const cases: [string, string, string][] = [
    ['typing the digits of a new date', '20112|', '20/11/2|'],
    ['an ISO date pasted', '2026-11-20|', '20/11/2026|'],
    ['the month selected and replaced by 0', '15/0|/2026', '15/0|/2026'],
    ['then 3', '15/03|/2026', '15/03|/2026'],
    ['the day retyped', '2|/11/2026', '2|/11/2026'],
    ['the year retyped', '15/11/2|', '15/11/2|'],
    ['a letter typed inside is dropped, the caret stays', '15/1a|1/2026', '15/1|1/2026'],
    ['a third digit in the day is masked, the caret after the same digits', '12|3/11', '12|/31/1'],
    ['deleting back to nothing', '|', '|'],
  ];
  for (const [name, shown, expected] of cases) assert.equal(edit(shown), expected, name);
});

test('Backspace after a slash and Delete before one remove the digit beyond it', () => {
  const cases: [string, number, string, { text: string; caret: number } | null][] = [
    ['15/11/2026', 6, 'Backspace', { text: '15/1/2026', caret: 4 }],
    ['15/11/2026', 3, 'Backspace', { text: '1/11/2026', caret: 1 }],
    ['15/11/2026', 2, 'Delete', { text: '15/1/2026', caret: 3 }],
    ['15/11/2026', 5, 'Backspace', null],
    ['15/11/', 6, 'Backspace', null],
    ['15/11/2026', 4, 'Delete', null],
  ];
  for (const [text, caret, key, expected] of cases) {
    assert.deepEqual(dateAfterDeletion(text, caret, key), expected, `${text} ${caret} ${key}`);
  }
});
