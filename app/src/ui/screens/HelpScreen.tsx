// The offline help: getting started, then one tab per register with its steps.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { requiredFieldSummary } from '../../core/catalogue';
import type { ModuleDefinition } from '../../types/catalogue';
import { Icon } from '../components/Icon';

interface Props {
  productName: string;
  supportTelephone: string;
  modules: ModuleDefinition[];
  // Null while the training screen is not part of the application.
  onOpenTraining: (() => void) | null;
  onOpenModule: (moduleId: string) => void;
}

function Step({ number, children }: { number: number; children: ComponentChildren }) {
  return (
    <li class="etape-aide">
      <span class="numero-etape">{`${number}.`}</span>
      <p>{children}</p>
    </li>
  );
}

function GettingStarted() {
  return (
    <div class="grille-aide">
      <div class="carte carte-aide">
        <span class="numero-etape">1.</span>
        <div>
          <h3>Travail 100 % hors ligne et données locales</h3>
          <p>
            Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet n'est requise
            pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.
          </p>
        </div>
      </div>
      <div class="carte carte-aide">
        <span class="numero-etape">2.</span>
        <div>
          <h3>Sauvegardes chiffrées et sécurité</h3>
          <p>
            Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée AES-256-GCM protégée par
            votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas dans la barre supérieure.
          </p>
        </div>
      </div>
    </div>
  );
}

function ModuleHelp({ module, onOpen }: { module: ModuleDefinition; onOpen: () => void }) {
  const document = module.documents[0]?.nom ?? 'Document A4';
  return (
    <div class="carte carte-aide-module">
      <h3>{`Module : ${module.nom}`}</h3>
      <p class="texte-discret">{`Objet géré : ${module.objetCentral} · Document associé : ${document}.`}</p>
      <ol class="etapes-aide">
        <Step number={1}>
          Touchez le bouton carré <strong>« + »</strong> en haut à droite de la liste pour ouvrir le formulaire de
          création.
        </Step>
        <Step number={2}>
          {'Renseignez les champs obligatoires : '}<strong>{requiredFieldSummary(module.id)}</strong>.
        </Step>
        <Step number={3}>
          Cliquez sur <strong>Ouvrir</strong> sur n'importe quelle ligne pour consulter la fiche complète, modifier,
          partager sur WhatsApp, afficher l'<strong>Aperçu A4</strong>, <strong>Imprimer</strong> ou{' '}
          <strong>Exporter en PDF</strong>.
        </Step>
        <Step number={4}>
          Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le terrain puis reporter
          sans doublon, ou <strong>CSV</strong> pour exporter / importer vos tableaux.
        </Step>
      </ol>
      <button type="button" class="bouton primaire" onClick={onOpen}>
        <Icon name={module.icone} />
        <span>{`Ouvrir ${module.nom}`}</span>
      </button>
    </div>
  );
}

export function HelpScreen({ productName, supportTelephone, modules, onOpenTraining, onOpenModule }: Props) {
  const [tab, setTab] = useState<string>('prise-en-main');
  const chosen = modules.find((module) => module.id === tab);
  return (
    <section class="ecran-aide">
      <div class="carte tete-aide">
        <div>
          <h2 class="titre-ecran">{`Aide interactive hors ligne — ${productName}`}</h2>
          <p class="texte-discret">
            {'Guide pas-à-pas disponible sans Internet · Assistance WhatsApp : '}
            <span class="nowrap">{supportTelephone}</span>
          </p>
        </div>
        {onOpenTraining && (
          <button type="button" class="bouton primaire" onClick={onOpenTraining}>
            <Icon name="formation" />
            <span>Ouvrir la Formation</span>
          </button>
        )}
      </div>
      <div class="onglets" role="tablist">
        <button type="button" role="tab" aria-selected={tab === 'prise-en-main'}
          class={`bouton ${tab === 'prise-en-main' ? 'primaire' : ''}`} onClick={() => setTab('prise-en-main')}>
          Prise en main
        </button>
        {modules.map((module) => (
          <button key={module.id} type="button" role="tab" aria-selected={tab === module.id}
            class={`bouton ${tab === module.id ? 'primaire' : ''}`} onClick={() => setTab(module.id)}>
            <Icon name={module.icone} />
            <span>{module.nomCourt}</span>
          </button>
        ))}
      </div>
      {chosen ? <ModuleHelp module={chosen} onOpen={() => onOpenModule(chosen.id)} /> : <GettingStarted />}
    </section>
  );
}
