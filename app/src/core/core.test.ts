// Loads the real WebAssembly core in node and runs the command table that the
// native tests run too: both builds must answer every case identically.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { callAnswer, call, CoreError, loadCore } from './core';
import { catalogue, moduleById, newRecordDefaults, recompute } from './catalogue';
import { documentPdfBase64, printPageHtml, qrImageAddress } from './documents';
import { loadPdfFonts } from './pdf_fonts';

interface CommandCase {
  nom: string;
  commande: string;
  arguments: Record<string, unknown>;
  element?: number;
  attendu?: unknown;
  attendu_partiel?: unknown;
}

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });
// The PDF writer's fonts as the built page serves them.
await loadPdfFonts(async (name) => readFileSync(join(BATIVA_BUILD, 'app', name)));

// `expected` is contained in `actual`: objects by their listed keys, arrays element by element.
function contains(actual: unknown, expected: unknown): boolean {
  if (Array.isArray(expected)) {
    return Array.isArray(actual) && actual.length === expected.length &&
      expected.every((item, i) => contains(actual[i], item));
  }
  if (expected !== null && typeof expected === 'object') {
    if (actual === null || typeof actual !== 'object' || Array.isArray(actual)) return false;
    const record = actual as Record<string, unknown>;
    return Object.entries(expected).every(([key, value]) => key in record && contains(record[key], value));
  }
  return Object.is(actual, expected) || actual === expected;
}

const cases = [
  'command_cases.json', 'store_command_cases.json', 'backup_command_cases.json', 'collab_command_cases.json',
].flatMap(
  (file) => JSON.parse(readFileSync(join(BATIVA_ROOT, 'core', 'api', 'testdata', file), 'utf8')) as CommandCase[],
);

test('the wasm core answers the shared command table like the native core', async (t) => {
  for (const c of cases) {
    await t.test(c.nom, () => {
      let answer: unknown = callAnswer(c.commande, c.arguments);
      if (c.element !== undefined) answer = (answer as { valeur: unknown[] }).valeur[c.element];
      if (c.attendu !== undefined) {
        assert.ok(contains(answer, c.attendu) && contains(c.attendu, answer), JSON.stringify(answer));
      } else {
        assert.ok(contains(answer, c.attendu_partiel), JSON.stringify(answer));
      }
    });
  }
});

test('the typed wrapper reads the catalogue and its rules', () => {
  assert.deepEqual(catalogue().map((m) => m.table), [
    'chantiers_maconnerie', 'devis_encaissements', 'materiaux_chantier', 'equipe_manoeuvres', 'outillage_caisse',
  ]);
  assert.equal(moduleById('inconnu').id, 'module1');
  const defaults = newRecordDefaults('module2', new Date(2026, 10, 20, 9, 30));
  assert.match(String(defaults['numero_piece']), /^CAI-2026-\d{4}$/);
  assert.equal(defaults['date_piece'], '20/11/2026');
  assert.equal(recompute('module3', { quantite: 1500, prix_unitaire: 450, montant_verse: 675000 })['reste_a_payer'], 0);
});

test('a refused command throws the core’s French message', () => {
  assert.throws(() => call('base64_decoder', { base64: 'é' }), new CoreError('Caractère base64 invalide'));
});

test('documents and QR codes come from the core', () => {
  const definition = {
    titre: 'État général des chantiers', reference: 'BTV-2026-001', dateDocument: '05/12/2026',
    structure: { nomOrganisme: 'Entreprise Mabiala & Fils' },
    entetes: ['Code', 'Client', 'Reste'], lignes: [['BTV-2026-001', 'M. Aimé Mabiala', '1 700 000 FCFA']],
  };
  const pdf = Buffer.from(documentPdfBase64(definition), 'base64');
  assert.equal(pdf.subarray(0, 5).toString('latin1'), '%PDF-');
  assert.match(pdf.subarray(-6).toString('latin1'), /%%EOF\s*$/);
  const html = printPageHtml({ ...definition, titre: 'Devis <Dalle> & "Clôture"' });
  assert.match(html, /Devis &lt;Dalle&gt; &amp; &quot;Clôture&quot;/);
  assert.match(qrImageAddress('http://127.0.0.1:47820/rejoindre-equipe?invite=123456'), /^data:image\/svg\+xml;charset=utf-8,/);
});
