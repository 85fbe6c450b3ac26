// The orientation selector: "Orientation :" and the buttons "Portrait" and "Paysage",
// the current one in primary style. The full form (settings) adds the type's recommended
// orientation; the compact form (module screen) is lower and has none.
import { readOrientationPreference } from '../core/documents';
import { orientationLabel } from './orientation';
import type { DocumentType, Orientation } from './orientation';
import './documents.css';

interface Props {
  type: DocumentType;
  value: Orientation;
  compact?: boolean;
  onChoose: (orientation: Orientation) => void;
}

const CHOICES: Orientation[] = ['portrait', 'landscape'];

export function OrientationSelector({ type, value, compact = false, onChoose }: Props) {
  const recommended = compact ? null : readOrientationPreference(null)[type];
  return (
    <div class={compact ? 'selecteur-orientation compact' : 'selecteur-orientation'} role="group"
      aria-label="Orientation du document A4 (impression et PDF)">
      <span class="libelle-orientation">Orientation :</span>
      {CHOICES.map((choice) => (
        <button key={choice} type="button" class={choice === value ? 'bouton primaire' : 'bouton'}
          aria-pressed={choice === value} onClick={() => onChoose(choice)}>
          {orientationLabel(choice)}
        </button>
      ))}
      {recommended && <span class="recommandation-orientation">{`(Recommandé : ${orientationLabel(recommended)})`}</span>}
    </div>
  );
}
