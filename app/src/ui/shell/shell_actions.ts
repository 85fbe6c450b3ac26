// What the frame's buttons and menus can ask of the shell, and the tool entries each
// menu offers to the signed-in account.
import type { ModuleDefinition } from '../../types/catalogue';
import type { Access } from './navigation';
import { screenAllowed } from './navigation';
import type { Screen } from './screen_registry';
import type { Theme } from './theme';

export interface ShellActions {
  openScreen(screen: Screen, reset?: boolean): void;
  openModule(moduleId: string): void;
  back(): void;
  toggleModuleDrawer(): void;
  toggleMoreDrawer(): void;
  toggleSideBar(): void;
  toggleTheme(): void;
  lock(): void;
}

// What the frame shows about the session and where the user is.
export interface FrameFacts {
  productName: string;
  modules: ModuleDefinition[];
  access: Access;
  identifiant: string;
  theme: Theme;
  screen: Screen;
  selectedModuleId: string;
}

export interface ToolEntry {
  screen: Screen;
  label: string;
  icon: string;
}

const TOOL_ICONS: Partial<Record<Screen, string>> = {
  parametres: 'parametres', equipe: 'equipe', journal: 'journal', formation: 'formation', aide: 'aide', apropos: 'info',
};

// The entries of `labels`, in their order, that lead to a screen this account may open.
export function toolEntries(labels: [Screen, string][], access: Access): ToolEntry[] {
  return labels
    .filter(([screen]) => screenAllowed(screen, access))
    .map(([screen, label]) => ({ screen, label, icon: TOOL_ICONS[screen] ?? 'info' }));
}

export function isActive(facts: FrameFacts, screen: Screen, moduleId?: string): boolean {
  if (facts.screen !== screen) return false;
  return screen !== 'module' || facts.selectedModuleId === moduleId;
}

export function themeSwitchLabel(theme: Theme): string {
  return theme === 'clair' ? 'Mode sombre' : 'Mode clair';
}
