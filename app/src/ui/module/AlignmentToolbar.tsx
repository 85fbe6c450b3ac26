// The alignment toolbar over the table: the target, the scope, horizontal and vertical
// alignment, margins and the reset, each active button showing the target's value.
import type { Alignment, Density } from '../../core/fields';
import type { AlignmentChoice, AlignmentScope, CellAlignment, VerticalAlignment } from './table_layout';

interface Props {
  // "En-tête · Date document", "Ligne 3 · Date document", or null without target.
  targetLabel: string | null;
  scope: AlignmentScope;
  // The target's effective alignment (without target: left, middle and the density).
  active: CellAlignment;
  onScope: (scope: AlignmentScope) => void;
  onChoice: (choice: AlignmentChoice) => void;
  onReset: () => void;
}

const HORIZONTAL: [Alignment, string][] = [['left', 'Gauche'], ['center', 'Centré'], ['right', 'Droite']];
const VERTICAL: [VerticalAlignment, string][] = [['top', 'Haut'], ['middle', 'Milieu'], ['bottom', 'Bas']];
const MARGINS: [Density, string][] = [['compact', 'Compact'], ['normal', 'Normal'], ['confort', 'Confort']];

function Choice({ label, active, disabled = false, onClick }: {
  label: string; active: boolean; disabled?: boolean; onClick: () => void;
}) {
  return (
    <button type="button" class={active ? 'bouton-segment actif' : 'bouton-segment'} aria-pressed={active}
      disabled={disabled} onClick={onClick}>{label}</button>
  );
}

export function AlignmentToolbar({ targetLabel, scope, active, onScope, onChoice, onReset }: Props) {
  const noTarget = targetLabel === null;
  return (
    <div class="barre-alignement carte">
      <p class="cible-alignement">{targetLabel ?? 'Cliquez sur une cellule du tableau'}</p>
      <div class="groupes-alignement">
        <div class="groupe-alignement" role="group" aria-label="Portée">
          <span class="titre-groupe">Portée</span>
          <Choice label="Cellule" active={scope === 'cellule'} onClick={() => onScope('cellule')} />
          <Choice label="Colonne" active={scope === 'colonne'} onClick={() => onScope('colonne')} />
        </div>
        <div class="groupe-alignement" role="group" aria-label="Horizontal">
          <span class="titre-groupe">Horizontal</span>
          {HORIZONTAL.map(([value, label]) => (
            <Choice key={value} label={label} active={active.h === value} disabled={noTarget}
              onClick={() => onChoice({ h: value })} />
          ))}
        </div>
        <div class="groupe-alignement" role="group" aria-label="Vertical">
          <span class="titre-groupe">Vertical</span>
          {VERTICAL.map(([value, label]) => (
            <Choice key={value} label={label} active={active.v === value} disabled={noTarget}
              onClick={() => onChoice({ v: value })} />
          ))}
        </div>
        <div class="groupe-alignement" role="group" aria-label="Marges">
          <span class="titre-groupe">Marges</span>
          {MARGINS.map(([value, label]) => (
            <Choice key={value} label={label} active={active.pad === value} onClick={() => onChoice({ pad: value })} />
          ))}
        </div>
        <button type="button" class="bouton petit" onClick={onReset}>Réinitialiser</button>
      </div>
    </div>
  );
}
