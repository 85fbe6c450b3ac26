// Asked before leaving a form with unsaved changes.
import { Dialog } from '../components/Dialog';

export function NavigationGuardDialog({ onStay, onLeave }: { onStay: () => void; onLeave: () => void }) {
  return (
    <Dialog
      title="Modifications non enregistrées"
      onEscape={onStay}
      actions={
        <>
          <button type="button" class="bouton destructif" onClick={onLeave}>Quitter sans enregistrer</button>
          <button type="button" class="bouton primaire" data-autofocus onClick={onStay}>Continuer la saisie</button>
        </>
      }
    >
      Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou
      quitter sans enregistrer ?
    </Dialog>
  );
}
