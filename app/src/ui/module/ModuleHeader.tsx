// The module's name and record count, and its tools ("Importer CSV", "CSV", the list
// orientation, "Alignement", "Aperçu", "Fiche vierge") or, away from the list, "Retour à
// la liste"; on a phone the tools sit in a drawer that Escape closes.
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { useFocusLayer } from '../components/focus_layer';
import { customisationCount } from './table_layout';
import type { TableLayout } from '../../core/fields';

interface Props {
  nom: string;
  countLine: string;
  view: 'liste' | 'formulaire' | 'fiche';
  phone: boolean;
  layout: TableLayout;
  alignMode: boolean;
  toolsOpen: boolean;
  onToggleTools: () => void;
  onAlignment: () => void;
  onBackToList: () => void;
  // The tools before and after "Alignement".
  toolsBefore: ComponentChildren;
  toolsAfter: ComponentChildren;
}

// "{n} élément" or "{n} éléments", " (exemples)" when only samples are shown, and
// " · Lecture seule" for a role that may not write.
export function countLine(shown: number, onlySamples: boolean, canWrite: boolean): string {
  let line = shown > 1 ? `${shown} éléments` : `${shown} élément`;
  if (shown > 0 && onlySamples) line += ' (exemples)';
  if (!canWrite) line += ' · Lecture seule';
  return line;
}

export function alignmentLabel(layout: TableLayout): string {
  const count = customisationCount(layout);
  return count > 0 ? `Alignement (${count})` : 'Alignement';
}

export function ModuleHeader(props: Props) {
  const alignment = (
    <button type="button" class={props.alignMode ? 'bouton petit actif' : 'bouton petit'} aria-pressed={props.alignMode}
      onClick={props.onAlignment}>
      {alignmentLabel(props.layout)}
    </button>
  );
  return (
    <div class="tete-module">
      <div class="titres">
        <h2 class="titre-ecran">{props.nom}</h2>
        <p class="texte-discret compte-module">{props.countLine}</p>
      </div>
      {props.view === 'liste' ? (
        props.phone ? (
          <div class="outils-tiroir">
            <button type="button" class="bouton petit" aria-expanded={props.toolsOpen} onClick={props.onToggleTools}>
              {props.toolsOpen ? 'Outils ▴' : 'Outils ▾'}
            </button>
            {props.toolsOpen && (
              <ToolsDrawer onClose={props.onToggleTools}>{props.toolsBefore}{alignment}{props.toolsAfter}</ToolsDrawer>
            )}
          </div>
        ) : (
          <div class="outils-module">{props.toolsBefore}{alignment}{props.toolsAfter}</div>
        )
      ) : (
        !props.phone && (
          <button type="button" class="bouton" onClick={props.onBackToList}>Retour à la liste</button>
        )
      )}
    </div>
  );
}

function ToolsDrawer({ children, onClose }: { children: ComponentChildren; onClose: () => void }) {
  const panel = useRef<HTMLDivElement>(null);
  useFocusLayer(panel, { onEscape: onClose, trap: false });
  return <div ref={panel} class="tiroir-outils carte">{children}</div>;
}
