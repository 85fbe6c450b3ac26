// New initial credentials for a collaborator who forgot theirs: a password and a PIN
// typed by the owner, to hand over; the collaborator personalises them again at the
// next sign-in.
import { useState } from 'preact/hooks';
import type { InitialCredentials } from '../../collab/collaborators';
import type { Account } from '../../types/store';
import { Dialog } from '../components/Dialog';
import { PinField } from '../components/PinField';
import { useOneAtATime } from '../components/one_at_a_time';

interface Props {
  account: Account;
  // Resets the credentials; the refusal to show, or null once done.
  onReset: (credentials: InitialCredentials) => Promise<string | null>;
  onCancel: () => void;
}

export function ResetAccessDialog({ account, onReset, onCancel }: Props) {
  const [password, setPassword] = useState('');
  const [pin, setPin] = useState('');
  const [error, setError] = useState('');
  const [working, run] = useOneAtATime();
  const submit = (event: Event) => {
    event.preventDefault();
    void run(async () => setError((await onReset({ password, pin })) ?? ''));
  };
  return (
    <Dialog title={`Réinitialiser les accès de ${account.identifiant}`} onEscape={() => { if (!working) onCancel(); }}
      actions={(
        <>
          <button type="button" class="bouton" disabled={working} onClick={onCancel}>Annuler</button>
          <button type="submit" form="reinitialisation-acces" class="bouton primaire" disabled={working}>
            Réinitialiser
          </button>
        </>
      )}>
      <form id="reinitialisation-acces" class="formulaire-dialogue" onSubmit={submit} noValidate>
        <p>
          {`Choisissez un nouveau mot de passe initial et un nouveau PIN initial pour ${account.nom_complet}. À sa `}
          prochaine connexion, il les remplacera par les siens.
        </p>
        <label class="champ">
          <span class="libelle">Nouveau mot de passe initial *</span>
          <input type="password" autoComplete="new-password" placeholder="6 caractères min." value={password}
            onInput={(event) => { setPassword(event.currentTarget.value); setError(''); }} />
        </label>
        <div class="champ">
          <label class="libelle" for="reinitialisation-pin">Nouveau PIN initial (6 chiffres) *</label>
          <PinField id="reinitialisation-pin" value={pin} onInput={(digits) => { setPin(digits); setError(''); }} />
        </div>
        {error && <p class="message-erreur" role="alert">{error}</p>}
      </form>
    </Dialog>
  );
}
