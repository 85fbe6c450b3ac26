// The preview of a certificate or diploma in a dialog, as the PDF will show it, with
// "Fermer" (also Escape) and "Télécharger en PDF officiel".
import type { TrainingTitle } from '../core/training';
import { ApplicationLogo } from '../ui/components/ApplicationLogo';
import { Dialog } from '../ui/components/Dialog';

interface Props {
  title: TrainingTitle;
  busy: boolean;
  onDownload: () => void;
  onClose: () => void;
}

export function TitlePreview({ title, busy, onDownload, onClose }: Props) {
  return (
    <Dialog title={title.titreDialogue} extraClass="dialogue-formation" onEscape={onClose}
      actions={(
        <>
          <button type="button" class="bouton" onClick={onClose}>Fermer</button>
          <button type="button" class="bouton primaire" disabled={busy} onClick={onDownload}>
            Télécharger en PDF officiel
          </button>
        </>
      )}>
      <article class="titre-formation">
        <div class="bandes-titre" aria-hidden="true"><span /><span /></div>
        <header class="entete-titre">
          <div>
            <p class="marque-titre">{title.marque}</p>
            <p class="texte-discret">{title.contact}</p>
          </div>
          <ApplicationLogo size={54} />
          <div class="mentions-titre">
            {title.lignesEntete.map((line) => <p key={line}>{line}</p>)}
          </div>
        </header>
        <hr class="filets-titre" />
        <h3 class="intitule-titre">{title.intitule}</h3>
        <p class="apprenant-titre">{title.apprenant}</p>
        <p class="phrase-titre">{title.phrase}</p>
        <div class="signature-titre">
          <p>{title.faitA}</p>
          <p class="marque-titre">{title.pour}</p>
          <div class="trait-signature" />
          <p><strong>{title.signataireTitre}</strong></p>
          <p class="texte-discret">{title.signataireNom}</p>
        </div>
      </article>
    </Dialog>
  );
}
