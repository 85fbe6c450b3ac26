// Where the user is and how they move: Open screen, Open module, the navigation
// guard, the history of earlier locations and the back request. Every function takes
// the navigation state and returns the next one with the work the shell must do.
import type { Permissions } from '../../types/store';
import { AVAILABLE_SCREENS } from './screen_registry';
import type { Screen } from './screen_registry';

export const HISTORY_LIMIT = 40;

// A screen plus the selected module (which only matters for `module`).
export interface Location {
  screen: Screen;
  moduleId: string;
}

// What the module screen is showing: its list, or a record or form.
export type ModuleView = 'liste' | 'fiche';

export type Navigation =
  | { kind: 'ecran'; screen: Screen; reset: boolean }
  | { kind: 'module'; moduleId: string };

export interface NavigationState {
  current: Location;
  history: Location[];
  moduleDrawerOpen: boolean;
  moreDrawerOpen: boolean;
  // A navigation waiting for the user's answer in the navigation guard dialog.
  guarded: Navigation | null;
  moduleUnsaved: boolean;
  moduleView: ModuleView;
  // Grows with every arrival on a screen, so that the screen is drawn afresh.
  visit: number;
}

// Extra work after a move: refresh the record counts, scroll the page to the top.
export interface NavigationWork {
  refreshCounts: boolean;
  scrollTop: boolean;
}

export interface NavigationResult {
  state: NavigationState;
  work: NavigationWork;
}

export interface Access {
  collaborator: boolean;
  permissions: Permissions;
}

const NO_WORK: NavigationWork = { refreshCounts: false, scrollTop: false };

export function initialNavigation(firstModuleId: string): NavigationState {
  return {
    current: { screen: 'accueil', moduleId: firstModuleId },
    history: [],
    moduleDrawerOpen: false,
    moreDrawerOpen: false,
    guarded: null,
    moduleUnsaved: false,
    moduleView: 'liste',
    visit: 0,
  };
}

export function sameLocation(a: Location, b: Location): boolean {
  return a.screen === b.screen && (a.screen !== 'module' || a.moduleId === b.moduleId);
}

// The history after leaving `current` for `target`: unchanged when both are the same
// location, else `current` appended and only the last 40 entries kept.
export function pushHistory(history: readonly Location[], current: Location, target: Location): Location[] {
  if (sameLocation(current, target)) return [...history];
  return [...history, current].slice(-HISTORY_LIMIT);
}

// Settings, team and journal need their permission and never exist on a collaborator
// device; a screen not built into this application is never reached.
export function screenAllowed(screen: Screen, access: Access): boolean {
  if (!AVAILABLE_SCREENS.has(screen)) return false;
  const gate: Partial<Record<Screen, keyof Permissions>> = {
    parametres: 'peutGererParametres',
    equipe: 'peutGererEquipe',
    journal: 'peutVoirAudit',
  };
  const permission = gate[screen];
  if (!permission) return true;
  return !access.collaborator && access.permissions[permission];
}

function closeDrawers(state: NavigationState): NavigationState {
  return { ...state, moduleDrawerOpen: false, moreDrawerOpen: false };
}

// Arrives at `target` with `history`: the unsaved flag cleared, the module screen on
// its list, both drawers closed, the page scrolled up; arriving home refreshes counts.
function arrive(state: NavigationState, target: Location, history: Location[]): NavigationResult {
  return {
    state: {
      ...closeDrawers(state),
      current: target,
      history,
      guarded: null,
      moduleUnsaved: false,
      moduleView: 'liste',
      visit: state.visit + 1,
    },
    work: { refreshCounts: target.screen === 'accueil', scrollTop: true },
  };
}

function perform(state: NavigationState, navigation: Navigation): NavigationResult {
  if (navigation.kind === 'module') {
    const target: Location = { screen: 'module', moduleId: navigation.moduleId };
    return arrive(state, target, pushHistory(state.history, state.current, target));
  }
  const target: Location = { screen: navigation.screen, moduleId: state.current.moduleId };
  const emptied = navigation.reset || navigation.screen === 'accueil';
  return arrive(state, target, emptied ? [] : pushHistory(state.history, state.current, target));
}

// Open screen and Open module. A gated screen without its permission changes nothing.
// With an unsaved form on the module screen the drawers close and the navigation
// waits for the guard dialog; otherwise it happens at once.
export function requestNavigation(state: NavigationState, navigation: Navigation, access: Access): NavigationResult {
  if (navigation.kind === 'ecran' && !screenAllowed(navigation.screen, access)) return { state, work: NO_WORK };
  if (state.current.screen === 'module' && state.moduleUnsaved) {
    return { state: { ...closeDrawers(state), guarded: navigation }, work: NO_WORK };
  }
  return perform(state, navigation);
}

// "Quitter sans enregistrer": the unsaved flag is dropped and the waiting navigation runs.
export function leaveWithoutSaving(state: NavigationState): NavigationResult {
  if (!state.guarded) return { state, work: NO_WORK };
  return perform({ ...state, moduleUnsaved: false }, state.guarded);
}

// "Continuer la saisie": the waiting navigation is forgotten.
export function keepEditing(state: NavigationState): NavigationState {
  return { ...state, guarded: null };
}

export type BackStep =
  | 'fermer-calendrier'
  | 'annuler-navigation'
  | 'fermer-phrase-secrete'
  | 'vider-conflits'
  | 'fermer-tiroirs'
  | 'ecran-module'
  | 'retour'
  | 'rien';

// What the shell knows beyond its navigation state when a back request comes.
export interface BackContext {
  calendarOpen: boolean;
  passphraseDialogOpen: boolean;
  conflictCount: number;
  // Offers the request to the module screen; true when it used it.
  offerToModuleScreen: () => boolean;
}

export interface BackResult extends NavigationResult {
  step: BackStep;
}

// The back request: the first applicable step only. The caller closes the calendar,
// the pass-phrase dialog or empties the conflict queue for those steps. Going back
// to an earlier location does not pass through the navigation guard.
export function backRequest(state: NavigationState, context: BackContext): BackResult {
  const only = (step: BackStep, next: NavigationState = state): BackResult => ({ step, state: next, work: NO_WORK });
  if (context.calendarOpen) return only('fermer-calendrier');
  if (state.guarded) return only('annuler-navigation', keepEditing(state));
  if (context.passphraseDialogOpen) return only('fermer-phrase-secrete');
  if (context.conflictCount > 0) return only('vider-conflits');
  if (state.moduleDrawerOpen || state.moreDrawerOpen) return only('fermer-tiroirs', closeDrawers(state));
  if (context.offerToModuleScreen()) return only('ecran-module');
  const previous = state.history[state.history.length - 1];
  if (previous) return { step: 'retour', ...arrive(state, previous, state.history.slice(0, -1)) };
  if (state.current.screen === 'accueil') return only('rien');
  return { step: 'retour', ...arrive(state, { ...state.current, screen: 'accueil' }, []) };
}

export function toggleModuleDrawer(state: NavigationState): NavigationState {
  return { ...state, moduleDrawerOpen: !state.moduleDrawerOpen, moreDrawerOpen: false };
}

export function toggleMoreDrawer(state: NavigationState): NavigationState {
  return { ...state, moreDrawerOpen: !state.moreDrawerOpen, moduleDrawerOpen: false };
}

export { closeDrawers };
