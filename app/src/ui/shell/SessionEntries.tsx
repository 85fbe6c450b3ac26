// The last section of both drawers: the theme switch (which also closes the drawer)
// and, in destructive style, the lock.
import { MenuItem } from './MenuItem';
import { themeSwitchLabel } from './shell_actions';
import type { FrameFacts, ShellActions } from './shell_actions';

interface Props {
  facts: FrameFacts;
  actions: ShellActions;
  lockLabel: string;
  closeDrawer: () => void;
}

export function SessionEntries({ facts, actions, lockLabel, closeDrawer }: Props) {
  return (
    <>
      <MenuItem icon={facts.theme === 'clair' ? 'mode-sombre' : 'mode-clair'} label={themeSwitchLabel(facts.theme)}
        onClick={() => {
          actions.toggleTheme();
          closeDrawer();
        }} />
      <MenuItem icon="cadenas" danger label={facts.access.collaborator ? 'Déconnexion Wi-Fi' : lockLabel}
        onClick={actions.lock} />
    </>
  );
}
