// The screens of the application: their titles and which bars they show. The title
// is the one shown in the phone layout's context bar.
export type Screen = 'accueil' | 'module' | 'parametres' | 'equipe' | 'journal' | 'formation' | 'aide' | 'apropos';

export interface ScreenRow {
  titreDefaut: string;
  // The phone layout's bottom bar (for `module` only while its list is shown).
  bottomBar: boolean;
  contextBar: boolean;
  // The context bar offers "Accueil"; otherwise an empty space of the same width.
  homeButton: boolean;
}

export const SCREEN_REGISTRY: Record<Screen, ScreenRow> = {
  accueil: { titreDefaut: 'Tableau de bord', bottomBar: true, contextBar: false, homeButton: false },
  module: { titreDefaut: 'Module métier', bottomBar: true, contextBar: false, homeButton: false },
  parametres: { titreDefaut: 'Paramètres', bottomBar: false, contextBar: true, homeButton: true },
  equipe: { titreDefaut: 'Équipe & Wi-Fi local', bottomBar: false, contextBar: true, homeButton: true },
  journal: { titreDefaut: "Journal d'audit SHA-256", bottomBar: false, contextBar: true, homeButton: true },
  formation: { titreDefaut: 'Formation hors ligne', bottomBar: false, contextBar: true, homeButton: true },
  aide: { titreDefaut: 'Aide interactive', bottomBar: false, contextBar: true, homeButton: true },
  apropos: { titreDefaut: 'À propos', bottomBar: false, contextBar: true, homeButton: true },
};

// Screens whose screen component exists in this build. Menu entries and buttons
// leading to any other screen are not offered.
export const AVAILABLE_SCREENS: ReadonlySet<Screen> = new Set<Screen>([
  'accueil', 'module', 'parametres', 'equipe', 'journal', 'formation', 'aide', 'apropos',
]);
