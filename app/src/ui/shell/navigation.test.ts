import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  backRequest, HISTORY_LIMIT, initialNavigation, keepEditing, leaveWithoutSaving, pushHistory, requestNavigation,
  toggleModuleDrawer,
} from './navigation';
import type { Access, BackContext, Location, Navigation, NavigationState } from './navigation';

const owner: Access = {
  collaborator: false,
  permissions: { peutEcrire: true, peutSupprimer: true, peutGererEquipe: true, peutGererParametres: true, peutVoirAudit: true },
};
const operator: Access = { ...owner, permissions: { ...owner.permissions, peutVoirAudit: false, peutGererEquipe: false } };
const quiet: BackContext = { calendarOpen: false, passphraseDialogOpen: false, conflictCount: 0, offerToModuleScreen: () => false };

const screen = (name: 'accueil' | 'aide' | 'apropos' | 'journal', reset = false): Navigation =>
  ({ kind: 'ecran', screen: name, reset });
const module = (moduleId: string): Navigation => ({ kind: 'module', moduleId });

function go(steps: Navigation[], access: Access = owner, from = initialNavigation('module1')): NavigationState {
  return steps.reduce((state, step) => requestNavigation(state, step, access).state, from);
}

const where = (state: NavigationState) =>
  state.current.screen === 'module' ? `module:${state.current.moduleId}` : state.current.screen;

test('the history keeps earlier locations, never the same one twice in a row, at most 40', () => {
  const home: Location = { screen: 'accueil', moduleId: 'module1' };
  const site: Location = { screen: 'module', moduleId: 'module1' };
  assert.deepEqual(pushHistory([], site, { screen: 'module', moduleId: 'module1' }), []);
  assert.deepEqual(pushHistory([], site, { screen: 'module', moduleId: 'module2' }), [site]);
  // Outside `module` the selected module does not make two locations different.
  assert.deepEqual(pushHistory([], home, { screen: 'accueil', moduleId: 'module3' }), []);
  const full = Array.from({ length: HISTORY_LIMIT }, (_, i): Location => ({ screen: 'module', moduleId: `m${i}` }));
  const pushed = pushHistory(full, home, site);
  assert.equal(pushed.length, HISTORY_LIMIT);
  assert.deepEqual(pushed[0], full[1]);
  assert.deepEqual(pushed.at(-1), home);
});

test('Open screen and Open module move, empty the history for home, and gate the journal', () => {
  const cases: { nom: string; steps: Navigation[]; access?: Access; at: string; history: string[] }[] = [
    { nom: 'help from home', steps: [screen('aide')], at: 'aide', history: ['accueil'] },
    { nom: 'home empties', steps: [module('module2'), screen('aide'), screen('accueil')], at: 'accueil', history: [] },
    { nom: 'reset empties', steps: [module('module2'), screen('aide', true)], at: 'aide', history: [] },
    { nom: 'same module twice', steps: [module('module2'), module('module2')], at: 'module:module2', history: ['accueil'] },
    { nom: 'journal allowed', steps: [screen('journal')], at: 'journal', history: ['accueil'] },
    { nom: 'journal refused', steps: [screen('aide'), screen('journal')], access: operator, at: 'aide', history: ['accueil'] },
    { nom: 'no journal on a collaborator device', steps: [screen('journal')], access: { ...owner, collaborator: true },
      at: 'accueil', history: [] },
  ];
  for (const c of cases) {
    const state = go(c.steps, c.access);
    assert.equal(where(state), c.at, c.nom);
    assert.deepEqual(state.history.map((l) => (l.screen === 'module' ? `module:${l.moduleId}` : l.screen)), c.history, c.nom);
  }
  const drawer = toggleModuleDrawer(initialNavigation('module1'));
  const home = requestNavigation(drawer, screen('accueil'), owner);
  assert.equal(home.state.moduleDrawerOpen, false);
  assert.deepEqual(home.work, { refreshCounts: true, scrollTop: true });
  assert.equal(requestNavigation(drawer, screen('aide'), owner).work.refreshCounts, false);
});

test('an unsaved form makes every navigation wait for the guard dialog', () => {
  const editing: NavigationState = { ...go([module('module1')]), moduleUnsaved: true, moduleView: 'fiche', moreDrawerOpen: true };
  const asked = requestNavigation(editing, module('module3'), owner).state;
  assert.equal(where(asked), 'module:module1');
  assert.deepEqual(asked.guarded, module('module3'));
  assert.equal(asked.moreDrawerOpen, false);
  // "Continuer la saisie" keeps the form as it is.
  const kept = keepEditing(asked);
  assert.equal(kept.guarded, null);
  assert.equal(kept.moduleUnsaved, true);
  assert.equal(kept.moduleView, 'fiche');
  // "Quitter sans enregistrer" goes, with the flag cleared and the list view.
  const left = leaveWithoutSaving(asked).state;
  assert.equal(where(left), 'module:module3');
  assert.equal(left.moduleUnsaved, false);
  assert.equal(left.moduleView, 'liste');
  assert.equal(left.guarded, null);
  // A refused screen is refused before the guard is asked.
  assert.equal(requestNavigation(editing, screen('journal'), operator).state.guarded, null);
});

test('the back request takes the first applicable step only', () => {
  const base: NavigationState = {
    ...go([screen('aide')]), guarded: screen('apropos'), moduleDrawerOpen: true,
  };
  // Each row switches off the condition of the row above it.
  const rows: { context: Partial<BackContext>; state?: Partial<NavigationState>; step: string }[] = [
    { context: { calendarOpen: true, passphraseDialogOpen: true, conflictCount: 2 }, step: 'fermer-calendrier' },
    { context: { passphraseDialogOpen: true, conflictCount: 2 }, step: 'annuler-navigation' },
    { context: { passphraseDialogOpen: true, conflictCount: 2 }, state: { guarded: null }, step: 'fermer-phrase-secrete' },
    { context: { conflictCount: 2 }, state: { guarded: null }, step: 'vider-conflits' },
    { context: {}, state: { guarded: null }, step: 'fermer-tiroirs' },
    { context: { offerToModuleScreen: () => true }, state: { guarded: null, moduleDrawerOpen: false }, step: 'ecran-module' },
    { context: {}, state: { guarded: null, moduleDrawerOpen: false }, step: 'retour' },
  ];
  for (const row of rows) {
    let offered = false;
    const offer = row.context.offerToModuleScreen ?? (() => false);
    const context: BackContext = { ...quiet, ...row.context, offerToModuleScreen: () => ((offered = true), offer()) };
    const result = backRequest({ ...base, ...row.state }, context);
    assert.equal(result.step, row.step);
    assert.equal(offered, row.step === 'ecran-module' || row.step === 'retour', `offered at ${row.step}`);
  }
  const cancelled = backRequest(base, quiet).state;
  assert.equal(cancelled.guarded, null);
  assert.equal(where(cancelled), 'aide');
  assert.equal(backRequest({ ...base, guarded: null }, quiet).state.moduleDrawerOpen, false);
});

test('going back returns through the history, then home, then nowhere', () => {
  const back = (state: NavigationState) => backRequest(state, quiet);
  // module → home → help: back lands home (history emptied there), then nothing.
  let state = go([module('module2'), screen('accueil'), screen('aide')]);
  let result = back(state);
  assert.equal(where(result.state), 'accueil');
  assert.equal(result.work.refreshCounts, true);
  result = back(result.state);
  assert.equal(result.step, 'rien');
  // An empty history from another screen goes home.
  state = go([screen('aide', true)]);
  assert.equal(where(back(state).state), 'accueil');
  // A module entry selects its module again; going back skips the guard.
  state = { ...go([module('module2'), module('module4')]), moduleUnsaved: true };
  result = back(state);
  assert.equal(result.step, 'retour');
  assert.equal(where(result.state), 'module:module2');
  assert.equal(result.state.guarded, null);
  assert.equal(result.state.moduleUnsaved, false);
});

test('after many moves only the last 40 locations can be returned to', () => {
  const steps = Array.from({ length: 45 }, (_, i) => module(`module${(i % 5) + 1}`));
  let state = go(steps);
  const visited: string[] = [];
  for (let i = 0; i < HISTORY_LIMIT; i++) {
    state = backRequest(state, quiet).state;
    visited.push(where(state));
  }
  // The 45 moves visited home then modules 1..5 cyclically; the last 40 earlier
  // locations are the modules of moves 5 to 44, newest first.
  const expected = Array.from({ length: 40 }, (_, i) => `module:module${((43 - i) % 5) + 1}`);
  assert.deepEqual(visited, expected);
  assert.equal(where(backRequest(state, quiet).state), 'accueil');
});
