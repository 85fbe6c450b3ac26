// The phone list: check boxes, three data columns with short titles, a "⋮" button per
// record and, when a money column is shown, a totals row.
import { Component } from 'preact';
import { useMemo } from 'preact/hooks';
import { moneyFormat } from '../../core/fields';
import type { ListColumn } from '../../core/fields';
import type { StoredRecord } from '../../types/store';
import type { CellTexts } from './cell_text';
import { columnTotal } from './list_pipeline';
import type { ListEntry, SortState } from './list_pipeline';
import { useRowWindow } from './row_window';
import { SampleBadge, StatusBadge } from './StatusBadge';

interface Props {
  columns: readonly ListColumn[];
  shown: readonly ListEntry[];
  sort: SortState;
  selection: ReadonlySet<string>;
  allTicked: boolean;
  currency: string;
  cells: CellTexts;
  firstRows: number;
  sheetFor: string | null;
  displayKey: (record: StoredRecord) => string;
  actions: PhoneRowActions;
  onToggleAll: () => void;
  onSort: (column: string) => void;
}

// What a row can ask; the object stays the same from one drawing to the next.
export interface PhoneRowActions {
  onToggle: (id: string) => void;
  onOpen: (record: StoredRecord) => void;
  onActions: (record: StoredRecord) => void;
}

function ariaSort(sort: SortState, column: string): 'ascending' | 'descending' | undefined {
  if (sort.column !== column) return undefined;
  return sort.direction === 'asc' ? 'ascending' : 'descending';
}

function sortMarker(sort: SortState, column: string): string {
  if (sort.column !== column) return '';
  return sort.direction === 'asc' ? ' ▲' : ' ▼';
}

export function PhoneList(props: Props) {
  const { columns, shown, cells } = props;
  const { limit, sentinel } = useRowWindow(shown, props.firstRows);
  const rows = shown.length > limit ? shown.slice(0, limit) : shown;
  const withTotals = columns.some((column) => column.monnaieTelephone);
  const totals = useMemo(() => {
    if (!withTotals) return new Map<string, number>();
    const records = shown.map((entry) => entry.record);
    return new Map(columns.filter((c) => c.monnaieTelephone).map((c) => [c.cle, columnTotal(records, c.cle)]));
  }, [shown, columns, withTotals]);

  return (
    <div class="tableau-liste-cadre telephone">
      <table class="tableau-liste tableau-telephone">
        <thead>
          <tr>
            <th class="colonne-case">
              <input type="checkbox" aria-label="Tout sélectionner" checked={props.allTicked}
                onChange={props.onToggleAll} />
            </th>
            {columns.map((column) => (
              <th key={column.cle} scope="col" style={{ textAlign: column.alignementTelephone }}
                class={column.alignementTelephone === 'left' ? 'souple' : undefined}
                aria-sort={ariaSort(props.sort, column.cle)}
                onClick={() => props.onSort(column.cle)}>
                {column.titreTelephone}{sortMarker(props.sort, column.cle)}
              </th>
            ))}
            <th class="colonne-menu" aria-label="Actions" />
          </tr>
        </thead>
        <tbody>
          {rows.map((entry) => (
            <PhoneRow key={entry.record.id} record={entry.record} ticked={props.selection.has(entry.record.id)}
              columns={columns} cells={cells} name={props.displayKey(entry.record)}
              sheetOpen={props.sheetFor === entry.record.id} actions={props.actions} />
          ))}
          {shown.length > limit && (
            <tr key={`suite-${limit}`} ref={sentinel} class="suite-liste" aria-hidden="true">
              <td colSpan={columns.length + 2} />
            </tr>
          )}
        </tbody>
        {withTotals && (
          <tfoot>
            <tr class="ligne-totaux">
              <td />
              {columns.map((column, position) => (
                <td key={column.cle} style={{ textAlign: column.alignementTelephone }}>
                  {position === 0 ? `Total (${shown.length})`
                    : column.monnaieTelephone ? (
                      <span class="montant">{moneyFormat(totals.get(column.cle) ?? 0, props.currency)}</span>
                    ) : null}
                </td>
              ))}
              <td />
            </tr>
          </tfoot>
        )}
      </table>
    </div>
  );
}

interface RowProps {
  record: StoredRecord;
  ticked: boolean;
  columns: readonly ListColumn[];
  cells: CellTexts;
  name: string;
  sheetOpen: boolean;
  actions: PhoneRowActions;
}

class PhoneRow extends Component<RowProps> {
  override shouldComponentUpdate(next: RowProps): boolean {
    const current = this.props;
    return (Object.keys(next) as (keyof RowProps)[]).some((key) => next[key] !== current[key]);
  }

  override render({ record, ticked, columns, cells, name, sheetOpen, actions }: RowProps) {
    return (
      <tr class={ticked ? 'cochee' : undefined}>
        <td class="colonne-case">
          <input type="checkbox" aria-label="Sélectionner cette ligne" checked={ticked}
            onChange={() => actions.onToggle(record.id)} />
        </td>
        {columns.map((column, position) => {
          const content = cells(record, column);
          return (
            <td key={column.cle} style={{ textAlign: column.alignementTelephone }}
              class={column.alignementTelephone === 'left' ? 'cellule-telephone souple' : 'cellule-telephone'}
              title={content.kind === 'texte' ? content.text : undefined} onClick={() => actions.onOpen(record)}>
              {position === 0 && record.est_exemple === true && <SampleBadge short />}
              {content.kind === 'statut' ? <StatusBadge status={content.text} small /> : content.text}
            </td>
          );
        })}
        <td class="colonne-menu">
          <button type="button" class="bouton-menu-ligne" aria-label={`Actions pour ${name}`} aria-expanded={sheetOpen}
            onClick={() => actions.onActions(record)}>⋮</button>
        </td>
      </tr>
    );
  }
}
