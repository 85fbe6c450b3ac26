// The home screen: the organisation, who is signed in, the sample button of an empty
// installation, the reminder of a backup due, the record totals and the five registers
// with their counts.
import { useState } from 'preact/hooks';
import type { LocalStore } from '../../store/database';
import type { ModuleDefinition } from '../../types/catalogue';
import { Icon } from '../components/Icon';
import { countryByCode } from '../organisation/countries';
import type { Structure } from '../organisation/organisation_identity';
import type { Counts } from '../../store/record_port';
import { totalCount } from '../../store/record_port';
import type { Say } from '../components/MessageStrip';
import { BackupReminder } from './BackupReminder';

interface Props {
  identity: Structure;
  accountName: string;
  roleName: string;
  modules: ModuleDefinition[];
  counts: Counts;
  phone: boolean;
  // Host device and a role that may write.
  samplesOffered: boolean;
  // On a collaborator device: whether it is connected; null on the host device.
  collaboratorConnected: boolean | null;
  // The device's database and the backup export, for a role that makes backups on the
  // host device; null otherwise (no reminder then).
  backup: { store: LocalStore; onBackup: (say: Say) => void } | null;
  onLoadSamples: () => Promise<void>;
  onOpenHelp: () => void;
  onOpenModule: (moduleId: string) => void;
}

export function Dashboard(props: Props) {
  const { identity, modules, counts, phone } = props;
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState('');
  const total = totalCount(counts);
  const country = countryByCode(String(identity.paysCode)).nom;
  const currency = String(identity.devise);

  const loadSamples = async () => {
    setLoading(true);
    setError('');
    try {
      await props.onLoadSamples();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setLoading(false);
    }
  };

  return (
    <section class="tableau-de-bord">
      <div class="tete-ecran">
        <div class="titres">
          <h2 class="titre-ecran">{`Tableau de bord — ${String(identity.nomOrganisme)}`}</h2>
          {phone ? (
            <div class="puces">
              <span class="puce">{`${country} · ${currency}`}</span>
              <span class="puce">{`${props.accountName} (${props.roleName})`}</span>
            </div>
          ) : (
            <p class="ligne-contexte">
              {`${country} · ${currency} · Session : `}<strong>{props.accountName}</strong>{` (${props.roleName})`}
            </p>
          )}
        </div>
        <div class="actions-ecran">
          {total === 0 && props.samplesOffered && (
            <button type="button" class="bouton primaire" disabled={loading} onClick={loadSamples}>
              Charger des exemples (5 modules)
            </button>
          )}
          <button type="button" class="bouton" onClick={props.onOpenHelp}>
            <Icon name="aide" />
            <span>Guide interactif</span>
          </button>
        </div>
      </div>
      {error && <p class="message-erreur" role="alert">{error}</p>}
      {props.backup && <BackupReminder store={props.backup.store} records={total} onBackup={props.backup.onBackup} />}
      <div class="grille-accueil">
        <div class="carte indicateur">
          <span class="libelle-indicateur">Total enregistrements</span>
          <strong class="valeur-indicateur">{total}</strong>
        </div>
        <div class="carte indicateur">
          <span class="libelle-indicateur">Modules intégrés</span>
          <strong class="valeur-indicateur">{modules.length}</strong>
        </div>
        {props.collaboratorConnected !== null && (
          <div class="carte indicateur">
            <span class="libelle-indicateur">Mode collaborateur</span>
            <strong class="valeur-indicateur petite">
              {props.collaboratorConnected ? 'Wi-Fi synchronisé' : 'Hors ligne'}
            </strong>
          </div>
        )}
        <h3 class="titre-grille">Accès rapide aux cinq modules</h3>
        {modules.map((module) => (
          <button key={module.id} type="button" class="bouton-module" title={module.nom}
            onClick={() => props.onOpenModule(module.id)}>
            <span class="pastille-module"><Icon name={module.icone} /></span>
            <span class="nom-module">{phone ? module.nomCourt : module.nom}</span>
            <span class="badge-compte">{counts[module.id] ?? 0}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
