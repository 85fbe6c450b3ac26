// The signed-in account's own PIN: the current one, the new one twice.
import { useState } from 'preact/hooks';
import { changeOwnPin, PIN_CHANGED } from '../../access/pin_change';
import type { LocalStore } from '../../store/database';
import type { Account } from '../../types/store';
import { PinField } from '../components/PinField';
import { useOneAtATime } from '../components/one_at_a_time';
import type { Say } from './SettingsScreen';
import { failureText } from './SettingsScreen';

interface Props {
  store: LocalStore;
  account: Account;
  say: Say;
  onDataChanged: () => void;
}

const EMPTY = { currentPin: '', newPin: '', confirmation: '' };

const FIELDS: [keyof typeof EMPTY, string, string][] = [
  ['currentPin', 'pin-actuel', 'Code PIN actuel *'],
  ['newPin', 'pin-nouveau', 'Nouveau code PIN (6 chiffres) *'],
  ['confirmation', 'pin-confirmation', 'Confirmer le nouveau code PIN *'],
];

export function PinChangeCard({ store, account, say, onDataChanged }: Props) {
  const [pins, setPins] = useState(EMPTY);
  const [error, setError] = useState('');
  const [checking, run] = useOneAtATime();

  const submit = (event: Event) => {
    event.preventDefault();
    void run(async () => {
      try {
        const result = await changeOwnPin(store, account.id, pins);
        if (!result.ok) {
          setError(result.message);
          return;
        }
        setPins(EMPTY);
        setError('');
        say(PIN_CHANGED);
        onDataChanged();
      } catch (failure) {
        setError(failureText(failure));
      }
    });
  };

  return (
    <form id="parametres-pin" class="carte section-parametres" onSubmit={submit} noValidate>
      <h2 class="titre-section-parametres">Changer mon code PIN</h2>
      <div class="grille-trois">
        {FIELDS.map(([key, id, label]) => (
          <div key={key} class="champ">
            <label class="libelle" for={id}>{label}</label>
            <PinField id={id} value={pins[key]} disabled={checking}
              onInput={(digits) => {
                setPins((current) => ({ ...current, [key]: digits }));
                setError('');
              }} />
          </div>
        ))}
      </div>
      {error && <p class="message-erreur" role="alert">{error}</p>}
      <div class="actions-carte">
        <button type="submit" class="bouton primaire" disabled={checking}>
          {checking ? 'Vérification...' : 'Changer mon code PIN'}
        </button>
      </div>
    </form>
  );
}
