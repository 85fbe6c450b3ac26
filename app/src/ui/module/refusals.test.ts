// Each role's refusals on the module screen (the controls are not offered either).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Permissions } from '../../types/store';
import { refusal } from './refusals';
import type { GuardedAction } from './refusals';

const role = (peutEcrire: boolean, peutSupprimer: boolean): Permissions => ({
  peutEcrire, peutSupprimer, peutGererEquipe: false, peutGererParametres: false, peutVoirAudit: false,
});

test('a reader is refused every change, an operator only deletion', () => {
  const actions: GuardedAction[] = ['creer', 'modifier', 'creation-rapide', 'importer-csv', 'supprimer'];
  assert.deepEqual(actions.map((action) => refusal(action, role(false, false))), [
    "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.",
    "Rôle Lecteur : la modification n'est pas autorisée.",
    'Rôle Lecteur : création refusée.',
    'Rôle Lecteur : import CSV refusé.',
    "Votre rôle ne permet pas la suppression d'enregistrements.",
  ]);
  assert.deepEqual(actions.map((action) => refusal(action, role(true, false))),
    [null, null, null, null, "Votre rôle ne permet pas la suppression d'enregistrements."]);
  assert.deepEqual(actions.map((action) => refusal(action, role(true, true))), [null, null, null, null, null]);
});
