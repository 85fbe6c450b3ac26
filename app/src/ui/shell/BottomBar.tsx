// The phone layout's bottom bar: the first three registers and "Plus".
import { Icon } from '../components/Icon';
import { isActive } from './shell_actions';
import type { FrameFacts, ShellActions } from './shell_actions';

interface Props {
  facts: FrameFacts;
  actions: ShellActions;
  moreOpen: boolean;
}

export function BottomBar({ facts, actions, moreOpen }: Props) {
  return (
    <nav class="barre-basse" aria-label="Modules">
      {facts.modules.slice(0, 3).map((module) => {
        const active = isActive(facts, 'module', module.id);
        return (
          <button key={module.id} type="button" class={active ? 'active' : ''} aria-current={active ? 'page' : undefined}
            onClick={() => actions.openModule(module.id)}>
            <span class="pilule"><Icon name={module.icone} /></span>
            <span>{module.nomCourt}</span>
          </button>
        );
      })}
      <button type="button" class={moreOpen ? 'active' : ''} aria-expanded={moreOpen} onClick={actions.toggleMoreDrawer}>
        <span class="pilule"><Icon name="bouton-plus" /></span>
        <span>Plus</span>
      </button>
    </nav>
  );
}
