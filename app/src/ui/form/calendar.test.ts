// The calendar pop-over's month grid and ten-year steps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calendarYears, dateText, fitInWindow, monthGrid, stepYears } from './calendar';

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

test('the pop-over is moved into the window: left, above its field, or up as far as it can', () => {
  const window = { width: 390, height: 844 };
  const box = (left: number, top: number, width = 330, height = 380) =>
    ({ left, right: left + width, top, bottom: top + height });
  const cases: [string, ReturnType<typeof box>, number, { x: number; y: number }][] = [
    ['fits as it is', box(20, 100), 60, { x: 0, y: 0 }],
    ['passes the right edge', box(200, 100), 60, { x: -148, y: 0 }],
    ['wider than the window: kept at the left edge', box(100, 100, 400), 60, { x: -92, y: 0 }],
    ['passes the bottom with room above its field', box(20, 600), 560, { x: 0, y: -424 }],
    ['passes the bottom without room above', box(20, 500), 300, { x: 0, y: -44 }],
    ['taller than the window: kept at the top edge', box(20, 100, 330, 900), 60, { x: 0, y: -92 }],
  ];
  for (const [name, placed, fieldTop, shift] of cases) assert.deepEqual(fitInWindow(placed, fieldTop, window), shift, name);
});
