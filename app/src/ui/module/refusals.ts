// What a role may not do on the module screen, and the message each attempt shows.
import type { Permissions } from '../../types/store';

export type GuardedAction = 'creer' | 'modifier' | 'creation-rapide' | 'importer-csv' | 'supprimer';

const REFUSALS: Record<GuardedAction, { needs: 'peutEcrire' | 'peutSupprimer'; message: string }> = {
  creer: { needs: 'peutEcrire', message: "Rôle Lecteur : la création d'enregistrements n'est pas autorisée." },
  modifier: { needs: 'peutEcrire', message: "Rôle Lecteur : la modification n'est pas autorisée." },
  'creation-rapide': { needs: 'peutEcrire', message: 'Rôle Lecteur : création refusée.' },
  'importer-csv': { needs: 'peutEcrire', message: 'Rôle Lecteur : import CSV refusé.' },
  supprimer: { needs: 'peutSupprimer', message: "Votre rôle ne permet pas la suppression d'enregistrements." },
};

// The refusal message of the action for these permissions, or null when it is allowed.
export function refusal(action: GuardedAction, permissions: Permissions): string | null {
  const rule = REFUSALS[action];
  return permissions[rule.needs] ? null : rule.message;
}
