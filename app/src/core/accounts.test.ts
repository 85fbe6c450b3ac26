import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadTestCore } from '../store/store_fixture';
import { permissionsForRole, roleLabel } from './accounts';

await loadTestCore();

test('roles give their permissions and labels; any other role counts as lecteur', () => {
  const rows = ['proprietaire', 'gestionnaire', 'operateur', 'lecteur', 'admin'].map((role) => {
    const p = permissionsForRole(role);
    return [roleLabel(role), p.peutEcrire, p.peutSupprimer, p.peutGererEquipe, p.peutGererParametres, p.peutVoirAudit];
  });
  assert.deepEqual(rows, [
    ['Propriétaire', true, true, true, true, true],
    ['Gestionnaire', true, true, false, false, true],
    ['Opérateur', true, false, false, false, false],
    ['Lecteur', false, false, false, false, false],
    ['Lecteur', false, false, false, false, false],
  ]);
});
