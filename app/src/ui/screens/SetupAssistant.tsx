// The setup assistant of a host device without any account: the owner's sign-in
// name, PIN and country, then optionally the organisation; its answers (never the
// PIN) are kept as a draft until it finishes. A new step gives the focus to its first
// field; on step 2 the platform's back returns to step 1.
import { useEffect, useRef, useState } from 'preact/hooks';
import { preferenceStore } from '../../platform/key_value_store';
import { finishRefusal, readDraft, removeDraft, writeDraft } from '../assistant/assistant_draft';
import type { AssistantDraft } from '../assistant/assistant_draft';
import { focusableIn, focusElement } from '../components/focus_layer';
import { PinField } from '../components/PinField';
import { countryList, countryOptionLabel } from '../organisation/countries';

interface Props {
  productName: string;
  // Creates the owner and signs them in; rejects when it fails.
  onFinish: (draft: AssistantDraft, pin: string) => Promise<void>;
}

type TextAnswer = Exclude<keyof AssistantDraft, 'etape'>;

// The optional step: two rows of the form, each field with its share of the row (%).
const ORGANISATION_ROWS: [TextAnswer, string, number][][] = [
  [['nomOrganisme', 'Nom de votre structure', 65], ['villeSignature', 'Ville de signature', 35]],
  [['signataireNom', 'Nom complet du signataire', 60], ['signataireFonction', 'Fonction du signataire', 40]],
];

export function SetupAssistant({ productName, onFinish }: Props) {
  const [draft, setDraft] = useState<AssistantDraft>(() => readDraft(preferenceStore));
  const [pin, setPin] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const fields = useRef<HTMLDivElement>(null);
  const shownStep = useRef(draft.etape);

  // Written when first shown and after every change of the step or of an answer.
  useEffect(() => writeDraft(preferenceStore, draft), [draft]);

  const answer = (key: TextAnswer) => (event: Event) => {
    const value = (event.currentTarget as HTMLInputElement | HTMLSelectElement).value;
    setDraft((current) => ({ ...current, [key]: value }));
  };
  const step = (etape: number) => () => {
    setError('');
    setDraft((current) => ({ ...current, etape }));
  };

  useEffect(() => {
    if (shownStep.current === draft.etape) return;
    shownStep.current = draft.etape;
    if (fields.current) focusElement(focusableIn(fields.current)[0]);
  }, [draft.etape]);

  // Step 2 stands on its own history entry: going back returns to step 1.
  useEffect(() => {
    if (draft.etape !== 2) return undefined;
    window.history.pushState({ kolvar: 'assistant' }, '');
    const onPop = step(1);
    window.addEventListener('popstate', onPop);
    return () => window.removeEventListener('popstate', onPop);
  }, [draft.etape]);

  const finish = async (event: Event) => {
    event.preventDefault();
    if (busy) return;
    const refusal = finishRefusal(draft, pin);
    if (refusal) {
      setError(refusal);
      return;
    }
    setError('');
    setBusy(true);
    try {
      await onFinish(draft, pin);
      removeDraft(preferenceStore);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
      setBusy(false);
    }
  };

  return (
    <main class="ecran-centre">
      <form class="carte carte-assistant" onSubmit={finish} noValidate>
        <h2 class="titre-carte une-ligne">{productName}</h2>
        <p class="sous-titre une-ligne">Initialisation de cet appareil maître</p>
        {draft.etape === 1 ? (
          <div class="champs-etape" ref={fields}>
            <label class="champ">
              <span class="libelle">Identifiant du Propriétaire *</span>
              <input type="text" autoComplete="username" autoCapitalize="none" spellcheck={false}
                value={draft.identifiant} onInput={answer('identifiant')} />
            </label>
            <div class="champ">
              <label class="libelle" for="pin-assistant">Code PIN personnel (6 chiffres) *</label>
              <PinField id="pin-assistant" value={pin} onInput={setPin} />
            </div>
            <label class="champ">
              <span class="libelle">Pays et devise (CFA / RDC hors ligne) *</span>
              <select value={draft.paysCode} onChange={answer('paysCode')}>
                {countryList().map((country) => (
                  <option key={country.code} value={country.code}>{countryOptionLabel(country)}</option>
                ))}
              </select>
            </label>
          </div>
        ) : (
          <div class="champs-etape" ref={fields}>
            {ORGANISATION_ROWS.map((row, i) => (
              <div key={i} class="ligne-formulaire">
                {row.map(([key, label, part]) => (
                  <label key={key} class="champ" style={`--part:${part}%`}>
                    <span class="libelle">{label}</span>
                    <input type="text" value={draft[key]} onInput={answer(key)} />
                  </label>
                ))}
              </div>
            ))}
          </div>
        )}
        {error && <p class="message-erreur" role="alert">{error}</p>}
        <div class="actions-carte">
          {draft.etape === 2 && (
            <button type="button" class="bouton" onClick={() => window.history.back()}>Précédent</button>
          )}
          {draft.etape === 1 && (
            <button type="button" class="bouton" onClick={step(2)}>Configurer ma structure</button>
          )}
          <button type="submit" class="bouton primaire" disabled={busy}>Créer le compte et démarrer</button>
        </div>
      </form>
    </main>
  );
}
