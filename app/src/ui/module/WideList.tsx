// The list as a table: check boxes, the first six list columns and "Actions"; headers
// sort (or, in alignment mode, are chosen as alignment target) by click or from the
// keyboard, every cell takes its alignment and padding from the table layout, and a
// long text shows at most three lines with the whole text as tooltip. Rows whose
// record, tick and layout are unchanged are not drawn again when the list changes.
import { Component } from 'preact';
import type { ListColumn, ResolvedLayout } from '../../core/fields';
import type { StoredRecord } from '../../types/store';
import type { CellTexts } from './cell_text';
import type { ListEntry, SortState } from './list_pipeline';
import { useRowWindow } from './row_window';
import { SampleBadge, StatusBadge } from './StatusBadge';
import type { AlignmentTarget } from './table_layout';
import { cellClasses, effectiveAlignment, HEADER_ROW } from './table_layout';

// What a row can ask; the object stays the same from one drawing to the next.
export interface RowActions {
  onToggle: (id: string) => void;
  onCellClick: (rowId: string, column: string) => void;
  onCellDoubleClick: (rowId: string, column: string) => void;
  onOpen: (record: StoredRecord) => void;
  onEdit: (record: StoredRecord) => void;
}

interface Props {
  columns: readonly ListColumn[];
  shown: readonly ListEntry[];
  sort: SortState;
  selection: ReadonlySet<string>;
  allTicked: boolean;
  canWrite: boolean;
  layout: ResolvedLayout;
  alignMode: boolean;
  target: AlignmentTarget | null;
  cells: CellTexts;
  firstRows: number;
  actions: RowActions;
  onToggleAll: () => void;
  onHeaderClick: (column: string) => void;
  onHeaderDoubleClick: (column: string) => void;
}

// A click on a data cell, found from the row and column it carries.
function cellEvent(event: MouseEvent, handle: (rowId: string, column: string) => void): void {
  const cell = (event.target as Element | null)?.closest('td[data-colonne]');
  const row = cell?.closest('tr[data-ligne]');
  if (!cell || !row) return;
  handle(row.getAttribute('data-ligne') ?? '', cell.getAttribute('data-colonne') ?? '');
}

function ariaSort(sort: SortState, column: string): 'ascending' | 'descending' | undefined {
  if (sort.column !== column) return undefined;
  return sort.direction === 'asc' ? 'ascending' : 'descending';
}

// " [A-Z]" or " [Z-A]" after the sort column's label; the label may wrap before it.
function SortMarker({ sort, column }: { sort: SortState; column: string }) {
  if (sort.column !== column) return null;
  return <> <span class="marque-tri">{sort.direction === 'asc' ? '[A-Z]' : '[Z-A]'}</span></>;
}

export function WideList(props: Props) {
  const { columns, shown, layout, target } = props;
  const { limit, sentinel } = useRowWindow(shown, props.firstRows);
  const rows = shown.length > limit ? shown.slice(0, limit) : shown;
  const headerTitle = props.alignMode
    ? 'Cliquer pour aligner cette colonne' : 'Cliquer pour trier (double-clic pour aligner)';

  return (
    <div class={props.alignMode ? 'tableau-liste-cadre mode-alignement' : 'tableau-liste-cadre'}>
      <table class="tableau-liste">
        <thead>
          <tr>
            <th class="colonne-case">
              <RowCheckBox label="Tout sélectionner" ticked={props.allTicked} onToggle={props.onToggleAll} />
            </th>
            {columns.map((column) => (
              <th key={column.cle} scope="col" title={headerTitle}
                class={['entete-triable', cellClasses(effectiveAlignment(layout, HEADER_ROW, column.cle)),
                  target?.rowId === HEADER_ROW && target.column === column.cle ? 'cible' : ''].join(' ').trim()}
                aria-sort={ariaSort(props.sort, column.cle)}
                onClick={() => props.onHeaderClick(column.cle)}
                onDblClick={() => props.onHeaderDoubleClick(column.cle)}>
                <button type="button" class="bouton-tri">
                  {column.libelle}<SortMarker sort={props.sort} column={column.cle} />
                </button>
              </th>
            ))}
            <th class="colonne-actions">Actions</th>
          </tr>
        </thead>
        <tbody onClick={(event) => cellEvent(event, props.actions.onCellClick)}
          onDblClick={(event) => cellEvent(event, props.actions.onCellDoubleClick)}>
          {rows.map((entry) => (
            <WideRow key={entry.record.id} record={entry.record} ticked={props.selection.has(entry.record.id)}
              columns={columns} layout={layout} canWrite={props.canWrite} cells={props.cells}
              targetColumn={target?.rowId === entry.record.id ? target.column : null} actions={props.actions} />
          ))}
          {shown.length > limit && (
            <tr key={`suite-${limit}`} ref={sentinel} class="suite-liste" aria-hidden="true">
              <td colSpan={columns.length + 2} />
            </tr>
          )}
        </tbody>
      </table>
    </div>
  );
}

interface RowProps {
  record: StoredRecord;
  ticked: boolean;
  columns: readonly ListColumn[];
  layout: ResolvedLayout;
  canWrite: boolean;
  cells: CellTexts;
  // The column of this row's cell chosen as alignment target, if any.
  targetColumn: string | null;
  actions: RowActions;
}

class WideRow extends Component<RowProps> {
  override shouldComponentUpdate(next: RowProps): boolean {
    const current = this.props;
    return (Object.keys(next) as (keyof RowProps)[]).some((key) => next[key] !== current[key]);
  }

  override render({ record, ticked, columns, layout, canWrite, cells, targetColumn, actions }: RowProps) {
    return (
      <tr class={ticked ? 'cochee' : undefined} data-ligne={record.id}>
        <td class="colonne-case">
          <RowCheckBox label="Sélectionner cette ligne" ticked={ticked} onToggle={() => actions.onToggle(record.id)} />
        </td>
        {columns.map((column, position) => {
          const content = cells(record, column);
          const classes = [cellClasses(effectiveAlignment(layout, record.id, column.cle)),
            position === 0 ? 'premiere-colonne' : '', column.alignement !== 'left' ? 'sans-retour' : '',
            targetColumn === column.cle ? 'cible' : ''].filter(Boolean).join(' ');
          return (
            <td key={column.cle} class={classes} data-colonne={column.cle}>
              {position === 0 && record.est_exemple === true && <SampleBadge />}
              {content.kind === 'statut' ? <StatusBadge status={content.text} />
                : content.kind === 'texte' ? <CellText text={content.text} /> : content.text}
            </td>
          );
        })}
        <td class="colonne-actions">
          <div class="actions-ligne">
            <button type="button" class="bouton petit" onClick={() => actions.onOpen(record)}>Ouvrir</button>
            {canWrite && (
              <button type="button" class="bouton petit bouton-crayon" aria-label="Modifier" title="Modifier"
                onClick={() => actions.onEdit(record)} />
            )}
          </div>
        </td>
      </tr>
    );
  }
}

// A check box of the list inside a label that gives it a finger-sized target.
export function RowCheckBox({ label, ticked, onToggle }: { label: string; ticked: boolean; onToggle: () => void }) {
  return (
    <label class="case-cochage">
      <input type="checkbox" aria-label={label} checked={ticked} onChange={onToggle} />
    </label>
  );
}

// Texts longer than this may need clamping or breaking; shorter ones are drawn as they are.
const LONG_TEXT = 24;

// A text cell: a long text shows three lines at most, long words broken, the whole text
// as tooltip.
function CellText({ text }: { text: string }) {
  if (text.length <= LONG_TEXT) return <>{text}</>;
  return <span class="texte-cellule" title={text}>{text}</span>;
}

export function PencilIcon() {
  return (
    <svg class="crayon" viewBox="0 0 24 24" width="16" height="16" aria-hidden="true" fill="none" stroke="currentColor"
      stroke-width="2" stroke-linecap="round" stroke-linejoin="round">
      <path d="M4 20h4L19 9l-4-4L4 16v4z" />
      <path d="M13.5 6.5l4 4" />
    </svg>
  );
}
