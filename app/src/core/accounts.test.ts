import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadTestCore } from '../store/store_fixture';
import type { Account } from '../types/store';
import { keepPinDigits, permissionsForRole, pinStatusText, roleLabel, signInChoices } from './accounts';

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

test('the PIN input keeps six ASCII digits and says how far the typing is', () => {
  assert.deepEqual(['1a2b3c4d5e6f7', '١٢٣', '12 34'].map(keepPinDigits), ['123456', '', '1234']);
  assert.deepEqual([['', false], ['1234', false], ['123456', false], ['123456', true]].map(
    ([pin, checking]) => pinStatusText(pin as string, checking as boolean)),
  ['Saisissez vos 6 chiffres', '4 / 6 chiffres saisis', 'PIN complet — prêt à déverrouiller', 'Vérification sécurisée…']);
});

test('the sign-in choices list the active accounts and start on the first of them', () => {
  const account = (id: string, nom: string, actif: boolean) =>
    ({ id, identifiant: id, nom_complet: nom, actif }) as Account;
  const revoked = account('awa', 'Awa Diallo', false);
  const two = signInChoices([revoked, account('chef', 'Jean Mabiala', true), account('paul', 'Paul Aka', true)]);
  assert.deepEqual([two.list, two.first?.id, two.active.map((a) => `${a.account.id}=${a.label}`)],
    [true, 'chef', ['chef=Jean Mabiala (chef)', 'paul=Paul Aka (paul)']]);
  const one = signInChoices([revoked, account('paul', 'Paul Aka', true)]);
  assert.deepEqual([one.list, one.first?.id], [false, 'paul']);
  assert.deepEqual([signInChoices([revoked]).first?.id, signInChoices([]).first], ['awa', null]);
});
