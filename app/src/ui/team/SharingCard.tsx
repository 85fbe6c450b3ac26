// The sharing card: the switch of the Wi-Fi server with its status badge, the screen's
// message strip, and while sharing is on the devices signed in, each revocable.
import type { ComponentChildren } from 'preact';
import type { DeviceSession } from '../../collab/host_sharing';
import { roleLabel } from '../../core/accounts';
import type { WifiStatus } from '../../platform/host-bridge';
import { Icon } from '../components/Icon';

interface Props {
  status: WifiStatus;
  busy: boolean;
  onToggle: () => void;
  onRevoke: (session: DeviceSession) => void;
  // The screen's message strip, shown under the switch.
  children: ComponentChildren;
}

// "14:03:05": the local time of a Unix time, in hours, minutes and seconds.
export function activityTime(ms: unknown): string {
  return typeof ms === 'number' && Number.isFinite(ms) ? new Date(ms).toLocaleTimeString('fr-FR') : '';
}

export function SharingCard({ status, busy, onToggle, onRevoke, children }: Props) {
  const on = status.actif === true;
  const sessions = status.sessions as DeviceSession[];
  return (
    <section class="carte section-equipe" aria-labelledby="titre-partage">
      <h2 id="titre-partage" class="titre-section-equipe">Partage Wi-Fi local multi-appareils</h2>
      <p class="texte-discret">
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent via leur
        navigateur ou QR Code sur le même réseau Wi-Fi.
      </p>
      <div class="ligne-partage">
        <span class={`badge-statut ${on ? 'green' : 'grey'}`}>
          {on ? `Actif · ${status.url_base}` : 'Serveur Wi-Fi arrêté'}
        </span>
        <button type="button" class={`bouton ${on ? 'destructif' : 'primaire'}`} disabled={busy} onClick={onToggle}>
          <Icon name="equipe" />
          {on ? 'Arrêter le partage Wi-Fi' : 'Activer le partage Wi-Fi local'}
        </button>
      </div>
      {children}
      {on && (
        <div class="cadre-appareils">
          <h3 class="titre-appareils">{`Appareils secondaires connectés (${sessions.length})`}</h3>
          {sessions.length === 0 ? (
            <p class="texte-discret">
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui son QR
              Code ou son lien d'invitation (15 min).
            </p>
          ) : (
            <div class="tableau-defilant">
              <table class="tableau">
                <thead>
                  <tr><th>Collaborateur</th><th>Rôle</th><th>Appareil</th><th>Dernière activité</th><th>Action</th></tr>
                </thead>
                <tbody>
                  {sessions.map((session) => (
                    <tr key={session.token}>
                      <td data-libelle="Collaborateur">{`${session.nom_complet ?? ''} (${session.identifiant ?? ''})`}</td>
                      <td data-libelle="Rôle">{roleLabel(String(session.role ?? ''))}</td>
                      <td data-libelle="Appareil">{session.device_label ?? ''}</td>
                      <td class="nowrap" data-libelle="Dernière activité">{activityTime(session.derniere_activite_ms)}</td>
                      <td data-libelle="Action">
                        <button type="button" class="bouton destructif petit" onClick={() => onRevoke(session)}>
                          Révoquer cet appareil
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </div>
      )}
    </section>
  );
}
