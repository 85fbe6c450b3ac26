// The creation card: a collaborator's account and its first 15-minute invitation.
// After a creation the name, identifiant, password and PIN are cleared; the role, the
// number and the Wi-Fi name stay for the next one.
import { useState } from 'preact/hooks';
import type { CollaboratorRole, NewCollaborator } from '../../collab/collaborators';
import { PinField } from '../components/PinField';
import { useOneAtATime } from '../components/one_at_a_time';

export const ROLE_CHOICES: [CollaboratorRole, string][] = [
  ['gestionnaire', 'Gestionnaire (écriture + suppression + audit)'],
  ['operateur', 'Opérateur (saisie, sans suppression)'],
  ['lecteur', 'Lecteur (consultation seule)'],
];

interface Props {
  telephonePrefix: string;
  wifiName: string;
  onWifiName: (name: string) => void;
  // Creates the account and its invitation; true when it was created.
  onCreate: (input: NewCollaborator) => Promise<boolean>;
}

export function CollaboratorForm({ telephonePrefix, wifiName, onWifiName, onCreate }: Props) {
  const [name, setName] = useState('');
  const [identifiant, setIdentifiant] = useState('');
  const [password, setPassword] = useState('');
  const [pin, setPin] = useState('');
  const [role, setRole] = useState<CollaboratorRole>('operateur');
  const [telephone, setTelephone] = useState(telephonePrefix);
  const [creating, run] = useOneAtATime();

  const submit = (event: Event) => {
    event.preventDefault();
    void run(async () => {
      const input = {
        nom_complet: name, identifiant, mot_de_passe: password, pin, telephone_whatsapp: telephone, role,
      };
      if (!(await onCreate(input))) return;
      setName('');
      setIdentifiant('');
      setPassword('');
      setPin('');
    });
  };
  const typed = (set: (value: string) => void) => (event: Event) => set((event.currentTarget as HTMLInputElement).value);

  return (
    <form class="carte section-equipe" onSubmit={submit} noValidate aria-labelledby="titre-creation">
      <h2 id="titre-creation" class="titre-section-equipe">Créer un collaborateur &amp; générer son invitation (15 min)</h2>
      <div class="grille-trois">
        <label class="champ">
          <span class="libelle">Nom complet *</span>
          <input type="text" autoComplete="off" value={name} onInput={typed(setName)} />
        </label>
        <label class="champ">
          <span class="libelle">Identifiant *</span>
          <input type="text" autoComplete="off" autoCapitalize="none" spellcheck={false} value={identifiant}
            onInput={typed(setIdentifiant)} />
        </label>
        <label class="champ">
          <span class="libelle">Mot de passe *</span>
          <input type="password" autoComplete="new-password" placeholder="6 caractères min." value={password}
            onInput={typed(setPassword)} />
        </label>
        <div class="champ">
          <label class="libelle" for="collaborateur-pin">PIN (6 chiffres) *</label>
          <PinField id="collaborateur-pin" value={pin} onInput={setPin} />
        </div>
        <label class="champ">
          <span class="libelle">Rôle</span>
          <select value={role} onChange={(event) => setRole(event.currentTarget.value as CollaboratorRole)}>
            {ROLE_CHOICES.map(([value, label]) => <option key={value} value={value}>{label}</option>)}
          </select>
        </label>
        <label class="champ">
          <span class="libelle">N° WhatsApp</span>
          <input type="tel" inputMode="tel" autoComplete="off" value={telephone} onInput={typed(setTelephone)} />
        </label>
        <label class="champ">
          <span class="libelle">Nom Wi-Fi</span>
          <input type="text" autoComplete="off" value={wifiName} onInput={typed(onWifiName)} />
        </label>
      </div>
      <div class="actions-carte">
        <button type="submit" class="bouton primaire" disabled={creating}>
          Créer collaborateur &amp; invitation 15 min
        </button>
      </div>
    </form>
  );
}
