// The organisation identity form: typing changes the identity in memory at once; the
// button stores it. Choosing a country rewrites the currency and the header mentions.
import { countryByCode, countryList, countryOptionLabel } from '../organisation/countries';
import type { Structure } from '../organisation/organisation_identity';
import { chooseCountry } from './identity_actions';
import { useOneAtATime } from '../components/one_at_a_time';
import type { SaveWith } from './SettingsScreen';

interface Props {
  identity: Structure;
  onChange: (identity: Structure) => void;
  save: SaveWith;
}

type TextField = 'nomOrganisme' | 'villeSignature' | 'signataireFonction' | 'signataireNom';

// The signature block's fields, one row after the company name and the country.
const SIGNATURE_FIELDS: [TextField, string][] = [
  ['villeSignature', 'Ville signature'], ['signataireFonction', 'Fonction'], ['signataireNom', 'Signataire'],
];

export function IdentitySection({ identity, onChange, save }: Props) {
  const [saving, run] = useOneAtATime();
  const text = (key: TextField | 'mentionsDroite') => String(identity[key] ?? '');
  const type = (key: TextField | 'mentionsDroite') => (event: Event) =>
    onChange({ ...identity, [key]: (event.currentTarget as HTMLInputElement | HTMLTextAreaElement).value });

  const submit = (event: Event) => {
    event.preventDefault();
    void run(() => save((current) => current));
  };

  return (
    <form id="parametres-identite" class="carte section-parametres" onSubmit={submit} noValidate>
      <h2 class="titre-section-parametres">Identité de votre entreprise et documents A4</h2>
      <div class="grille-identite">
        <label class="champ moitie">
          <span class="libelle">Entreprise *</span>
          <input type="text" value={text('nomOrganisme')} onInput={type('nomOrganisme')} />
        </label>
        <label class="champ moitie">
          <span class="libelle">Pays &amp; devise</span>
          <select value={String(identity.paysCode)}
            onChange={(event) => onChange(chooseCountry(identity, countryByCode(event.currentTarget.value)))}>
            {countryList().map((country) => (
              <option key={country.code} value={country.code}>{countryOptionLabel(country)}</option>
            ))}
          </select>
        </label>
        {SIGNATURE_FIELDS.map(([key, label]) => (
          <label key={key} class="champ">
            <span class="libelle">{label}</span>
            <input type="text" value={text(key)} onInput={type(key)} />
          </label>
        ))}
        <label class="champ pleine">
          <span class="libelle">Mentions en-tête A4</span>
          <textarea rows={3} value={text('mentionsDroite')} onInput={type('mentionsDroite')} />
        </label>
      </div>
      <div class="actions-carte">
        <button type="submit" class="bouton primaire" disabled={saving}>Enregistrer l'identité</button>
      </div>
    </form>
  );
}
