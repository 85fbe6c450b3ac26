// The calendar pop-over's month grid and ten-year steps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calendarYears, dateText, monthGrid, stepYears } from './calendar';

test('a month starts after as many empty cells as its first weekday counted from Monday', () => {
  const cases: [number, number, { blanks: number; days: number }][] = [
    [2026, 11, { blanks: 6, days: 30 }],
    [2027, 2, { blanks: 0, days: 28 }],
    [2024, 2, { blanks: 3, days: 29 }],
    [1920, 1, { blanks: 3, days: 31 }],
    [2050, 12, { blanks: 3, days: 31 }],
  ];
  for (const [year, month, grid] of cases) assert.deepEqual(monthGrid(year, month), grid, `${month}/${year}`);
});

test('ten-year steps stop at 1920 and 2050, the years run from 1920 to 2050', () => {
  assert.equal(stepYears(1925, -10), 1920);
  assert.equal(stepYears(2045, 10), 2050);
  assert.equal(stepYears(1990, 10), 2000);
  const years = calendarYears();
  assert.deepEqual([years.length, years[0], years.at(-1)], [131, 1920, 2050]);
  assert.equal(dateText(2026, 3, 7), '07/03/2026');
});
