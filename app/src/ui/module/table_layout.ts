// The table layout preference of the list (density, column and cell overrides, kept
// per module under `kolvar-table-align-v1`) and the alignment each cell takes from it,
// as the core resolves it.
import { readTableLayouts, resolveTableLayout } from '../../core/fields';
import type {
  Alignment, AlignmentOverride, CellAlignment, Density, ResolvedLayout, TableLayout,
} from '../../core/fields';
import type { KeyValueStore } from '../../platform/key_value_store';

export const TABLE_LAYOUT_KEY = 'kolvar-table-align-v1';
export const HEADER_ROW = '__header__';

export type VerticalAlignment = 'top' | 'middle' | 'bottom';

export function defaultTableLayout(): TableLayout {
  return { densiteGlobale: 'normal', colonnes: {}, cellules: {} };
}

// Every module's layout as stored; none when the store cannot be read.
export function readLayouts(store: KeyValueStore): Record<string, TableLayout> {
  return readTableLayouts(store.read(TABLE_LAYOUT_KEY));
}

// Stores one module's layout beside the others (failures are ignored by the store).
export function storeLayout(store: KeyValueStore, moduleId: string, layout: TableLayout): void {
  const all = readLayouts(store);
  all[moduleId] = layout;
  store.writeJson(TABLE_LAYOUT_KEY, all);
}

export function cellKey(rowId: string, column: string): string {
  return `${rowId}::${column}`;
}

// Cell overrides plus column overrides plus one when the density is not `normal`.
export function customisationCount(layout: TableLayout): number {
  return Object.keys(layout.cellules).length + Object.keys(layout.colonnes).length +
    (layout.densiteGlobale === 'normal' ? 0 : 1);
}

export type { CellAlignment, ResolvedLayout };

const resolved = new WeakMap<TableLayout, ResolvedLayout>();

// The module's layout resolved by the core, once per layout object.
export function resolvedLayout(moduleId: string, layout: TableLayout): ResolvedLayout {
  let found = resolved.get(layout);
  if (!found) {
    found = resolveTableLayout(moduleId, layout);
    resolved.set(layout, found);
  }
  return found;
}

// The alignment of one cell of a resolved layout: its own when it is overridden, else
// its column's (left, middle, normal for a column the module does not list).
export function effectiveAlignment(layout: ResolvedLayout, rowId: string, column: string): CellAlignment {
  return layout.cellules[cellKey(rowId, column)] ?? layout.colonnes[column] ??
    { h: 'left', v: 'middle', pad: 'normal' };
}

// The target of the alignment toolbar: a header (row `__header__`) or one cell.
export interface AlignmentTarget {
  rowId: string;
  column: string;
}

export type AlignmentScope = 'cellule' | 'colonne';

export type AlignmentChoice = { h: Alignment } | { v: VerticalAlignment } | { pad: Density };

// A choice merged into the target's column override or into its cell override; a
// margin choice without target sets the density. Other choices need a target.
export function applyAlignmentChoice(
  layout: TableLayout, target: AlignmentTarget | null, scope: AlignmentScope, choice: AlignmentChoice,
): TableLayout {
  if (!target) {
    if (!('pad' in choice)) return layout;
    return { ...layout, densiteGlobale: choice.pad };
  }
  if (scope === 'colonne') {
    const merged: AlignmentOverride = { ...layout.colonnes[target.column], ...choice };
    return { ...layout, colonnes: { ...layout.colonnes, [target.column]: merged } };
  }
  const key = cellKey(target.rowId, target.column);
  const merged: AlignmentOverride = { ...layout.cellules[key], ...choice };
  return { ...layout, cellules: { ...layout.cellules, [key]: merged } };
}

// The classes that give a cell its effective alignment and padding (classes rather than
// inline styles, so that the browser shares the styles of alike cells).
export function cellClasses(alignment: CellAlignment): string {
  return `h-${alignment.h} v-${alignment.v} marge-${alignment.pad}`;
}
