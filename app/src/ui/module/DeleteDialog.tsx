// Confirms a deletion; the label names what goes (a count, a record or this record).
import { Dialog } from '../components/Dialog';

export function DeleteDialog({ label, busy, onCancel, onConfirm }: {
  label: string; busy: boolean; onCancel: () => void; onConfirm: () => void;
}) {
  return (
    <Dialog
      title="Confirmer la suppression"
      onEscape={onCancel}
      actions={
        <>
          <button type="button" class="bouton" onClick={onCancel}>Annuler</button>
          <button type="button" class="bouton destructif" disabled={busy} onClick={onConfirm}>
            Confirmer la suppression
          </button>
        </>
      }
    >
      {`Voulez-vous supprimer définitivement ${label} ? Cette opération est enregistrée dans le journal d'audit SHA-256.`}
    </Dialog>
  );
}
