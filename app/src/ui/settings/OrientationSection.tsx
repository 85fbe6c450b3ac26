// The orientation kept for each kind of document (single records, statements, blank
// sheets), chosen with the full orientation selector and stored at once, and the return
// to the recommended orientations. Read again each time the screen opens.
import { useState } from 'preact/hooks';
import { OrientationSelector } from '../../documents/OrientationSelector';
import { chooseOrientation, orientationLabel, readOrientations, resetOrientations } from '../../documents/orientation';
import type { DocumentType, Orientation } from '../../documents/orientation';
import { preferenceStore } from '../../platform/key_value_store';
import type { Say } from './SettingsScreen';

interface Props {
  say: Say;
}

interface OrientationRow {
  type: DocumentType;
  label: string;
  // The message once a choice is stored, before "Paysage." or "Portrait.".
  saved: string;
}

const ROWS: OrientationRow[] = [
  { type: 'fiche', label: 'Fiches individuelles', saved: 'Orientation des fiches individuelles enregistrée : ' },
  { type: 'liste', label: 'États récapitulatifs & tableaux', saved: 'Orientation des états récapitulatifs enregistrée : ' },
  { type: 'vierge', label: 'Fiches vierges terrain (PDF)', saved: 'Orientation des fiches vierges enregistrée : ' },
];

export const ORIENTATIONS_RESET =
  'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).';

export function OrientationSection({ say }: Props) {
  const [orientations, setOrientations] = useState(() => readOrientations(preferenceStore));

  const choose = (row: OrientationRow, orientation: Orientation) => {
    setOrientations(chooseOrientation(preferenceStore, row.type, orientation));
    say(`${row.saved}${orientationLabel(orientation)}.`);
  };

  return (
    <section id="parametres-orientation" class="carte section-parametres">
      <h2 class="titre-section-parametres">Orientation par défaut des impressions et exports PDF</h2>
      <p class="texte-discret">
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers PDF. Vous
        pouvez aussi la modifier à tout moment juste avant d'imprimer ou d'exporter.
      </p>
      {ROWS.map((row) => (
        <div key={row.type} class="ligne-orientation" role="group" aria-label={row.label}>
          <span class="libelle-ligne-orientation">{row.label}</span>
          <OrientationSelector type={row.type} value={orientations[row.type]}
            onChoose={(orientation) => choose(row, orientation)} />
        </div>
      ))}
      <div class="actions-carte">
        <button type="button" class="bouton" onClick={() => {
          setOrientations(resetOrientations(preferenceStore));
          say(ORIENTATIONS_RESET);
        }}>
          Rétablir les recommandations (Portrait / Paysage)
        </button>
      </div>
    </section>
  );
}
