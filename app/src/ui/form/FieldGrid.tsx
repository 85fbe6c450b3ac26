// Places form fields by the adaptive layout: rows with integer percentages on wide
// screens (a field never narrower than its label), one field per line from 640 to
// 767 px, half or full lines on a phone.
import type { ComponentChildren } from 'preact';
import type { FieldPlacement } from '../../core/fields';

export type FormLayoutMode = 'rangees' | 'colonne' | 'telephone';

// Rows from 768 px, the phone pairing in the phone layout, one field a line between.
export function formLayoutMode(width: number, phone: boolean): FormLayoutMode {
  if (phone) return 'telephone';
  return width >= 768 ? 'rangees' : 'colonne';
}

interface Props {
  placements: readonly FieldPlacement[];
  mode: FormLayoutMode;
  renderField: (key: string) => ComponentChildren;
}

// A compact field's input is centred in the rows of wide screens.
function cellClass(placement: FieldPlacement, extra: string): string {
  return placement.profil === 'compact' ? `${extra} profil-compact` : extra;
}

export function FieldGrid({ placements, mode, renderField }: Props) {
  if (mode === 'rangees') {
    const rows: FieldPlacement[][] = [];
    for (const placement of placements) (rows[placement.ligneIndex] ??= []).push(placement);
    return (
      <div class="grille-champs rangees">
        {rows.filter(Boolean).map((row) => (
          <div class="rangee-champs" key={row[0]?.cle}>
            {row.map((placement) => (
              <div key={placement.cle} class={cellClass(placement, 'case-champ')}
                style={{ flexBasis: `${placement.pourcentage}%` }}>
                {renderField(placement.cle)}
              </div>
            ))}
          </div>
        ))}
      </div>
    );
  }
  return (
    <div class={`grille-champs ${mode}`}>
      {placements.map((placement) => (
        <div key={placement.cle} class={mode === 'telephone' ? `case-champ ${placement.colonneTelephone}` : 'case-champ'}>
          {renderField(placement.cle)}
        </div>
      ))}
    </div>
  );
}
