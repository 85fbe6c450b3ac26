// The record detail view's document tools: the orientation of single records, "Aperçu",
// "Imprimer" and "Exporter PDF" ("PDF interne" on a phone, which opens the preview).
import { OrientationSelector } from '../../documents/OrientationSelector';
import type { Orientation } from '../../documents/orientation';

interface Props {
  phone: boolean;
  orientation: Orientation;
  onOrientation: (orientation: Orientation) => void;
  onPreview: () => void;
  onPrint: () => void;
  onExport: () => void;
}

export function RecordDocumentTools({ phone, orientation, onOrientation, onPreview, onPrint, onExport }: Props) {
  return (
    <>
      <OrientationSelector type="fiche" value={orientation} compact onChoose={onOrientation} />
      <button type="button" class="bouton" onClick={onPreview}>Aperçu</button>
      <button type="button" class="bouton" onClick={onPrint}>Imprimer</button>
      <button type="button" class="bouton primaire" onClick={phone ? onPreview : onExport}>
        {phone ? 'PDF interne' : 'Exporter PDF'}
      </button>
    </>
  );
}
