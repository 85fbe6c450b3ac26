// The phone layout's "Plus" drawer above the bottom bar: the other registers, the
// tools this account may open, and the theme and lock of the session. Escape closes it.
import { useRef } from 'preact/hooks';
import { useFocusLayer } from '../components/focus_layer';
import { MenuItem } from './MenuItem';
import { SessionEntries } from './SessionEntries';
import { isActive, toolEntries } from './shell_actions';
import type { FrameFacts, ShellActions } from './shell_actions';

export function MoreDrawer({ facts, actions }: { facts: FrameFacts; actions: ShellActions }) {
  const panel = useRef<HTMLElement>(null);
  useFocusLayer(panel, { onEscape: actions.toggleMoreDrawer, trap: false });
  const tools = toolEntries([
    ['parametres', 'Paramètres'], ['equipe', 'Équipe & Wi-Fi'], ['journal', 'Audit SHA-256'],
    ['formation', 'Formation'], ['aide', 'Aide'], ['apropos', 'À propos'],
  ], facts.access);
  return (
    <nav ref={panel} class="tiroir tiroir-plus" aria-label="Plus">
      <p class="titre-section">Autres modules</p>
      {facts.modules.slice(3, 5).map((module) => (
        <MenuItem key={module.id} icon={module.icone} label={module.nom}
          active={isActive(facts, 'module', module.id)} onClick={() => actions.openModule(module.id)} />
      ))}
      <p class="titre-section">Administration &amp; Outils</p>
      <MenuItem icon="accueil" label="Tableau de bord" active={isActive(facts, 'accueil')}
        onClick={() => actions.openScreen('accueil', true)} />
      {tools.map((tool) => (
        <MenuItem key={tool.screen} icon={tool.icon} label={tool.label} active={isActive(facts, tool.screen)}
          onClick={() => actions.openScreen(tool.screen)} />
      ))}
      <p class="titre-section">Affichage &amp; Session</p>
      <SessionEntries facts={facts} actions={actions} lockLabel="Verrouiller"
        closeDrawer={actions.toggleMoreDrawer} />
    </nav>
  );
}
