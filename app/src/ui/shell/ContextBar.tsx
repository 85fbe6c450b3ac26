// The phone layout's context bar under the header: "Retour", the screen's title and
// "Accueil" (or an empty space of the same width).
import { Icon } from '../components/Icon';
import { SCREEN_REGISTRY } from './screen_registry';
import type { Screen } from './screen_registry';
import type { ShellActions } from './shell_actions';

export function ContextBar({ screen, actions }: { screen: Screen; actions: ShellActions }) {
  const row = SCREEN_REGISTRY[screen];
  return (
    <div class="barre-contexte">
      <button type="button" class="bouton-contexte" onClick={actions.back}>
        <Icon name="chevron-gauche" />
        <span>Retour</span>
      </button>
      <h2 class="titre-contexte">{row.titreDefaut}</h2>
      {row.homeButton ? (
        <button type="button" class="bouton-contexte" onClick={() => actions.openScreen('accueil', true)}>
          <Icon name="accueil" />
          <span>Accueil</span>
        </button>
      ) : (
        <span class="bouton-contexte vide" aria-hidden="true" />
      )}
    </div>
  );
}
