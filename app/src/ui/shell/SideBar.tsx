// The side bar of screens at least 640 px wide: 80 px with labels under the icons,
// or 248 px with icons and labels side by side (collapsible) from 1024 px.
import { MenuItem } from './MenuItem';
import { isActive, toolEntries } from './shell_actions';
import type { FrameFacts, ShellActions } from './shell_actions';

export function SideBar({ facts, actions, wide }: { facts: FrameFacts; actions: ShellActions; wide: boolean }) {
  const tools = toolEntries([
    ['equipe', 'Équipe'], ['journal', 'Audit'], ['formation', 'Formation'], ['aide', 'Aide'], ['apropos', 'À propos'],
  ], facts.access);
  return (
    <nav class={`barre-laterale ${wide ? 'large' : 'etroite'}`} aria-label="Navigation">
      <MenuItem icon="accueil" label="Accueil" active={isActive(facts, 'accueil')}
        onClick={() => actions.openScreen('accueil')} />
      <div class="separateur" />
      {facts.modules.map((module) => (
        <MenuItem key={module.id} icon={module.icone} label={wide ? module.nom : module.nomCourt} title={module.nom}
          active={isActive(facts, 'module', module.id)} onClick={() => actions.openModule(module.id)} />
      ))}
      <div class="separateur" />
      {tools.map((tool) => (
        <MenuItem key={tool.screen} icon={tool.icon} label={tool.label} active={isActive(facts, tool.screen)}
          onClick={() => actions.openScreen(tool.screen)} />
      ))}
    </nav>
  );
}
