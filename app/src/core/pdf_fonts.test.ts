// The PDF writer's fonts handed to a fresh core: a file that cannot be read or is no font
// is refused and all are read again at the next call; once the four faces are in, they
// are read no more and every drawing gives the same bytes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from './core';
import { documentPdfBase64 } from './documents';
import { FONTS_UNAVAILABLE, loadPdfFonts, PDF_FONT_FILES } from './pdf_fonts';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

const definition = {
  titre: 'Devis — Dalle et clôture', reference: 'DEV-2026-014', dateDocument: '05/12/2026',
  structure: { nomOrganisme: 'Entreprise Mabiala & Fils' },
  entetes: ['Désignation', 'Montant'], lignes: [['Dalle en béton armé', '1 250 000 FCFA']],
};
const builtFont = (name: string) => readFileSync(join(BATIVA_BUILD, 'app', name));

test('fonts that cannot be read or are no fonts are refused, then fetched again at the next call', async () => {
  const readers: [string, (name: string) => Promise<Uint8Array>][] = [
    ['failed fetch', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['one face missing', async (name) => {
      if (name === 'Roboto-Italic.ttf') throw new Error('404');
      return builtFont(name);
    }],
    ['an HTML page in place of a font', async (name) => name === 'Roboto-Medium.ttf'
      ? new TextEncoder().encode('<!doctype html><title>Bativa</title>') : builtFont(name)],
    ['a cut font', async (name) => builtFont(name).subarray(0, 2000)],
  ];
  for (const [name, reader] of readers) {
    await assert.rejects(loadPdfFonts(reader), { message: FONTS_UNAVAILABLE }, name);
  }
  // The core lacks faces: drawing is refused rather than drawn without text.
  assert.throws(() => documentPdfBase64(definition));

  const read: string[] = [];
  const reader = async (name: string) => {
    read.push(name);
    return builtFont(name);
  };
  await loadPdfFonts(reader);
  const first = documentPdfBase64(definition);
  await loadPdfFonts(reader);
  assert.deepEqual(read, PDF_FONT_FILES);
  assert.equal(documentPdfBase64(definition), first);
  assert.equal(Buffer.from(first, 'base64').subarray(0, 5).toString('latin1'), '%PDF-');
});
