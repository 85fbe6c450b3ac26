// The backup passphrase dialog, hosted by the shell: export (the passphrase typed twice)
// or restore (the chosen file's text held, one passphrase). A restore first decrypts the
// file and shows what it holds against what this device holds; only the confirmation
// replaces anything. While the key is derived and the data written, it shows its progress
// and cannot be closed; it closes after a successful export or restore and on "Annuler".
// The passphrase lives only in this dialog's state.
import { useRef, useState } from 'preact/hooks';
import type { RestorePlan } from '../core/backup';
import type { LocalStore } from '../store/database';
import { Dialog } from '../ui/components/Dialog';
import { RestorePreviewTable } from './RestorePreviewTable';
import { applyRestore, BACKUP_FAILED, BACKUP_INVALID, exportBackup, openBackup, restorePreview } from './backup_file';
import type { BackupPhase, Restored, RestorePreview } from './backup_file';
import './backup.css';

export type BackupMode = { mode: 'export' } | { mode: 'restore'; fileText: string };

interface Props {
  request: BackupMode;
  store: LocalStore;
  structure: unknown;
  user: string;
  // The dialog closed after a success (or a failed save): the sentence for the screen.
  onDone: (message: string, alert: boolean) => void;
  onRestored: (restored: Restored) => void;
  onCancel: () => void;
  // Whether closing is allowed now (the shell asks before a back request closes it).
  reportBusy: (busy: boolean) => void;
}

const PROGRESS: Record<BackupPhase, Record<BackupMode['mode'], string>> = {
  derivation: {
    export: 'Dérivation de la clé (PBKDF2, 600 000 itérations)…',
    restore: 'Dérivation de la clé (PBKDF2, 600 000 itérations)…',
  },
  ecriture: {
    export: 'Chiffrement et enregistrement du fichier…',
    restore: 'Déchiffrement de la sauvegarde…',
  },
};

// The file, decrypted, waiting for the confirmation.
interface Opened {
  plan: RestorePlan;
  preview: RestorePreview;
}

export function BackupDialog({ request, store, structure, user, onDone, onRestored, onCancel, reportBusy }: Props) {
  const [passphrase, setPassphrase] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [error, setError] = useState('');
  const [phase, setPhase] = useState<BackupPhase | null>(null);
  const [opened, setOpened] = useState<Opened | null>(null);
  const [replacing, setReplacing] = useState(false);
  const busy = useRef(false);
  const field = useRef<HTMLInputElement>(null);
  const exporting = request.mode === 'export';

  const setBusy = (value: boolean) => {
    busy.current = value;
    reportBusy(value);
    setPhase(value ? 'derivation' : null);
  };
  const cancel = () => {
    if (!busy.current) onCancel();
  };
  const fail = (failure: unknown) => {
    setBusy(false);
    setReplacing(false);
    const text = failure instanceof Error ? failure.message : '';
    setError(text || (exporting ? BACKUP_FAILED : BACKUP_INVALID));
    field.current?.focus();
  };

  const submit = async (event: Event) => {
    event.preventDefault();
    if (busy.current) return;
    setBusy(true);
    setError('');
    try {
      if (request.mode === 'export') {
        const saved = await exportBackup(store, structure, passphrase, confirmation, setPhase);
        setBusy(false);
        onDone(saved.ok ? `Sauvegarde chiffrée AES-256-GCM créée. ${saved.message}` : saved.message, !saved.ok);
        return;
      }
      const plan = await openBackup(request.fileText, passphrase, user, setPhase);
      const preview = await restorePreview(store, plan);
      setBusy(false);
      setOpened({ plan, preview });
    } catch (failure) {
      fail(failure);
    }
  };

  const replace = async () => {
    if (busy.current || !opened) return;
    busy.current = true;
    reportBusy(true);
    setReplacing(true);
    setError('');
    try {
      const restored = await applyRestore(store, opened.plan);
      busy.current = false;
      reportBusy(false);
      onRestored(restored);
      onDone(restored.message, false);
    } catch (failure) {
      fail(failure);
    }
  };

  const working = phase !== null || replacing;
  if (opened) {
    return (
      // A dialog of its own: the focus moves into it (on "Annuler") as the passphrase form goes.
      <Dialog key="apercu" extraClass="dialogue-sauvegarde" onEscape={cancel} title="Restaurer une sauvegarde chiffrée"
        actions={
          <>
            <button type="button" class="bouton" disabled={working} onClick={cancel} data-autofocus>Annuler</button>
            <button type="button" class="bouton destructif" disabled={working} onClick={() => void replace()}>
              Remplacer les données de cet appareil
            </button>
          </>
        }>
        <p class="surtitre-sauvegarde">Sauvegarde chiffrée AES-256-GCM</p>
        <RestorePreviewTable preview={opened.preview} />
        <p>
          Les registres de la sauvegarde remplacent ceux de cet appareil ; les fiches absentes du fichier seront
          perdues. Les registres absents du fichier sont conservés.
        </p>
        {error && <p class="message-erreur" role="alert">{error}</p>}
        {replacing && (
          <div class="progression-sauvegarde" role="status">
            <progress aria-label="Restauration des données…" />
            <span>Restauration des données…</span>
          </div>
        )}
      </Dialog>
    );
  }
  return (
    <Dialog extraClass="dialogue-sauvegarde" onEscape={cancel}
      title={exporting ? 'Exporter une sauvegarde chiffrée' : 'Restaurer une sauvegarde chiffrée'}
      actions={
        <>
          <button type="button" class="bouton" disabled={working} onClick={cancel}>Annuler</button>
          <button type="submit" form="formulaire-sauvegarde" class="bouton primaire" disabled={working}>
            {exporting ? 'Chiffrer et enregistrer' : 'Déchiffrer et restaurer'}
          </button>
        </>
      }>
      <p class="surtitre-sauvegarde">Sauvegarde chiffrée AES-256-GCM</p>
      <p>
        Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.
      </p>
      <form id="formulaire-sauvegarde" class="formulaire-sauvegarde" onSubmit={(event) => void submit(event)}>
        <label class="champ">
          <span class="libelle">Phrase secrète *</span>
          <input ref={field} type="password" value={passphrase} placeholder="6 caractères minimum"
            autocomplete="off" data-autofocus readOnly={working} aria-invalid={error !== ''}
            onInput={(event) => {
              setPassphrase(event.currentTarget.value);
              setError('');
            }} />
        </label>
        {exporting && (
          <label class="champ">
            <span class="libelle">Confirmer la phrase secrète *</span>
            <input type="password" value={confirmation} placeholder="La même phrase, une seconde fois"
              autocomplete="off" readOnly={working} aria-invalid={error !== ''}
              onInput={(event) => {
                setConfirmation(event.currentTarget.value);
                setError('');
              }} />
          </label>
        )}
        {error && <p class="message-erreur" role="alert">{error}</p>}
        {phase && (
          <div class="progression-sauvegarde" role="status">
            <progress aria-label={PROGRESS[phase][request.mode]} />
            <span>{PROGRESS[phase][request.mode]}</span>
          </div>
        )}
      </form>
    </Dialog>
  );
}
