import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fitTitle, TITLE_START } from './title_fit';
import type { TitleStyle } from './title_fit';

// A text whose width follows its size and letter spacing, in a box of `box` px.
function textOf(chars: number, box: number) {
  const seen: TitleStyle[] = [];
  const overflow = (style: TitleStyle) => {
    seen.push(style);
    return chars * style.sizePx * (0.55 + style.spacingEm) - box;
  };
  return { seen, overflow };
}

test('a title that fits keeps the starting style', () => {
  const { seen, overflow } = textOf(10, 200);
  assert.deepEqual(fitTitle(200, overflow), TITLE_START);
  assert.equal(seen.length, 1);
});

test('an overflowing title shrinks, then tightens, then shrinks again, each to its limit', () => {
  const { seen, overflow } = textOf(200, 100);  // never fits
  const final = fitTitle(100, overflow);
  assert.deepEqual(final, { sizePx: 10, spacingEm: -0.04 });
  const sizes = seen.map((s) => s.sizePx);
  const spacings = seen.map((s) => s.spacingEm);
  // 16.5 → 11.2 by 0.4 (the last step stops on 11.2): 14 steps.
  assert.deepEqual(sizes.slice(0, 15), [16.5, 16.1, 15.7, 15.3, 14.9, 14.5, 14.1, 13.7, 13.3, 12.9, 12.5, 12.1, 11.7, 11.3, 11.2]);
  // Then the spacing, 0.005 em at a time down to −0.04 em, at 11.2 px.
  assert.deepEqual(spacings.slice(14, 23), [0, -0.005, -0.01, -0.015, -0.02, -0.025, -0.03, -0.035, -0.04]);
  assert.ok(sizes.slice(14, 23).every((s) => s === 11.2));
  // Then 0.3 px at a time down to 10 px, and the loop stops.
  assert.deepEqual(sizes.slice(22), [11.2, 10.9, 10.6, 10.3, 10]);
});

test('fitting stops at the first style within half a pixel, and ignores tiny boxes', () => {
  // 20 characters at 0.55 em: 16.5 px overflows a 150 px box by 31.5 px; 13.7 px leaves 0.7; 13.3 px fits.
  const { overflow } = textOf(20, 150);
  assert.deepEqual(fitTitle(150, overflow), { sizePx: 13.3, spacingEm: 0 });
  const tight = (style: TitleStyle) => (style.sizePx > 14.5 ? 5 : 0.5);  // 0.5 px is not an overflow
  assert.deepEqual(fitTitle(150, tight), { sizePx: 14.5, spacingEm: 0 });
  let asked = 0;
  assert.deepEqual(fitTitle(39, () => (asked++, 100)), TITLE_START);
  assert.equal(asked, 0);
});
