import { test } from 'node:test';
import assert from 'node:assert/strict';
import { overDefaults, structureDefaults } from './organisation_identity';

test('a stored identity is laid over the defaults, keeping fields it alone has', () => {
  assert.deepEqual(overDefaults(undefined), structureDefaults());
  assert.deepEqual(overDefaults('texte'), structureDefaults());
  assert.deepEqual(overDefaults([]), structureDefaults());
  const stored = { nomOrganisme: 'BTP Mabiala', paysCode: 'GA', logoDataUrl: 'data:image/png;base64,AA', ancien: 3 };
  const merged = overDefaults(stored);
  assert.equal(merged.nomOrganisme, 'BTP Mabiala');
  assert.equal(merged.signataireFonction, 'Le Responsable');
  assert.equal(merged.mentionsDroite, 'République du Congo\nDevise : FCFA (XAF)');
  assert.equal(merged.logoDataUrl, 'data:image/png;base64,AA');
  assert.equal(merged['ancien'], 3);
  assert.equal(overDefaults({ nomOrganisme: '' }).nomOrganisme, '', 'a present empty name wins');
});
