// The responsive rules: phone layout, width classes, which pieces of the frame show
// at a given size, and when the on-screen keyboard counts as open.
import type { Screen } from './screen_registry';
import { SCREEN_REGISTRY } from './screen_registry';
import type { ModuleView } from './navigation';

export interface Viewport {
  width: number;
  height: number;
  coarsePointer: boolean;
}

export type WidthClass = 'telephone' | 'tablette' | 'bureau';

export interface Layout {
  width: number;
  // Phone layout: at most 639 px wide, or the short touch case.
  phone: boolean;
  // A touch window at most 500 px high and 920 px wide (smaller bars).
  shortTouch: boolean;
  // Below 640 px, 640 to 1023 px, 1024 px and more.
  widthClass: WidthClass;
}

export function classifyLayout(viewport: Viewport): Layout {
  const shortTouch = viewport.coarsePointer && viewport.height <= 500 && viewport.width <= 920;
  const widthClass: WidthClass = viewport.width < 640 ? 'telephone' : viewport.width < 1024 ? 'tablette' : 'bureau';
  return { width: viewport.width, phone: viewport.width <= 639 || shortTouch, shortTouch, widthClass };
}

// What the full shell shows around the current screen.
export interface Chrome {
  sideBar: 'aucune' | 'etroite' | 'large';
  headerBackButton: boolean;
  menuButton: boolean;
  // The word "Modules" beside the menu icon (never in the phone layout, which holds
  // every window of 380 px or less).
  menuWord: boolean;
  collapseButton: boolean;
  brandBadge: boolean;
  themeButton: boolean;
  settingsButton: boolean;
  contextBar: boolean;
  bottomBar: boolean;
}

export interface ChromeInput {
  layout: Layout;
  screen: Screen;
  moduleView: ModuleView;
  keyboardOpen: boolean;
  // Settings exist in this build, on the host device, for an account allowed to manage them.
  settingsOffered: boolean;
}

export function chromeFor(input: ChromeInput): Chrome {
  const { layout, screen } = input;
  const row = SCREEN_REGISTRY[screen];
  const wide = !layout.phone && layout.widthClass === 'bureau';
  const medium = !layout.phone && layout.widthClass === 'tablette';
  const bottomBarHidden = !row.bottomBar || (screen === 'module' && input.moduleView !== 'liste') || input.keyboardOpen;
  return {
    sideBar: wide ? 'large' : medium ? 'etroite' : 'aucune',
    headerBackButton: medium && screen !== 'accueil',
    menuButton: layout.width < 1024,
    menuWord: !layout.phone,
    collapseButton: wide,
    brandBadge: wide,
    themeButton: !layout.phone,
    settingsButton: !layout.phone && input.settingsOffered,
    contextBar: layout.phone && row.contextBar,
    bottomBar: layout.phone && !bottomBarHidden,
  };
}

// Classes of the frame for the size rules of small screens.
export function sizeClasses(layout: Layout): string[] {
  const classes = [`largeur-${layout.widthClass}`];
  if (layout.phone) classes.push('disposition-telephone');
  if (layout.shortTouch) classes.push('tactile-court');
  if (layout.width <= 380) classes.push('largeur-380');
  if (layout.width <= 359) classes.push('largeur-359');
  return classes;
}

// Kinds of focused element for the keyboard rule.
export type FocusKind = 'saisie' | 'autre' | 'aucun';

// Text inputs, text boxes and drop-downs bring up the on-screen keyboard; check boxes,
// radio buttons, sliders, file choosers and buttons do not.
export function focusKindOf(element: { tagName: string; type?: string } | null): FocusKind {
  if (!element) return 'aucun';
  const tag = element.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT') return 'saisie';
  if (tag !== 'INPUT') return 'autre';
  const type = (element.type ?? 'text').toLowerCase();
  const noKeyboard = ['checkbox', 'radio', 'range', 'file', 'button', 'submit', 'reset', 'image', 'color', 'hidden'];
  return noKeyboard.includes(type) ? 'autre' : 'saisie';
}

// In windows narrower than 640 px the keyboard counts as open while the visible
// viewport is under 78 % of the window height or while an input takes the focus.
export function keyboardOpen(windowWidth: number, windowHeight: number, visibleHeight: number, focus: FocusKind): boolean {
  if (windowWidth >= 640) return false;
  return visibleHeight < 0.78 * windowHeight || focus === 'saisie';
}
