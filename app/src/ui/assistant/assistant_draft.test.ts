import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from '../../core/core';
import { KeyValueStore } from '../../platform/key_value_store';
import {
  DRAFT_KEY, finishRefusal, identityFromDraft, initialDraft, parseDraft, readDraft, writeDraft,
} from './assistant_draft';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

// A preference store over a map, or one whose every access throws.
function memoryStore(failing = false) {
  const map = new Map<string, string>();
  const storage = {
    getItem: (k: string) => { if (failing) throw new Error('refusé'); return map.get(k) ?? null; },
    setItem: (k: string, v: string) => { if (failing) throw new Error('plein'); map.set(k, v); },
    removeItem: (k: string) => { map.delete(k); },
  } as unknown as Storage;
  return { map, store: new KeyValueStore(() => storage) };
}

test('a draft takes each member of the right type and ignores the rest', () => {
  const initial = initialDraft();
  const rows: { stored: unknown; expected: Partial<typeof initial> }[] = [
    { stored: null, expected: {} },
    { stored: [1, 2], expected: {} },
    { stored: 'texte', expected: {} },
    { stored: { etape: 2, identifiant: 'Mabiala', paysCode: 'GA' }, expected: { etape: 2, identifiant: 'Mabiala', paysCode: 'GA' } },
    { stored: { etape: '2', identifiant: 7, villeSignature: null }, expected: {} },
    { stored: { etape: 5, signataireFonction: '', pin: '123456' }, expected: { etape: 5, signataireFonction: '' } },
  ];
  for (const row of rows) assert.deepEqual(parseDraft(row.stored), { ...initial, ...row.expected }, JSON.stringify(row.stored));

  const { map, store } = memoryStore();
  map.set(DRAFT_KEY, '{pas du json');
  assert.deepEqual(readDraft(store), initial);
  writeDraft(store, { ...initial, etape: 2, nomOrganisme: 'BTP Mabiala' });
  assert.deepEqual(JSON.parse(map.get(DRAFT_KEY) ?? ''), { ...initial, etape: 2, nomOrganisme: 'BTP Mabiala' });
  assert.ok(!(map.get(DRAFT_KEY) ?? '').includes('pin'));
  // A store that fails gives the initial answers and swallows the write.
  const broken = memoryStore(true).store;
  assert.deepEqual(readDraft(broken), initial);
  assert.doesNotThrow(() => writeDraft(broken, initial));
});

test('finishing refuses an empty sign-in name, then a PIN that is not six digits', () => {
  const draft = initialDraft();
  assert.equal(finishRefusal({ ...draft, identifiant: '   ' }, 'abc'), "L'identifiant Propriétaire est obligatoire.");
  for (const pin of ['', '12345', '1234567', '12a456']) {
    assert.equal(finishRefusal(draft, pin), 'Le code PIN doit comporter exactement 6 chiffres.', pin);
  }
  assert.equal(finishRefusal(draft, '123456'), null);
});

test('the identity of a finished assistant fills the blanks and follows the country', () => {
  const gabon = identityFromDraft({ ...initialDraft(), identifiant: '  chef  ', paysCode: 'GA' });
  assert.deepEqual(gabon, {
    nomOrganisme: 'Mon Entreprise',
    niveaux: [],
    paysCode: 'GA',
    devise: 'FCFA',
    mentionsDroite: 'Gabon\nDevise : FCFA (XAF)',
    villeSignature: 'Brazzaville',
    signataireTitre: '',
    signataireNom: '',
    signataireFonction: 'Le Directeur',
    afficherLogo: false,
    apposerSignature: false,
    apposerCachet: false,
  });
  const blanks = identityFromDraft({
    ...initialDraft(), paysCode: 'ZZ', villeSignature: '  ', signataireFonction: '', nomOrganisme: ' BTP Mabiala ',
    signataireNom: ' Aimé Mabiala ',
  });
  assert.equal(blanks.paysCode, 'CG');
  assert.equal(blanks.mentionsDroite, 'République du Congo\nDevise : FCFA (XAF)');
  assert.equal(blanks.villeSignature, 'Brazzaville');
  assert.equal(blanks.signataireFonction, 'Le Responsable');
  assert.equal(blanks.nomOrganisme, 'BTP Mabiala');
  assert.equal(blanks.signataireNom, 'Aimé Mabiala');
});
