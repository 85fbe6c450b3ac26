// The phone list: check boxes, three data columns with short titles (sortable from the
// keyboard too), a "⋮" button per record and, when a money column is shown, a totals
// row. The first column keeps the width its reference needs; amounts may wrap before
// their currency, other texts shrink.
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
import { RowCheckBox } from './WideList';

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

// The first column keeps its reference whole; on the narrowest screens dates may wrap
// after their month and amounts before their currency; other left-aligned texts shrink
// with an ellipsis.
function cellClass(column: ListColumn, position: number): string | undefined {
  if (position === 0) return 'premiere-telephone';
  if (column.monnaieTelephone) return 'coupable';
  if (column.type === 'date') return 'date-coupable';
  return column.alignementTelephone === 'left' ? 'souple' : undefined;
}

// "05/11/2026", which may go on two lines as "05/11/" and "2026".
function DateText({ text }: { text: string }) {
  const cut = text.lastIndexOf('/') + 1;
  if (cut <= 0) return <>{text}</>;
  return <>{text.slice(0, cut)}<wbr />{text.slice(cut)}</>;
}

// "1 250 000 FCFA": the digits never split, the currency may go to the next line.
function Amount({ text }: { text: string }) {
  const cut = text.lastIndexOf(' ');
  if (cut < 0) return <span class="chiffres">{text}</span>;
  return <><span class="chiffres">{text.slice(0, cut)}</span> {text.slice(cut + 1)}</>;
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
              <RowCheckBox label="Tout sélectionner" ticked={props.allTicked} onToggle={props.onToggleAll} />
            </th>
            {columns.map((column, position) => (
              <th key={column.cle} scope="col" style={{ textAlign: column.alignementTelephone }}
                class={cellClass(column, position)} aria-sort={ariaSort(props.sort, column.cle)}
                onClick={() => props.onSort(column.cle)}>
                <button type="button" class="bouton-tri">{column.titreTelephone}{sortMarker(props.sort, column.cle)}</button>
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
                <td key={column.cle} style={{ textAlign: column.alignementTelephone }}
                  class={column.monnaieTelephone ? 'coupable' : undefined}>
                  {position === 0 ? `Total (${shown.length})`
                    : column.monnaieTelephone ? <Amount text={moneyFormat(totals.get(column.cle) ?? 0, props.currency)} />
                    : null}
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
          <RowCheckBox label="Sélectionner cette ligne" ticked={ticked} onToggle={() => actions.onToggle(record.id)} />
        </td>
        {columns.map((column, position) => {
          const content = cells(record, column);
          return (
            <td key={column.cle} style={{ textAlign: column.alignementTelephone }}
              class={`cellule-telephone ${cellClass(column, position) ?? ''}`.trim()}
              title={content.kind === 'texte' ? content.text : undefined} onClick={() => actions.onOpen(record)}>
              {position === 0 && record.est_exemple === true && <SampleBadge short />}
              {content.kind === 'statut' ? <StatusBadge status={content.text} small />
                : content.kind === 'montant' ? <Amount text={content.text} />
                : position === 0 ? <span class="reference-telephone">{content.text}</span>
                : column.type === 'date' ? <DateText text={content.text} /> : content.text}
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
