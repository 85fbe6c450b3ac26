// Above the header of a signed-in collaborator device: connected or offline, who is
// signed in, the operations waiting to go out, "Synchroniser" and "Déconnexion".
import { roleLabel } from '../../core/accounts';
import './collab.css';

interface Props {
  online: boolean;
  name: string;
  role: string;
  waiting: number;
  onSynchronise: () => void;
  onDisconnect: () => void;
}

export function ConnectionBanner({ online, name, role, waiting, onSynchronise, onDisconnect }: Props) {
  return (
    <div class={`banniere banniere-wifi ${online ? 'en-ligne' : 'hors-ligne'}`} role="status">
      <span class="etat-wifi">
        {`${online ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)'}`}
        {` · ${name} (${roleLabel(role)})`}
        {waiting > 0 && <strong class="attente-wifi">{`· ${waiting} opération(s) en attente`}</strong>}
      </span>
      <span class="actions-wifi">
        <button type="button" class="bouton petit" onClick={onSynchronise}>Synchroniser</button>
        <button type="button" class="bouton petit" onClick={onDisconnect}>Déconnexion</button>
      </span>
    </div>
  );
}
