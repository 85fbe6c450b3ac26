// The sign-in screen of a locked host device: the account, the PIN and the unlock.
import { useMemo, useState } from 'preact/hooks';
import { unlock } from '../../access/unlock';
import { pinStatusText, signInChoices } from '../../core/accounts';
import type { Account } from '../../types/store';
import { Icon } from '../components/Icon';
import { PinField } from '../components/PinField';

interface Props {
  productName: string;
  lockReason: string | null;
  accounts: Account[];
  // Reads the accounts again at each attempt, so that a revocation counts at once.
  readAccounts: () => Promise<Account[]>;
  onSignedIn: (account: Account) => void;
}

export function SignInScreen({ productName, lockReason, accounts, readAccounts, onSignedIn }: Props) {
  const { list, active, first } = useMemo(() => signInChoices(accounts), [accounts]);
  const [identifiant, setIdentifiant] = useState(first?.identifiant ?? '');
  const [pin, setPin] = useState('');
  const [error, setError] = useState('');
  const [checking, setChecking] = useState(false);

  const submit = async (event: Event) => {
    event.preventDefault();
    if (checking) return;
    setChecking(true);
    try {
      const result = await unlock(await readAccounts(), identifiant, pin);
      if (result.ok) {
        onSignedIn(result.account);
        return;
      }
      setError(result.message);
      if (result.clearPin) setPin('');
      document.getElementById('pin-connexion')?.focus();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setChecking(false);
    }
  };

  return (
    <main class="ecran-centre">
      <form class="carte carte-connexion" onSubmit={submit} noValidate>
        <div class="tete-carte">
          <span class="pastille-cadenas"><Icon name="cadenas" size={22} /></span>
          <div>
            <h2 class="titre-carte">{productName}</h2>
            <p class="sous-titre">{lockReason ?? 'Session verrouillée — Déverrouillage local par PIN'}</p>
          </div>
        </div>
        <label class="champ">
          <span class="libelle">Compte *</span>
          {list ? (
            <select value={identifiant} onChange={(e) => { setIdentifiant(e.currentTarget.value); setError(''); }}>
              {active.map(({ account, label }) => (
                <option key={account.id} value={account.identifiant}>{label}</option>
              ))}
            </select>
          ) : (
            <input type="text" autoComplete="username" autoCapitalize="none" spellcheck={false} value={identifiant}
              onInput={(e) => { setIdentifiant(e.currentTarget.value); setError(''); }} />
          )}
        </label>
        <div class="champ">
          <label class="libelle" for="pin-connexion">Code PIN (6 chiffres) *</label>
          <PinField id="pin-connexion" value={pin} autoFocus
            onInput={(digits) => { setPin(digits); setError(''); }} />
          <p class={`etat-pin ${pin.length === 6 && !checking ? 'complet' : ''}`} aria-live="polite">
            {pinStatusText(pin, checking)}
          </p>
        </div>
        {error && <p class="message-erreur" role="alert">{error}</p>}
        <button type="submit" class="bouton primaire large" disabled={checking}>
          <Icon name="cadenas" />
          <span>{checking ? 'Vérification...' : "Déverrouiller l'application"}</span>
        </button>
      </form>
    </main>
  );
}
