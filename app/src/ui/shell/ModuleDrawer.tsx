// The module drawer under the header's left side: navigation, the registers, the
// tools this account may open, and the theme and lock of the session. Escape closes it.
import { useRef } from 'preact/hooks';
import { useFocusLayer } from '../components/focus_layer';
import { MenuItem } from './MenuItem';
import { SessionEntries } from './SessionEntries';
import { isActive, toolEntries } from './shell_actions';
import type { FrameFacts, ShellActions } from './shell_actions';

export function ModuleDrawer({ facts, actions }: { facts: FrameFacts; actions: ShellActions }) {
  const panel = useRef<HTMLElement>(null);
  useFocusLayer(panel, { onEscape: actions.toggleModuleDrawer, trap: false });
  const tools = toolEntries([
    ['parametres', 'Paramètres'], ['equipe', 'Équipe & Wi-Fi'], ['journal', 'Journal SHA-256'],
    ['formation', 'Formation'], ['aide', 'Aide interactive'], ['apropos', 'À propos'],
  ], facts.access);
  return (
    <nav ref={panel} class="tiroir tiroir-modules" aria-label="Menu principal">
      <p class="titre-section">Navigation</p>
      <MenuItem icon="accueil" label="Tableau de bord" active={isActive(facts, 'accueil')}
        onClick={() => actions.openScreen('accueil', true)} />
      <p class="titre-section">Modules métier</p>
      {facts.modules.map((module) => (
        <MenuItem key={module.id} icon={module.icone} label={module.nom}
          active={isActive(facts, 'module', module.id)} onClick={() => actions.openModule(module.id)} />
      ))}
      <p class="titre-section">Administration &amp; Outils</p>
      {tools.map((tool) => (
        <MenuItem key={tool.screen} icon={tool.icon} label={tool.label} active={isActive(facts, tool.screen)}
          onClick={() => actions.openScreen(tool.screen)} />
      ))}
      <p class="titre-section">Session &amp; Affichage</p>
      <SessionEntries facts={facts} actions={actions} lockLabel="Verrouiller la session"
        closeDrawer={actions.toggleModuleDrawer} />
    </nav>
  );
}
