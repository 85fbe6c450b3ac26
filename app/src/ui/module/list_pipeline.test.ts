// The list pipeline over small registers: loading order, search normalisation and
// matching, status filter, sorting with the core's sort keys, and the one evaluator of
// sums: indicators, phone totals and the sums handed to a list statement.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { moduleById, recompute } from '../../core/catalogue';
import { loadCore } from '../../core/core';
import { listDefinition, sortKeys } from '../../core/fields';
import type { RecordValues } from '../../types/catalogue';
import type { StoredRecord } from '../../types/store';
import { allShownTicked, nextSort, toggleAllShown } from './list_controls';
import {
  columnTotal, fieldSums, indicatorContributions, indicatorTotals, listEntries, loadOrder, normaliseSearch,
  shownEntries, sortEntries,
} from './list_pipeline';
import type { SortDirection } from './list_pipeline';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

let serial = 0;
// A stored record of module2 modified at minute `minute` of one day.
function quote(minute: number, values: RecordValues, extra: Partial<StoredRecord> = {}): StoredRecord {
  serial += 1;
  const stamp = `2026-11-05T09:${String(minute).padStart(2, '0')}:00.000Z`;
  return {
    id: `a1b2c3d4-0000-4000-8000-${String(serial).padStart(12, '0')}`, op_uuid: `op-${serial}`, cree_le: stamp,
    modifie_le: stamp, version_enregistrement: 1, est_exemple: false, est_formation: false, ...values, ...extra,
  } as StoredRecord;
}

function ids(records: readonly { record: StoredRecord }[]): string[] {
  return records.map((entry) => String(entry.record['numero_piece']));
}

function sortedBy(records: StoredRecord[], column: string, direction: SortDirection) {
  const entries = listEntries(records);
  const keys = sortKeys('module2', column, entries.map((entry) => entry.record[column] as never));
  return sortEntries(entries, keys.cles, keys.tri, direction);
}

test('search text is decomposed, stripped of its marks, lower-cased, its ligatures spelt out and trimmed', () => {
  const cases: [string, string][] = [
    ['  Élévation  ', 'elevation'],
    ['ÇA VA', 'ca va'],
    ['Crépissage & Finitions', 'crepissage & finitions'],
    ['gros œuvre', 'gros oeuvre'],
    ['MANŒUVRE', 'manoeuvre'],
    ['Lætitia', 'laetitia'],
    ['', ''],
  ];
  for (const [typed, normalised] of cases) assert.equal(normaliseSearch(typed), normalised, typed);
});

test('records of the training status load most recently modified first', () => {
  const old = quote(1, { numero_piece: 'A' });
  const recent = quote(9, { numero_piece: 'B' });
  const training = quote(5, { numero_piece: 'T' }, { est_formation: true });
  assert.deepEqual(loadOrder([old, training, recent], false).map((r) => r['numero_piece']), ['B', 'A']);
  assert.deepEqual(loadOrder([old, training, recent], true).map((r) => r['numero_piece']), ['T']);
});

test('the search looks at every value, envelope included, accents folded on both sides', () => {
  const records = loadOrder([
    quote(1, { numero_piece: 'DEV-1', designation: 'Élévation murs', statut: 'Soldé', montant_total: 1250000 }),
    quote(2, { numero_piece: 'DEV-2', designation: 'Dalle', statut: 'Acompte', client_nom: 'Manœuvre Kibangou' }),
  ], false);
  const entries = listEntries(records);
  const search = (text: string, filter = 'TOUS') => ids(shownEntries(entries, 'statut', filter, normaliseSearch(text)));
  const firstId = String(records[1]?.id);
  const cases: [string, string, string[]][] = [
    ['', 'TOUS', ['DEV-2', 'DEV-1']],
    ['elevation', 'TOUS', ['DEV-1']],
    ['ÉLÉVATION MURS', 'TOUS', ['DEV-1']],
    [firstId.slice(-6), 'TOUS', ['DEV-1']],
    ['09:02', 'TOUS', ['DEV-2']],
    ['1250000', 'TOUS', ['DEV-1']],
    ['dev', 'Acompte', ['DEV-2']],
    ['manoeuvre', 'TOUS', ['DEV-2']],
    ['MANŒUVRE KIB', 'TOUS', ['DEV-2']],
    ['dalle', 'Soldé', []],
  ];
  for (const [text, filter, expected] of cases) assert.deepEqual(search(text, filter), expected, `${text} / ${filter}`);
  // Without a status field the filter is ignored.
  assert.deepEqual(ids(shownEntries(entries, null, 'Soldé', '')), ['DEV-2', 'DEV-1']);
});

test('columns sort by their kind and equal keys keep the load order in both directions', () => {
  const records = loadOrder([
    quote(1, { numero_piece: 'a', date_piece: '05/12/2026', montant_total: 900, designation: 'Fondations' }),
    quote(2, { numero_piece: 'b', date_piece: '28/11/2026', montant_total: '', designation: 'élévation' }),
    quote(3, { numero_piece: 'c', date_piece: '28/11/2026', montant_total: 1500, designation: 'Enduit' }),
    quote(4, { numero_piece: 'd', date_piece: '01/01/2027', montant_total: 20, designation: 'dalle' }),
  ], false);
  const cases: [string, SortDirection, string[]][] = [
    ['date_piece', 'asc', ['c', 'b', 'a', 'd']],
    ['date_piece', 'desc', ['d', 'a', 'c', 'b']],
    ['montant_total', 'asc', ['b', 'd', 'a', 'c']],
    ['montant_total', 'desc', ['c', 'a', 'd', 'b']],
    ['designation', 'asc', ['d', 'b', 'c', 'a']],
  ];
  for (const [column, direction, expected] of cases) {
    assert.deepEqual(ids(sortedBy(records, column, direction)), expected, `${column} ${direction}`);
  }
});

test('the sort control flips the current column and starts a new one ascending', () => {
  const flipped = nextSort({ column: 'date_piece', direction: 'desc' }, 'date_piece');
  assert.deepEqual(flipped, { column: 'date_piece', direction: 'asc' });
  assert.deepEqual(nextSort(flipped, 'date_piece'), { column: 'date_piece', direction: 'desc' });
  assert.deepEqual(nextSort(flipped, 'designation'), { column: 'designation', direction: 'asc' });
});

test('indicators add up the shown records without samples, or all of them when only samples are shown', () => {
  const entries = listEntries(loadOrder([
    quote(1, { statut: 'Soldé', montant_total: 1000, reste_a_payer: 10 }),
    quote(2, { statut: 'Annulée', montant_total: 400, reste_a_payer: 40 }),
    quote(3, { statut: 'Soldé', montant_total: 5, reste_a_payer: 1 }, { est_exemple: true }),
    quote(4, { statut: 'Acompte', montant_total: 7, reste_a_payer: 2 }, { est_exemple: true }),
  ], false));
  const contributions = indicatorContributions(listDefinition('module2').indicateurs, entries);
  const [sample7, sample5, cancelled, real] = entries;
  const totals = (...shown: (typeof real)[]) => indicatorTotals(contributions, shown as never);
  assert.deepEqual(totals(sample7, sample5, cancelled, real), [1000, 10, 1, 2]);
  assert.deepEqual(totals(sample7, sample5), [12, 3, 1, 2]);
  assert.deepEqual(totals(sample5), [5, 1, 1, 1]);
  assert.deepEqual(totals(), [0, 0, 0, 0]);
});

// The module's indicators over `records`, every one of them shown.
function indicatorsOver(moduleId: string, records: readonly Record<string, unknown>[]): number[] {
  const entries = listEntries(records as StoredRecord[]);
  return indicatorTotals(indicatorContributions(listDefinition(moduleId).indicateurs, entries), entries);
}

test('indicators over each module\'s samples', () => {
  const cases: [string, number[]][] = [
    ['module1', [3850000, 3600000, 2, 3]], ['module2', [4650000, 1900000, 0, 3]],
    ['module3', [1632000, 189000, 1, 3]], ['module4', [135000, 10000, 2, 3]],
    ['module5', [1000000, 167000, 833000, 1]],
  ];
  for (const [id, expected] of cases) {
    const samples = moduleById(id).exemples.map((values) => recompute(id, values));
    assert.deepEqual(indicatorsOver(id, samples), expected, id);
  }
});

test('cancelled records leave the amounts but stay in plain counts; odd values add nothing', () => {
  const sites = [
    { montant_attendu: 500000, montant_verse: 100000, statut: 'En cours' },
    { montant_attendu: 900000, montant_verse: 300000, statut: 'Annulée' },
    // The status test is exact: another spelling is not a cancellation.
    { montant_attendu: 70000, montant_verse: 20000, statut: 'annulée' },
    { montant_verse: '' },
    { montant_verse: 'abc', statut: 'En pause' },
    { montant_verse: true, statut: 'En pause' },
    { montant_verse: ' 1e3 ', statut: 'En pause' },
    { montant_verse: 'Infinity', statut: 'En pause' },
  ].map((values) => recompute('module1', values as RecordValues));
  assert.deepEqual(indicatorsOver('module1', sites), [121000, 450000, 1, 8]);
  const cash = [
    { type_mouvement: 'Entrée', montant_mvt: 1000, statut: 'Validé' },
    { type_mouvement: 'Sortie', montant_mvt: 400, statut: 'Annulée' },
  ];
  assert.deepEqual(indicatorsOver('module5', cash), [1000, 0, 1000, 1]);
});

test('the movement type decides the direction of cash, capitals and accents folded', () => {
  // [type, inflows, outflows] for one movement of 500.
  const cases: [string, number, number][] = [
    ['Entrée', 500, 0],
    ['ENTRÉE', 500, 0], // an imported upper-case type still counts
    ['Entree', 500, 0], // and one typed without its accent in a spreadsheet
    ['Sortie', 0, 500],
    ['Location matériel', 0, 500],
    ['Entretien outil', 0, 500], // maintenance is money spent
    ['ENTRETIEN OUTIL', 0, 500],
    ['Entrées diverses', 0, 500], // only the type itself is an inflow
    ['', 0, 500],
  ];
  for (const [type, inflows, outflows] of cases) {
    const values = indicatorsOver('module5', [{ type_mouvement: type, montant_mvt: 500, statut: 'Validé' }]);
    assert.deepEqual(values.slice(0, 3), [inflows, outflows, inflows - outflows], type);
  }
});

test('cash indicators: inflows, outflows and a net balance that may be negative', () => {
  const cash = listDefinition('module5').indicateurs;
  const entries = listEntries([
    { type_mouvement: 'Entrée', montant_mvt: 1000000, statut: 'Validé' },
    { type_mouvement: 'Location matériel', montant_mvt: 75000, statut: 'En service' },
    { type_mouvement: 'Entretien outil', montant_mvt: 20000, statut: 'Validé' },
    { type_mouvement: 'Entrée', montant_mvt: 500, statut: 'Annulée' },
  ] as never[]);
  const contributions = indicatorContributions(cash, entries);
  // Tool maintenance is money spent: an outflow like the rental.
  assert.deepEqual(indicatorTotals(contributions, entries), [1000000, 95000, 905000, 2]);
  assert.deepEqual(indicatorTotals(contributions, entries.slice(1, 2)), [0, 75000, -75000, 0]);
});

test('the phone totals add numbers and numeric texts, ignore the rest and round to hundredths', () => {
  const records = [
    quote(1, { montant_total: 1000.005 }), quote(2, { montant_total: '250' }), quote(3, { montant_total: 'abc' }),
    quote(4, { montant_total: '' }), quote(5, {}), quote(6, { montant_total: 0.1 }), quote(7, { montant_total: 0.2 }),
  ];
  assert.equal(columnTotal(records, 'montant_total'), 1250.31);
  // A list statement gets the plain sums; it rounds them to whole units itself.
  assert.deepEqual(fieldSums(records, ['montant_total', 'reste_a_payer']), { montant_total: 1250.305, reste_a_payer: 0 });
});

test('the header check box ticks exactly the shown records and clears a full selection', () => {
  const hidden = 'hidden';
  assert.equal(allShownTicked(new Set([hidden, 'x']), ['a', 'b']), false);
  assert.deepEqual([...toggleAllShown(new Set([hidden]), ['a', 'b'])].sort(), ['a', 'b']);
  assert.deepEqual([...toggleAllShown(new Set(['a', 'b', hidden]), ['a', 'b'])], []);
  assert.equal(allShownTicked(new Set(), []), false);
});
