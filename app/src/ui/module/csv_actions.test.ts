// The CSV tools and the WhatsApp recap as the module screen runs them, with the real
// core and fake saving, storing and opening.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { moduleById } from '../../core/catalogue';
import { loadCore } from '../../core/core';
import { base64ToBytes } from '../../platform/host-bridge';
import type { SaveResult, WhatsAppResult } from '../../platform/host-bridge';
import type { RecordValues } from '../../types/catalogue';
import { exportCsv, importCsv, recapSentMessage, sendRecordRecap } from './csv_actions';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

const materials = () => moduleById('module3');
const today = new Date(2026, 10, 28, 9, 30);

test('the export saves the shown records in shown order and reports the saving', async () => {
  const saved: { name: string; type: string; text: string }[] = [];
  const save = async (name: string, type: string, base64: string): Promise<SaveResult> => {
    saved.push({ name, type, text: new TextDecoder().decode(base64ToBytes(base64)) });
    return { ok: true, chemin: `/docs/${name}`, message: `Fichier enregistré dans : /docs/${name}` };
  };
  const shown: RecordValues[] = [{ reference_bon: 'MAT-2' }, { reference_bon: 'MAT-1' }];
  assert.equal(await exportCsv(materials(), shown, today, save),
    '2 ligne(s) CSV exportée(s). Fichier enregistré dans : /docs/module3-28-11-2026.csv');
  assert.equal(saved[0]?.type, 'text/csv;charset=utf-8');
  assert.deepEqual(saved[0]?.text.split('\r\n').map((line) => line.split(';')[0]),
    ['N° bon matériaux', 'MAT-2', 'MAT-1']);

  const refused = async (): Promise<SaveResult> =>
    ({ ok: false, message: "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein" });
  assert.equal(await exportCsv(materials(), shown, today, refused),
    "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein");
});

// A file chosen by the user, from its bytes.
const file = (content: string | Uint8Array<ArrayBuffer>) => new Blob([content]);

test('the import saves one new record per line, skips a refused line and counts the others', async () => {
  const stored: RecordValues[] = [];
  const progress: string[] = [];
  const outcome = await importCsv(materials(), file(
    'Fournisseur,Quantité livrée,Prix unitaire\nSocimat,10,5 500\nREFUSÉ,1,1\n"Bati, Plus",2,"12,5"\n'), today, {
    saveRecord: async (values) => {
      if (values['fournisseur'] === 'REFUSÉ') throw new Error('transaction interrompue');
      stored.push(values);
    },
    progress: (done, total) => progress.push(`${done}/${total}`),
  });
  assert.deepEqual(outcome, { message: '2 ligne(s) importée(s) depuis le fichier CSV.', read: true });
  assert.deepEqual(progress, ['1/3', '2/3', '3/3']);
  assert.deepEqual(stored.map((values) => [values['fournisseur'], values['montant_total'], values['est_exemple']]),
    [['Socimat', 55000, false], ['Bati, Plus', 25, false]]);
  assert.ok(stored.every((values) => !('id' in values) && /^MAT-2026-\d{4}$/.test(String(values['reference_bon']))));
});

test('a long file is read part by part: every line saved once, in order, each with its own code', async () => {
  const lines = Array.from({ length: 450 }, (_, i) => `Fournisseur ${i};${i}`);
  const stored: RecordValues[] = [];
  let last = '';
  const outcome = await importCsv(materials(), file(`Fournisseur;Quantité livrée\n${lines.join('\n')}`), today, {
    saveRecord: async (values) => { stored.push(values); },
    progress: (done, total) => { last = `${done}/${total}`; },
  });
  assert.equal(outcome.message, '450 ligne(s) importée(s) depuis le fichier CSV.');
  assert.equal(last, '450/450');
  assert.deepEqual(stored.map((values) => values['quantite']), lines.map((_, i) => i));
  assert.equal(new Set(stored.map((values) => values['reference_bon'])).size, 450);
});

test('a file saved by Excel in Windows-1252 is read, and the message says so', async () => {
  const stored: RecordValues[] = [];
  const excel = new Uint8Array([...new TextEncoder().encode('Fournisseur;Quantit'), 0xe9,
    ...new TextEncoder().encode(' livr'), 0xe9, 0x65, 0x0d, 0x0a,
    ...new TextEncoder().encode('Soci'), 0xe9, 0x74, 0xe9, ...new TextEncoder().encode(';12,5\r\n')]);
  const outcome = await importCsv(materials(), file(excel), today, {
    saveRecord: async (values) => { stored.push(values); },
    progress: () => undefined,
  });
  assert.deepEqual(outcome, { read: true, message: '1 ligne(s) importée(s) depuis le fichier CSV. '
    + "Le fichier n'était pas en UTF-8 : il a été lu en Windows-1252 (encodage d'Excel), vérifiez les accents." });
  assert.deepEqual(stored.map((values) => [values['fournisseur'], values['quantite']]), [['Société', 12.5]]);
});

test('a file that gives no record saves nothing and says why', async () => {
  const cases: [string, string | Uint8Array<ArrayBuffer>, string][] = [
    ['header only', '\uFEFFN° bon matériaux;Fournisseur\r\n', 'Le fichier CSV ne contient aucune donnée à importer.'],
    ['not a text file', new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0]),
      "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes."],
    ['unrelated columns', 'Nom,Classe\nMoukoko,CM2\n',
      'Aucune colonne de ce fichier CSV ne correspond aux champs de « Matériaux et approvisionnements » : '
      + 'aucune ligne importée.'],
  ];
  for (const [name, content, message] of cases) {
    let saves = 0;
    const outcome = await importCsv(materials(), file(content), today, {
      saveRecord: async () => { saves += 1; },
      progress: () => undefined,
    });
    assert.deepEqual(outcome, { message, read: false }, name);
    assert.equal(saves, 0, name);
  }
});

test('the recap goes to the record\'s own number in international form, to nobody without one', () => {
  const opened: [string, string][] = [];
  const neverOpens = (message: string, recipient: string) => {
    opened.push([message, recipient]);
    return new Promise<WhatsAppResult>(() => undefined);
  };
  const identity = { nomOrganisme: 'Maçonnerie Ngoma', paysCode: 'CG' };
  const site = { code_chantier: 'CHA-1', telephone: '06 612 34 56', montant_attendu: 3800000, observations: '' };
  // The screen reports at once: the opening is never awaited.
  assert.equal(sendRecordRecap(moduleById('module1'), site, identity, neverOpens), recapSentMessage);
  // A quote has no telephone field: the link names no one, never the product's support.
  sendRecordRecap(moduleById('module2'), { numero_piece: 'CAI-1' }, identity, neverOpens);
  sendRecordRecap(moduleById('module1'), { ...site, telephone: '' }, identity, neverOpens);
  assert.deepEqual(opened.map(([, recipient]) => recipient), ['242066123456', '', '']);
  assert.equal(opened[0]?.[0], '*Maçonnerie Ngoma — Chantier maçonnerie*\n- Code chantier : CHA-1\n'
    + '- Téléphone client : 06 612 34 56\n- Montant marché : 3 800 000 FCFA');
});
