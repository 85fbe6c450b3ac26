// The list bar: the search box, the status filter, the "+" button, and the delete and
// PDF export buttons of the ticked records.
import { ALL_STATUSES } from './list_pipeline';

interface Props {
  search: string;
  filter: string;
  statusOptions: readonly string[] | null;
  objetCentral: string;
  canWrite: boolean;
  canDelete: boolean;
  ticked: number;
  onSearch: (text: string) => void;
  onFilter: (status: string) => void;
  onNew: () => void;
  onDeleteTicked: () => void;
  onExportTicked: () => void;
}

export function ListBar(props: Props) {
  return (
    <div class="barre-liste">
      <input type="search" class="recherche" placeholder="Rechercher…" aria-label="Rechercher" value={props.search}
        onInput={(event) => props.onSearch(event.currentTarget.value)} />
      {props.statusOptions && (
        <select class="filtre-statut" aria-label="Filtrer par statut" value={props.filter}
          onChange={(event) => props.onFilter(event.currentTarget.value)}>
          <option value={ALL_STATUSES}>Tous</option>
          {props.statusOptions.map((option) => <option key={option} value={option}>{option}</option>)}
        </select>
      )}
      {props.ticked > 0 && props.canDelete && (
        <button type="button" class="bouton bouton-danger" onClick={props.onDeleteTicked}>
          {`Supprimer (${props.ticked})`}
        </button>
      )}
      {props.ticked > 0 && (
        <button type="button" class="bouton" onClick={props.onExportTicked}>Exporter PDF sélection</button>
      )}
      {props.canWrite && (
        <button type="button" class="bouton-carre primaire bouton-ajout" title={`Ajouter ${props.objetCentral}`}
          aria-label={`Ajouter ${props.objetCentral}`}
          onClick={props.onNew}>+</button>
      )}
    </div>
  );
}
