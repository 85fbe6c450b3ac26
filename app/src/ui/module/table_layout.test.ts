// The table layout preference: reading it back from the device's store, the alignment
// each cell takes, the toolbar's choices and the count shown beside "Alignement".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from '../../core/core';
import type { TableLayout } from '../../core/fields';
import { KeyValueStore } from '../../platform/key_value_store';
import { memoryStorage } from '../../platform/memory_storage';
import {
  applyAlignmentChoice, customisationCount, defaultTableLayout, effectiveAlignment, HEADER_ROW, readLayouts,
  resolvedLayout, storeLayout, TABLE_LAYOUT_KEY,
} from './table_layout';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

const layout: TableLayout = {
  densiteGlobale: 'compact',
  colonnes: { designation: { h: 'right', pad: 'confort' } },
  cellules: { 'r1::designation': { h: 'center' }, '__header__::designation': { v: 'bottom' } },
};

test('a cell takes its own override, else its column, else the default, middle and the density', () => {
  const resolved = resolvedLayout('module2', layout);
  assert.equal(resolvedLayout('module2', layout), resolved, 'resolved once per layout');
  const cases: [string, string, object][] = [
    ['r1', 'designation', { h: 'center', v: 'middle', pad: 'confort' }],
    ['r2', 'designation', { h: 'right', v: 'middle', pad: 'confort' }],
    [HEADER_ROW, 'designation', { h: 'right', v: 'bottom', pad: 'confort' }],
    ['r1', 'date_piece', { h: 'center', v: 'middle', pad: 'compact' }],
    ['r1', 'montant_total', { h: 'right', v: 'middle', pad: 'compact' }],
  ];
  for (const [row, column, expected] of cases) {
    assert.deepEqual(effectiveAlignment(resolved, row, column), expected, `${row} ${column}`);
  }
  assert.equal(customisationCount(layout), 4);
  assert.equal(customisationCount(defaultTableLayout()), 0);
});

test('toolbar choices go to the column or the cell of the target; a margin without target sets the density', () => {
  const start = defaultTableLayout();
  const column = applyAlignmentChoice(start, { rowId: 'r1', column: 'quantite' }, 'colonne', { h: 'left' });
  assert.deepEqual(column.colonnes, { quantite: { h: 'left' } });
  const merged = applyAlignmentChoice(column, { rowId: 'r1', column: 'quantite' }, 'colonne', { v: 'top' });
  assert.deepEqual(merged.colonnes, { quantite: { h: 'left', v: 'top' } });
  const header = applyAlignmentChoice(start, { rowId: HEADER_ROW, column: 'quantite' }, 'cellule', { pad: 'compact' });
  assert.deepEqual(header.cellules, { '__header__::quantite': { pad: 'compact' } });
  assert.equal(applyAlignmentChoice(start, null, 'cellule', { pad: 'confort' }).densiteGlobale, 'confort');
  assert.equal(applyAlignmentChoice(start, null, 'cellule', { h: 'right' }), start);
});

test('each module keeps its own layout in the store; an unreadable store gives none', () => {
  const storage = memoryStorage();
  const store = new KeyValueStore(() => storage);
  storeLayout(store, 'module2', layout);
  storeLayout(store, 'module3', defaultTableLayout());
  assert.deepEqual(readLayouts(store), { module2: layout, module3: defaultTableLayout() });
  storage.setItem(TABLE_LAYOUT_KEY, '{"module2": {"densiteGlobale": "large", "colonnes": {"x": {"h": "haut"}}}}');
  assert.deepEqual(readLayouts(store), { module2: defaultTableLayout() });
  const broken = new KeyValueStore(() => {
    throw new Error('stockage interdit');
  });
  assert.deepEqual(readLayouts(broken), {});
  storeLayout(broken, 'module2', layout);
});
