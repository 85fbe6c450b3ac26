// The join screen of a collaborator device: the invitation code (15 minutes) or a
// direct sign-in, with the personalisation of a first access. On success the token
// goes into the session store and the shell takes the hand-over.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { credentialHash, prepareCredentialHash } from '../../access/credential_hash';
import type { Detection } from '../../collab/wifi_detection';
import { joinWithCode, readSalt, signInRequest } from '../../collab/wifi_join_requests';
import { storeWifiToken } from '../../collab/wifi_token';
import type { WifiSignIn } from '../../collab/wifi_token';
import { keepPinDigits } from '../../core/accounts';
import { productName } from '../../core/catalogue';
import { collaboratorDeviceLabel } from '../../core/collab';
import { newSalt } from '../../platform/random';
import { ApplicationLogo } from '../components/ApplicationLogo';
import { BrandBadge } from '../components/BrandBadge';
import { Icon } from '../components/Icon';
import { useOneAtATime } from '../components/one_at_a_time';
import { PinField } from '../components/PinField';
import { submitInvitation, submitSignIn } from './join_flow';
import type { AccountFacts, JoinTools, SignInForm } from './join_flow';
import './join.css';

interface Props {
  detection: Detection;
  // Handed over by the shell: a revocation, an expiry or a disconnection; "" otherwise.
  message: string;
  onSignedIn: (signIn: WifiSignIn) => void;
}

type Tab = 'invitation' | 'connexion';

const EMPTY_FORM: SignInForm = {
  identifiant: '', password: '', pin: '', newPassword: '', newPasswordConfirmation: '', newPin: '', newPinConfirmation: '',
};

function joinTools(): JoinTools {
  return {
    server: { join: joinWithCode, readSalt, signIn: signInRequest },
    hash: credentialHash, newSalt, deviceLabel: collaboratorDeviceLabel(globalThis.navigator?.userAgent ?? ''),
  };
}

export function JoinScreen({ detection, message, onSignedIn }: Props) {
  const tools = useMemo(joinTools, []);
  const [tab, setTab] = useState<Tab>('invitation');
  const [code, setCode] = useState(() => keepPinDigits(detection.inviteParam));
  const [form, setForm] = useState<SignInForm>(EMPTY_FORM);
  const [name, setName] = useState('');
  // What a validated invitation or a salt lookup brought; null before either.
  const [facts, setFacts] = useState<AccountFacts | null>(null);
  const [info, setInfo] = useState('');
  const [error, setError] = useState(message);
  const [busy, once] = useOneAtATime();
  const card = useRef<HTMLDivElement>(null);

  useEffect(() => setError(message), [message]);
  useEffect(prepareCredentialHash, []);

  const invited = facts !== null && facts.code !== '';
  const firstAccess = facts?.firstAccess === true;
  const hasPassword = facts?.hasPassword ?? true;
  const edit = (changes: Partial<SignInForm>) => setForm((current) => ({ ...current, ...changes }));

  // One request at a time (a second submit is ignored); any failure shows in the error line.
  const run = (work: () => Promise<void>) => once(async () => {
    setError('');
    try {
      await work();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    }
  });

  const choose = (next: Tab) => {
    if (busy) return;
    setTab(next);
    setError('');
    if (next === 'connexion') {
      setFacts(null);
      setName('');
    }
  };

  const validateCode = (event: Event) => {
    event.preventDefault();
    void run(async () => {
      setInfo('');
      const outcome = await submitInvitation(code, tools);
      if (!outcome.ok) {
        setError(outcome.error);
        return;
      }
      setFacts(outcome.facts);
      setName(outcome.name);
      setForm({ ...EMPTY_FORM, identifiant: outcome.identifiant });
      setInfo(outcome.info);
      setTab('connexion');
    });
  };

  const signIn = (event: Event) => {
    event.preventDefault();
    void run(async () => {
      const outcome = await submitSignIn(form, facts, tools);
      if (!outcome.ok) {
        setFacts(outcome.facts);
        setError(outcome.error);
        return;
      }
      storeWifiToken(outcome.signIn.token);
      onSignedIn(outcome.signIn);
    });
  };

  // A new tab, or a validated invitation: the first field to type in takes the focus;
  // a code that came with the joining link leaves the keyboard closed until asked.
  const opened = useRef(false);
  useEffect(() => {
    const shown = opened.current || code === '';
    opened.current = true;
    if (shown) card.current?.querySelector<HTMLInputElement>('form input:not([readonly])')?.focus();
  }, [tab]);

  const title = tab === 'invitation' ? "Rejoindre l'équipe" : 'Connexion collaborateur';
  return (
    <main class="ecran-centre">
      <div class="carte carte-rejoindre" ref={card}>
        <div class="tete-rejoindre">
          <span class="logos-rejoindre">
            <ApplicationLogo size={48} />
            <BrandBadge />
          </span>
          <div>
            <h2 class="titre-carte">{title}</h2>
            <p class="sous-titre">
              {`${productName()} · ${detection.structure_nom || "Réseau Wi-Fi local de l'équipe"}`}
            </p>
          </div>
        </div>
        <div class="onglets-rejoindre">
          <button type="button" class={`bouton onglet-rejoindre ${tab === 'invitation' ? 'actif' : ''}`}
            aria-pressed={tab === 'invitation'} onClick={() => choose('invitation')}>
            <Icon name="equipe" />
            <span>Code d'invitation (15 min)</span>
          </button>
          <button type="button" class={`bouton onglet-rejoindre ${tab === 'connexion' ? 'actif' : ''}`}
            aria-pressed={tab === 'connexion'} onClick={() => choose('connexion')}>
            <Icon name="cadenas" />
            <span>Connexion directe</span>
          </button>
        </div>
        {info && <p class="boite-info info-rejoindre" role="status">{info}</p>}
        {error && <p class="message-erreur" role="alert">{error}</p>}
        {tab === 'invitation' ? (
          <form class="champs-etape" onSubmit={validateCode} noValidate>
            <p class="texte-rejoindre">
              Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire de
              l'appareil maître.
            </p>
            <label class="champ">
              <span class="libelle">Code d'invitation à 6 chiffres *</span>
              <input type="text" inputMode="numeric" autoComplete="one-time-code" placeholder="000000"
                class="code-rejoindre" value={code}
                onInput={(event) => {
                  const input = event.currentTarget;
                  input.value = keepPinDigits(input.value);
                  setCode(input.value);
                }} />
            </label>
            <button type="submit" class="bouton primaire large" disabled={busy}>
              {busy ? 'Vérification en cours...' : "Valider le code d'invitation"}
            </button>
          </form>
        ) : (
          <form class="champs-etape" onSubmit={signIn} noValidate>
            {name && <p class="texte-rejoindre">Collaborateur : <strong>{name}</strong></p>}
            <label class="champ">
              <span class="libelle">Identifiant collaborateur *</span>
              <input type="text" autoComplete="username" autoCapitalize="none" spellcheck={false}
                value={form.identifiant} readOnly={invited}
                onInput={(event) => {
                  edit({ identifiant: event.currentTarget.value });
                  setFacts(null);
                }} />
            </label>
            {hasPassword && (
              <label class="champ">
                <span class="libelle">
                  {firstAccess ? 'Mot de passe initial (remis par le Propriétaire) *' : 'Mot de passe personnel *'}
                </span>
                <input type="password" autoComplete="current-password" value={form.password}
                  onInput={(event) => edit({ password: event.currentTarget.value })} />
              </label>
            )}
            <div class="champ">
              <label class="libelle" for="pin-rejoindre">
                {firstAccess ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *'}
              </label>
              <PinField id="pin-rejoindre" value={form.pin} onInput={(pin) => edit({ pin })} />
            </div>
            {firstAccess && (
              <fieldset class="bloc-premier-acces">
                <legend>Premier accès — Personnalisation obligatoire</legend>
                <label class="champ">
                  <span class="libelle">Nouveau mot de passe personnel (6+ car.) *</span>
                  <input type="password" autoComplete="new-password" value={form.newPassword}
                    onInput={(event) => edit({ newPassword: event.currentTarget.value })} />
                </label>
                <label class="champ">
                  <span class="libelle">Confirmer le nouveau mot de passe *</span>
                  <input type="password" autoComplete="new-password" value={form.newPasswordConfirmation}
                    onInput={(event) => edit({ newPasswordConfirmation: event.currentTarget.value })} />
                </label>
                <div class="champ">
                  <label class="libelle" for="nouveau-pin-rejoindre">Nouveau PIN (6 chiffres) *</label>
                  <PinField id="nouveau-pin-rejoindre" value={form.newPin} dots={false}
                    onInput={(newPin) => edit({ newPin })} />
                </div>
                <div class="champ">
                  <label class="libelle" for="confirmation-pin-rejoindre">Confirmer le nouveau PIN *</label>
                  <PinField id="confirmation-pin-rejoindre" value={form.newPinConfirmation} dots={false}
                    onInput={(newPinConfirmation) => edit({ newPinConfirmation })} />
                </div>
              </fieldset>
            )}
            <button type="submit" class="bouton primaire large" disabled={busy}>
              <Icon name="cadenas" />
              <span>
                {busy ? 'Authentification sécurisée...'
                  : firstAccess ? "Enregistrer mes accès et ouvrir l'application" : "Se connecter à l'équipe"}
              </span>
            </button>
          </form>
        )}
      </div>
    </main>
  );
}
