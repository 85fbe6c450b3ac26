// The display of forms (field height and label gap, stored for this layout and this
// account as the sliders move), its preview and reset, the encrypted backup's export
// and restore (the shell's passphrase dialog), and the sample records.
import { useEffect, useRef, useState } from 'preact/hooks';
import type { BackupMode } from '../../backup/BackupDialog';
import { preferenceStore } from '../../platform/key_value_store';
import type { LocalStore } from '../../store/database';
import { clearSamples, generateSamples } from '../../store/samples';
import type { Account } from '../../types/store';
import {
  displayStyle, formDisplayDefaults, GAP_RANGE, HEIGHT_RANGE, readFormDisplay, writeFormDisplay,
} from '../form/form_display';
import type { FormDisplay } from '../form/form_display';
import { useOneAtATime } from '../components/one_at_a_time';
import type { Say } from './SettingsScreen';
import { failureText } from './SettingsScreen';

interface Props {
  store: LocalStore;
  account: Account;
  phone: boolean;
  say: Say;
  onDataChanged: () => void;
  // Opens the backup passphrase dialog; its outcome is said on this screen.
  onBackup: (request: BackupMode) => void;
}

export function DisplaySection({ store, account, phone, say, onDataChanged, onBackup }: Props) {
  const [display, setDisplay] = useState<FormDisplay>(() => readFormDisplay(preferenceStore, phone, account.id));
  const [busy, run] = useOneAtATime();
  const restorePicker = useRef<HTMLInputElement>(null);
  // Each layout keeps its own values: read again when the layout flips.
  useEffect(() => setDisplay(readFormDisplay(preferenceStore, phone, account.id)), [phone, account.id]);

  const unit = phone ? 'dp' : 'px';
  // A slider's value is the user's own choice; the reset gives the layout's defaults back.
  const keepDisplay = (values: FormDisplay, personalised: boolean) =>
    setDisplay(writeFormDisplay(preferenceStore, phone, account.id, values, personalised));
  const slide = (member: keyof FormDisplay) => (event: Event) =>
    keepDisplay({ ...display, [member]: Number((event.currentTarget as HTMLInputElement).value) }, true);

  const samples = (work: () => Promise<string>) => run(async () => {
    try {
      say(await work());
      onDataChanged();
    } catch (failure) {
      say(failureText(failure), true);
    }
  });

  // The chosen file is read at once; the dialog then asks for its passphrase.
  const restoreChosen = (event: Event) => {
    const picker = event.currentTarget as HTMLInputElement;
    const file = picker.files?.[0];
    picker.value = '';
    if (!file) return;
    file.text().then((fileText) => onBackup({ mode: 'restore', fileText }), (failure: unknown) =>
      say(failureText(failure), true));
  };

  return (
    <section id="parametres-affichage" class="carte section-parametres">
      <h2 class="titre-section-parametres">Affichage des formulaires, sauvegardes chiffrées et exemples</h2>
      <div class="curseurs">
        <label class="champ curseur">
          <span class="libelle">{`Hauteur (${display.fieldHeight} ${unit})`}</span>
          <input type="range" min={HEIGHT_RANGE.min} max={HEIGHT_RANGE.max} step={1} value={display.fieldHeight}
            onInput={slide('fieldHeight')} />
        </label>
        <label class="champ curseur">
          <span class="libelle">{`Écart libellé (${display.labelGap} ${unit})`}</span>
          <input type="range" min={GAP_RANGE.min} max={GAP_RANGE.max} step={1} value={display.labelGap}
            onInput={slide('labelGap')} />
        </label>
      </div>
      <div class="apercu-affichage" style={displayStyle(display)}>
        <p class="titre-apercu">Aperçu immédiat (mémorisé pour votre compte)</p>
        <label class="champ">
          <span class="libelle">Exemple de libellé</span>
          <input type="text" readOnly
            value={phone ? 'Saisie 40 dp / 2 dp — compacte et confortable'
              : 'Saisie confortable 16 px — hauteur et espacement appliqués'} />
        </label>
      </div>
      <div class="actions-carte">
        <button type="button" class="bouton" onClick={() => keepDisplay(formDisplayDefaults(phone), false)}>
          {phone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut'}
        </button>
        <button type="button" class="bouton" onClick={() => onBackup({ mode: 'export' })}>
          Exporter sauvegarde AES-256-GCM
        </button>
        <button type="button" class="bouton" onClick={() => restorePicker.current?.click()}>Restaurer sauvegarde</button>
        <input ref={restorePicker} type="file" accept="application/json,.json" hidden aria-label="Restaurer sauvegarde"
          onChange={restoreChosen} />
        <button type="button" class="bouton" disabled={busy}
          onClick={() => void samples(async () => `${await generateSamples(store, account.identifiant)} exemples créés.`)}>
          Générer des exemples
        </button>
        <button type="button" class="bouton destructif" disabled={busy}
          onClick={() => void samples(async () =>
            `${await clearSamples(store, account.identifiant)} exemples supprimés (vos fiches réelles sont préservées).`)}>
          Effacer les exemples
        </button>
      </div>
    </section>
  );
}
