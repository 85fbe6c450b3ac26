// The conflict dialog, hosted by the shell while conflicts are pending: always the
// first one, its two versions side by side with the differences highlighted, and the
// choice of the version to keep. "Reporter" (and Escape, and back) drops every pending
// conflict. The resolution is the conflict's own (host device or Wi-Fi client).
import { useMemo, useState } from 'preact/hooks';
import { compareConflict } from '../core/backup';
import type { ConflictChoice } from '../core/backup';
import { Dialog } from '../ui/components/Dialog';
import type { PendingConflict } from './conflict_queue';
import './backup.css';

interface Props {
  pending: PendingConflict;
  count: number;
  // Applies the choice to the first conflict (it then leaves the queue).
  onChoose: (choice: ConflictChoice) => Promise<void>;
  onPostpone: () => void;
}

const BADGES = { paquet: 'Conflit paquet local (.json)', wifi: 'Conflit Wi-Fi (HTTP 409)' } as const;

export function ConflictDialog({ pending, count, onChoose, onPostpone }: Props) {
  const { conflict } = pending;
  const comparison = useMemo(() => compareConflict(conflict), [conflict]);
  const [applying, setApplying] = useState(false);
  const [error, setError] = useState('');

  const choose = async (choice: ConflictChoice) => {
    if (applying) return;
    setApplying(true);
    setError('');
    try {
      await onChoose(choice);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setApplying(false);
    }
  };

  return (
    <Dialog extraClass="dialogue-conflit" onEscape={onPostpone}
      title={`Conflit de synchronisation (${count} restant${count > 1 ? 's' : ''})`}
      actions={
        <>
          <button type="button" class="bouton" disabled={applying} onClick={() => void choose('distant')}>
            Prendre la version distante
          </button>
          <button type="button" class="bouton primaire" data-autofocus disabled={applying}
            onClick={() => void choose('local')}>
            Garder ma version locale
          </button>
        </>
      }>
      <p class="surtitre-sauvegarde">Résolution de conflit de synchronisation</p>
      <div class="conflit-entete">
        <span>{`Module : ${comparison.module} · Fiche ${comparison.fiche}`}</span>
        <span class={`badge-conflit ${conflict.source}`}>{BADGES[conflict.source]}</span>
        <button type="button" class="bouton petit" onClick={onPostpone}>Reporter</button>
      </div>
      <p>
        Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la
        version à conserver : aucune donnée n'est écrasée silencieusement.
      </p>
      <div class="table-conflit-cadre">
        <table class="table-conflit">
          <thead>
            <tr>
              <th scope="col">Champ</th>
              <th scope="col">{`Ma version locale (v${comparison.version_locale})`}</th>
              <th scope="col">{`Version distante / Maître (v${comparison.version_distante})`}</th>
            </tr>
          </thead>
          <tbody>
            {comparison.lignes.map((row) => (
              <tr key={row.cle} class={row.different ? 'different' : undefined}>
                <th scope="row">{row.libelle}</th>
                <td>{row.local}</td>
                <td>{row.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {error && <p class="message-erreur" role="alert">{error}</p>}
    </Dialog>
  );
}
