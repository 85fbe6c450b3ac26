// The records a module screen shows: loaded in `modifie_le` order, sorted by the
// chosen column (kept sorted between sort changes), then filtered per keystroke by
// status and by a search over every value; and the one evaluator of sums over records:
// the indicators over what is shown, the phone list's totals and the sums of a list
// statement.
import type { IndicatorData, RecordCondition, SortKind } from '../../core/fields';
import type { StoredRecord } from '../../types/store';

export type SortDirection = 'asc' | 'desc';

export interface SortState {
  column: string | null;
  direction: SortDirection;
}

export const ALL_STATUSES = 'TOUS';

// One loaded record with what the search needs, computed once per load.
export interface ListEntry {
  record: StoredRecord;
  // Its place in the load order (0 = most recently modified).
  rank: number;
  // Every value of the record as text, joined by spaces, normalised; null until first needed.
  haystack: string | null;
}

// A record value as text: texts as they are, numbers and booleans as JavaScript
// writes them, nothing for null or a missing value.
export function valueText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return JSON.stringify(value);
}

const COMBINING_MARKS = /[\u0300-\u036f]/g;
const LIGATURES = /[œæ]/g;

// Canonical decomposition, combining marks U+0300 to U+036F removed, lower case, the
// ligatures œ and æ written oe and ae (as people type "manoeuvre").
function folded(text: string): string {
  return text.normalize('NFD').replace(COMBINING_MARKS, '').toLowerCase()
    .replace(LIGATURES, (ligature) => (ligature === 'œ' ? 'oe' : 'ae'));
}

// The search text folded as the values are, and trimmed.
export function normaliseSearch(text: string): string {
  return folded(text).trim();
}

// The records of one training status (est_formation true in training mode, not true
// otherwise), most recently modified first (`modifie_le` compared as text).
export function loadOrder(records: readonly StoredRecord[], training: boolean): StoredRecord[] {
  return records
    .filter((record) => (record.est_formation === true) === training)
    .sort((a, b) => {
      const left = valueText(a.modifie_le);
      const right = valueText(b.modifie_le);
      return left < right ? 1 : left > right ? -1 : 0;
    });
}

export function listEntries(records: readonly StoredRecord[]): ListEntry[] {
  return records.map((record, rank) => ({ record, rank, haystack: null }));
}

const ASCII = /^[\x00-\x7f]*$/;

// One value normalised for the search: plain ASCII needs only the lower case.
function normaliseValue(value: unknown): string {
  const text = valueText(value);
  return ASCII.test(text) ? text.toLowerCase() : folded(text);
}

// The text the search looks into: every value of the record, envelope included, each
// normalised (decomposition and case work character by character, so this is the
// whole text normalised).
export function haystackOf(entry: ListEntry): string {
  entry.haystack ??= Object.values(entry.record).map(normaliseValue).join(' ').trim();
  return entry.haystack;
}

const frenchCollator = new Intl.Collator('fr');

// Each text key's place in French collation (equal texts share it), so that a sort
// compares numbers: a column holds far fewer distinct texts than records.
function collationRanks(keys: readonly (string | number)[]): number[] {
  const distinct = [...new Set(keys.map(String))].sort(frenchCollator.compare);
  const rank = new Map<string, number>();
  distinct.forEach((text, i) => rank.set(text, i));
  return keys.map((key) => rank.get(String(key)) ?? 0);
}

// The entries sorted by one column whose sort keys are given (one per entry, in entry
// order): numbers numerically, dates (as AAAA-MM-JJ) as plain text, other texts in
// French collation. Equal keys keep the load order in both directions.
export function sortEntries(
  entries: readonly ListEntry[], keys: readonly (string | number)[], kind: SortKind, direction: SortDirection,
): ListEntry[] {
  const sign = direction === 'asc' ? 1 : -1;
  const comparable = kind === 'texte' ? collationRanks(keys) : keys;
  const compareKeys = (a: string | number, b: string | number): number => {
    if (kind === 'date') return a < b ? -1 : a > b ? 1 : 0;
    return Number(a) - Number(b);
  };
  const order = entries.map((_, index) => index);
  order.sort((i, j) => {
    const byKey = compareKeys(comparable[i] as string | number, comparable[j] as string | number) * sign;
    if (byKey !== 0) return byKey;
    return (entries[i] as ListEntry).rank - (entries[j] as ListEntry).rank;
  });
  return order.map((index) => entries[index] as ListEntry);
}

// The entries kept by the status filter (when the module has a status field and the
// filter is not TOUS) and by the search text (already normalised), in their order.
export function shownEntries(
  sorted: readonly ListEntry[], statusKey: string | null, filter: string, normalisedSearch: string,
): ListEntry[] {
  const byStatus = statusKey !== null && filter !== ALL_STATUSES;
  if (!byStatus && normalisedSearch === '') return sorted as ListEntry[];
  return sorted.filter((entry) => {
    if (byStatus && valueText(entry.record[statusKey]) !== filter) return false;
    return normalisedSearch === '' || haystackOf(entry).includes(normalisedSearch);
  });
}

// What a value adds to a sum: a finite number, or a text that reads as one; anything
// else (empty, unreadable, infinite, not a number or a text) adds 0.
export function amountOf(value: unknown): number {
  let number: number;
  if (typeof value === 'number') number = value;
  else if (typeof value === 'string' && value.trim() !== '') number = Number(value);
  else return 0;
  return Number.isFinite(number) ? number : 0;
}

function holds(condition: RecordCondition, record: Record<string, unknown>): boolean {
  const text = valueText(record[condition.champ]);
  switch (condition.op) {
    case 'egal': return text === condition.valeur;
    case 'different': return text !== condition.valeur;
    case 'egal_replie': return folded(text) === condition.valeur;
    case 'different_replie': return folded(text) !== condition.valeur;
  }
}

// What one record adds to an indicator: 0 unless it meets every condition; then 1 for
// a count, its field read as a number for a sum, that number subtracted when the sign
// condition of a signed sum fails.
export function indicatorContribution(indicator: IndicatorData, record: Record<string, unknown>): number {
  if (!indicator.conditions.every((condition) => holds(condition, record))) return 0;
  if (indicator.genre === 'compte') return 1;
  const amount = amountOf(record[indicator.champ]);
  if (indicator.genre === 'somme' || !indicator.signe || holds(indicator.signe, record)) return amount;
  return -amount;
}

// Each indicator's contribution of every entry, by rank: computed once per load, so
// that a keystroke only adds up the shown entries.
export function indicatorContributions(
  indicators: readonly IndicatorData[], entries: readonly ListEntry[],
): Float64Array[] {
  return indicators.map((indicator) => {
    const values = new Float64Array(entries.length);
    for (const entry of entries) values[entry.rank] = indicatorContribution(indicator, entry.record);
    return values;
  });
}

// The indicators over the shown entries without samples, or over all of them when
// every shown entry is a sample.
export function indicatorTotals(contributions: readonly Float64Array[], shown: readonly ListEntry[]): number[] {
  const withReal = shown.some((entry) => entry.record.est_exemple !== true);
  return contributions.map((values) => {
    let total = 0;
    for (const entry of shown) {
      if (withReal && entry.record.est_exemple === true) continue;
      total += values[entry.rank] ?? 0;
    }
    return total;
  });
}

// The sum of one field over the records (see amountOf).
export function fieldSum(records: readonly Record<string, unknown>[], key: string): number {
  let sum = 0;
  for (const record of records) sum += amountOf(record[key]);
  return sum;
}

// The sum of every listed field over the records: what a list statement's totals show
// (the statement rounds them to whole units as it formats them).
export function fieldSums(records: readonly Record<string, unknown>[], keys: readonly string[]): Record<string, number> {
  return Object.fromEntries(keys.map((key) => [key, fieldSum(records, key)]));
}

// The total of a phone money column: its sum rounded to hundredths.
export function columnTotal(records: readonly StoredRecord[], key: string): number {
  return Math.round(fieldSum(records, key) * 100) / 100;
}
