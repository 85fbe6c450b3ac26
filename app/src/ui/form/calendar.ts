// The calendar pop-over's arithmetic: the years it offers, the ten-year steps, the
// month grid (weeks start on Monday), the dates it reads and writes, and its place in
// the window.
export const FIRST_YEAR = 1920;
export const LAST_YEAR = 2050;

export const MONTH_NAMES = [
  'Janvier', 'Février', 'Mars', 'Avril', 'Mai', 'Juin', 'Juillet', 'Août', 'Septembre', 'Octobre', 'Novembre',
  'Décembre',
];

export const WEEKDAY_NAMES = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'];

// 1920 to 2050, in order.
export function calendarYears(): number[] {
  return Array.from({ length: LAST_YEAR - FIRST_YEAR + 1 }, (_, i) => FIRST_YEAR + i);
}

// The year moved by `delta` years, kept within 1920 to 2050.
export function stepYears(year: number, delta: number): number {
  return Math.min(LAST_YEAR, Math.max(FIRST_YEAR, year + delta));
}

// Month 1 to 12: the empty cells before the 1st (Monday 0 to Sunday 6) and the days.
export function monthGrid(year: number, month: number): { blanks: number; days: number } {
  const first = new Date(year, month - 1, 1);
  first.setFullYear(year);
  const blanks = (first.getDay() + 6) % 7;
  const last = new Date(year, month, 0);
  last.setFullYear(year, month, 0);
  return { blanks, days: last.getDate() };
}

function two(n: number): string {
  return String(n).padStart(2, '0');
}

// "05/11/2026" for day 5 of month 11 of 2026.
export function dateText(year: number, month: number, day: number): string {
  return `${two(day)}/${two(month)}/${year}`;
}

// The day, month and year of an ISO date "AAAA-MM-JJ".
export function isoParts(iso: string): { year: number; month: number; day: number } | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso);
  if (!match) return null;
  return { year: Number(match[1]), month: Number(match[2]), day: Number(match[3]) };
}

// Space kept between the pop-over and the edges of the window, in pixels.
const MARGIN = 8;

// The shift that brings a box inside the window: left when it passes the right edge
// (never past the left one), and above its field when it passes the bottom edge and the
// room above is enough, else up as far as the top edge allows.
export function fitInWindow(
  box: { left: number; right: number; top: number; bottom: number },
  fieldTop: number, view: { width: number; height: number },
): { x: number; y: number } {
  let x = 0;
  if (box.right > view.width - MARGIN) x = view.width - MARGIN - box.right;
  if (box.left + x < MARGIN) x = MARGIN - box.left;
  if (box.bottom <= view.height - MARGIN) return { x, y: 0 };
  const height = box.bottom - box.top;
  if (fieldTop - 4 - height >= MARGIN) return { x, y: fieldTop - 4 - height - box.top };
  return { x, y: Math.max(MARGIN - box.top, view.height - MARGIN - box.bottom) };
}
