import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from '../../core/core';
import { countryByCode, countryList } from '../organisation/countries';
import { overDefaults } from '../organisation/organisation_identity';
import { backToHandwriting, chooseCountry, withVisual, withVisualFlag } from './identity_actions';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

test('choosing a country rewrites the currency and replaces the typed mentions', () => {
  const typed = overDefaults({ nomOrganisme: 'BTP Mabiala', mentionsDroite: 'Agrément n° 42' });
  const rdc = countryList().find((country) => country.nom === 'République démocratique du Congo');
  assert.ok(rdc);
  const chosen = chooseCountry(typed, rdc);
  assert.equal(chosen.paysCode, rdc.code);
  assert.equal(chosen.devise, 'CDF');
  assert.equal(chosen.mentionsDroite, 'République démocratique du Congo\nDevise : CDF (CDF)');
  assert.equal(chosen.nomOrganisme, 'BTP Mabiala');
  assert.equal(chooseCountry(chosen, countryByCode('CG')).mentionsDroite, 'République du Congo\nDevise : FCFA (XAF)');
});

test('an import puts its image on documents; the return to hand signatures keeps the images', () => {
  const signed = withVisual(withVisual(overDefaults({}), 'signature', 'data:image/png;base64,U0lH'),
    'cachet', 'data:image/jpeg;base64,Q0FD');
  assert.deepEqual([signed.apposerSignature, signed.apposerCachet, signed.afficherLogo], [true, true, false]);
  const handwritten = backToHandwriting(signed);
  assert.deepEqual([handwritten.apposerSignature, handwritten.apposerCachet], [false, false]);
  assert.equal(handwritten.signatureDataUrl, 'data:image/png;base64,U0lH');
  assert.equal(handwritten.cachetDataUrl, 'data:image/jpeg;base64,Q0FD');
  const again = withVisualFlag(handwritten, 'signature', true);
  assert.deepEqual([again.apposerSignature, again.apposerCachet], [true, false]);
  // A flag without an image is kept as ticked.
  assert.equal(withVisualFlag(overDefaults({}), 'logo', true).afficherLogo, true);
});
