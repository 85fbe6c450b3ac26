// The list's controls as state changes: the sort control, the ticked records and the
// module screen memory kept while the application runs.
import type { ModuleDefinition } from '../../types/catalogue';
import { ALL_STATUSES } from './list_pipeline';
import type { SortState } from './list_pipeline';

// Choosing the current sort column flips the direction; another column sorts ascending.
export function nextSort(current: SortState, column: string): SortState {
  if (current.column === column) return { column, direction: current.direction === 'asc' ? 'desc' : 'asc' };
  return { column, direction: 'asc' };
}

export function defaultSort(module: ModuleDefinition): SortState {
  return { column: module.triDefaut.colonne || null, direction: module.triDefaut.sens === 'asc' ? 'asc' : 'desc' };
}

export function toggleTicked(selection: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(selection);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

// The header check box: ticked when every shown record is ticked and at least one is shown.
export function allShownTicked(selection: ReadonlySet<string>, shownIds: readonly string[]): boolean {
  if (shownIds.length === 0 || selection.size < shownIds.length) return false;
  return shownIds.every((id) => selection.has(id));
}

// Choosing the header check box: clears the selection when it is ticked, otherwise
// ticks exactly the shown records (never a hidden one).
export function toggleAllShown(selection: ReadonlySet<string>, shownIds: readonly string[]): Set<string> {
  if (allShownTicked(selection, shownIds)) return new Set();
  return new Set(shownIds);
}

// The selection without the deleted ids.
export function withoutIds(selection: ReadonlySet<string>, ids: readonly string[]): Set<string> {
  const next = new Set(selection);
  for (const id of ids) next.delete(id);
  return next;
}

export interface ScreenMemory {
  search: string;
  filter: string;
  sort: SortState;
  scroll: number;
}

const memories = new Map<string, ScreenMemory>();

// The module's memory, else empty search, every status, the default sort, the top.
export function recallMemory(module: ModuleDefinition): ScreenMemory {
  return memories.get(module.id) ?? { search: '', filter: ALL_STATUSES, sort: defaultSort(module), scroll: 0 };
}

export function keepMemory(moduleId: string, memory: ScreenMemory): void {
  memories.set(moduleId, memory);
}
