// Asked when the user leaves a form that holds unsaved changes.
import { Dialog } from '../components/Dialog';

interface Props {
  saving: boolean;
  onContinue: () => void;
  onAbandon: () => void;
  onSave: () => void;
}

export function UnsavedChangesDialog({ saving, onContinue, onAbandon, onSave }: Props) {
  return (
    <Dialog
      title="Modifications non enregistrées"
      onEscape={onContinue}
      actions={
        <>
          <button type="button" class="bouton" onClick={onContinue}>Continuer la saisie</button>
          <button type="button" class="bouton destructif" onClick={onAbandon}>Abandonner</button>
          <button type="button" class="bouton primaire" disabled={saving} onClick={onSave}>Enregistrer</button>
        </>
      }
    >
      Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos
      modifications ?
    </Dialog>
  );
}
