// Fitting the header title into its box in the phone layout: smaller type first,
// then tighter letter spacing, then smaller type again, until the text fits.
export interface TitleStyle {
  sizePx: number;
  spacingEm: number;
}

export const TITLE_START: TitleStyle = { sizePx: 16.5, spacingEm: 0 };
export const TITLE_MAX_STEPS = 60;

// Sizes are counted in tenths of a pixel and spacings in thousandths of an em, so
// that repeated steps land exactly on their limits.
const START_SIZE = 165;
const FIRST_FLOOR = 112;
const FIRST_STEP = 4;
const SPACING_FLOOR = -40;
const SPACING_STEP = 5;
const LAST_FLOOR = 100;
const LAST_STEP = 3;

// The style that fits, given `overflowPx` (how far the text passes its box at a
// style; more than half a pixel counts as overflowing) and the box width. From
// 16.5 px, at most 60 steps: −0.4 px down to 11.2 px, then −0.005 em of letter
// spacing down to −0.04 em, then −0.3 px down to 10 px. A box narrower than 40 px
// keeps the starting style.
export function fitTitle(boxWidthPx: number, overflowPx: (style: TitleStyle) => number): TitleStyle {
  let size = START_SIZE;
  let spacing = 0;
  const style = (): TitleStyle => ({ sizePx: size / 10, spacingEm: spacing / 1000 });
  if (boxWidthPx < 40) return style();
  for (let step = 0; step < TITLE_MAX_STEPS && overflowPx(style()) > 0.5; step++) {
    if (size > FIRST_FLOOR) size = Math.max(FIRST_FLOOR, size - FIRST_STEP);
    else if (spacing > SPACING_FLOOR) spacing = Math.max(SPACING_FLOOR, spacing - SPACING_STEP);
    else if (size > LAST_FLOOR) size = Math.max(LAST_FLOOR, size - LAST_STEP);
    else break;
  }
  return style();
}
