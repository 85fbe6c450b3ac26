// The full shell's sticky header: back, menu and collapse buttons, logos and title
// on the left; theme, settings and lock buttons on the right.
import { ApplicationLogo } from '../components/ApplicationLogo';
import { BrandBadge } from '../components/BrandBadge';
import { Icon } from '../components/Icon';
import { HeaderTitle } from './HeaderTitle';
import type { Chrome, Layout } from './responsive';
import type { FrameFacts, ShellActions } from './shell_actions';

interface Props {
  facts: FrameFacts;
  actions: ShellActions;
  chrome: Chrome;
  layout: Layout;
  moduleDrawerOpen: boolean;
  sideBarCollapsed: boolean;
}

export function AppHeader({ facts, actions, chrome, layout, moduleDrawerOpen, sideBarCollapsed }: Props) {
  const collaborator = facts.access.collaborator;
  const lockLabel = collaborator ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session';
  const lockTip = collaborator ? `Déconnexion (${facts.identifiant})` : `Verrouiller (${facts.identifiant})`;
  return (
    <header class="entete">
      <div class="entete-gauche">
        {chrome.headerBackButton && (
          <button type="button" class="bouton-entete" aria-label="Retour" title="Retour" onClick={actions.back}>
            <Icon name="chevron-gauche" />
          </button>
        )}
        {chrome.menuButton && (
          <button
            type="button"
            class="bouton-entete bouton-menu"
            aria-label="Menu principal"
            aria-expanded={moduleDrawerOpen}
            onClick={actions.toggleModuleDrawer}
          >
            <Icon name="menu" />
            {chrome.menuWord && <span>Modules</span>}
          </button>
        )}
        {chrome.collapseButton && (
          <button type="button" class="bouton-entete bouton-repli" aria-expanded={!sideBarCollapsed}
            onClick={actions.toggleSideBar}>
            <Icon name="menu" />
            <span>{sideBarCollapsed ? 'Afficher menu' : 'Masquer menu'}</span>
          </button>
        )}
        <ApplicationLogo size={layout.width <= 359 ? 26 : layout.phone ? 30 : 36} />
        {chrome.brandBadge && <BrandBadge />}
        <HeaderTitle text={facts.productName} fit={layout.phone} width={layout.width} />
      </div>
      <div class="entete-droite">
        {chrome.themeButton && (
          <button type="button" class="bouton-entete" aria-label="Changer de thème" title="Changer de thème"
            onClick={actions.toggleTheme}>
            <Icon name={facts.theme === 'clair' ? 'mode-sombre' : 'mode-clair'} />
          </button>
        )}
        {chrome.settingsButton && (
          <button type="button" class="bouton-entete" aria-label="Paramètres" title="Paramètres"
            onClick={() => actions.openScreen('parametres')}>
            <Icon name="parametres" />
          </button>
        )}
        <button type="button" class="bouton-entete" aria-label={lockLabel} title={lockTip} onClick={actions.lock}>
          <Icon name="cadenas" />
        </button>
      </div>
    </header>
  );
}
