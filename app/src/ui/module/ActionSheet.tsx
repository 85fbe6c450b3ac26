// The phone list's action sheet for one record: open it, modify it, preview or print its
// record sheet, delete it. It takes the focus while open; Escape closes it.
import { useRef } from 'preact/hooks';
import { useFocusLayer } from '../components/focus_layer';

interface Props {
  name: string;
  canWrite: boolean;
  canDelete: boolean;
  onClose: () => void;
  onOpen: () => void;
  onEdit: () => void;
  onPreview: () => void;
  onPrint: () => void;
  onDelete: () => void;
}

export function ActionSheet(props: Props) {
  const { name, canWrite, canDelete, onClose, onOpen, onEdit, onPreview, onPrint, onDelete } = props;
  const sheet = useRef<HTMLDivElement>(null);
  useFocusLayer(sheet, { onEscape: onClose, initialFocus: '.element-feuille' });
  return (
    <div class="voile voile-feuille" role="presentation" onClick={(event) => {
      if (event.target === event.currentTarget) onClose();
    }}>
      <div ref={sheet} class="feuille-actions" role="dialog" aria-modal="true" aria-label={name}>
        <div class="barre-feuille">
          <button type="button" class="bouton-feuille" onClick={onClose}>Retour</button>
          <strong class="nom-feuille">{name}</strong>
          <button type="button" class="bouton-feuille" onClick={onClose}>Fermer</button>
        </div>
        <button type="button" class="element-feuille" onClick={onOpen}>Ouvrir la fiche détaillée</button>
        {canWrite && <button type="button" class="element-feuille" onClick={onEdit}>Modifier l'enregistrement</button>}
        <button type="button" class="element-feuille" onClick={onPreview}>Consulter / PDF A4 interne</button>
        <button type="button" class="element-feuille" onClick={onPrint}>Imprimer A4</button>
        {canDelete && <button type="button" class="element-feuille destructif" onClick={onDelete}>Supprimer</button>}
      </div>
    </div>
  );
}
