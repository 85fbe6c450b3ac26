// What a list cell shows for a record and a column: a status badge, an amount in
// money format, or the value as text. Kept per record, so that a list drawn again
// after a keystroke formats only the records it has not shown yet.
import { moneyFormat } from '../../core/fields';
import type { ListColumn } from '../../core/fields';
import type { StoredRecord } from '../../types/store';
import { valueText } from './list_pipeline';

export type CellContent =
  | { kind: 'statut'; text: string }
  | { kind: 'montant'; text: string }
  | { kind: 'texte'; text: string };

export type CellTexts = (record: StoredRecord, column: ListColumn) => CellContent;

// A cell formatter for one screen (its currency); `money` tells which columns hold amounts.
export function cellTexts(currency: string, money: (column: ListColumn) => boolean): CellTexts {
  const cache = new WeakMap<StoredRecord, Map<string, CellContent>>();
  return (record, column) => {
    let cells = cache.get(record);
    if (!cells) {
      cells = new Map();
      cache.set(record, cells);
    }
    let content = cells.get(column.cle);
    if (!content) {
      const value = record[column.cle];
      if (column.estStatut) content = { kind: 'statut', text: valueText(value) };
      else if (money(column)) content = { kind: 'montant', text: moneyFormat(value, currency) };
      else content = { kind: 'texte', text: valueText(value) };
      cells.set(column.cle, content);
    }
    return content;
  };
}
