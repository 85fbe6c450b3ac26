// The settings screen of the host device: the organisation identity, the visuals of
// A4 documents, the documents' orientations, the form display, the encrypted backup,
// the sample records and the account's own PIN, with one message strip for what was done.
import { useRef, useState } from 'preact/hooks';
import type { BackupMode } from '../../backup/BackupDialog';
import type { LocalStore } from '../../store/database';
import type { Account } from '../../types/store';
import type { Structure } from '../organisation/organisation_identity';
import { MessageStrip } from '../components/MessageStrip';
import type { Say, ScreenMessage } from '../components/MessageStrip';
import { IDENTITY_SAVED } from '../organisation/save_identity';
import { DisplaySection } from './DisplaySection';
import { IdentitySection } from './IdentitySection';
import { OrientationSection } from './OrientationSection';
import { PinChangeCard } from './PinChangeCard';
import { VisualsSection } from './VisualsSection';
import '../form/form.css';
import './settings.css';

export type { Say } from '../components/MessageStrip';

// Saves the identity in memory as `change` makes it (so that typing done while an image
// was prepared is kept), with the sentence shown once it is stored.
export type SaveWith = (change: (current: Structure) => Structure, message?: string) => Promise<void>;

export const SAVE_FAILED = "Échec de l'enregistrement : ";

export function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

interface Props {
  store: LocalStore;
  account: Account;
  identity: Structure;
  phone: boolean;
  // Typing changes the identity in memory at once (documents made before saving use it).
  onIdentityChange: (identity: Structure) => void;
  // Save identity: the current identity becomes `identity`, stored and journalled.
  onSaveIdentity: (identity: Structure) => Promise<void>;
  // Records were written in bulk (samples) or an account changed.
  onDataChanged: () => void;
  // Opens the backup passphrase dialog that the shell hosts; `say` shows its outcome.
  onBackup: (request: BackupMode, say: Say) => void;
}

const SECTIONS: [string, string][] = [
  ['parametres-identite', 'Identité'],
  ['parametres-visuels', 'Visuels A4'],
  ['parametres-orientation', 'Orientation'],
  ['parametres-affichage', 'Affichage'],
];

export function SettingsScreen(props: Props) {
  const { identity, phone } = props;
  const [message, setMessage] = useState<ScreenMessage | null>(null);
  const say: Say = (text, alert = false) => setMessage({ text, alert });
  const latest = useRef(identity);
  latest.current = identity;

  const saveWith: SaveWith = async (change, text = IDENTITY_SAVED) => {
    try {
      await props.onSaveIdentity(change(latest.current));
      say(text);
    } catch (failure) {
      say(SAVE_FAILED + failureText(failure), true);
    }
  };

  return (
    <section class="ecran-parametres">
      {phone && (
        <nav class="rubriques-parametres" aria-label="Rubriques des paramètres">
          {SECTIONS.map(([id, label]) => (
            <button key={id} type="button" class="bouton petit"
              onClick={() => document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' })}>
              {label}
            </button>
          ))}
        </nav>
      )}
      <MessageStrip message={message} onClose={() => setMessage(null)} />
      <IdentitySection identity={identity} onChange={props.onIdentityChange} save={saveWith} />
      <VisualsSection identity={identity} save={saveWith} say={say} />
      <OrientationSection say={say} />
      <DisplaySection store={props.store} account={props.account} phone={phone} say={say}
        onDataChanged={props.onDataChanged} onBackup={(request) => props.onBackup(request, say)} />
      <PinChangeCard store={props.store} account={props.account} say={say} onDataChanged={props.onDataChanged} />
    </section>
  );
}
