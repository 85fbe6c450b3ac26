// The document actions through a stand-in host: the file names and arguments handed to
// the file-saving command, the messages of each action on success, on a refused save and
// on a document the writer cannot draw, and the orientation preference's writes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { moduleById } from '../core/catalogue';
import type { DocumentDefinition } from '../core/documents';
import { hostEntryPointName } from '../platform/host-bridge';
import { KeyValueStore } from '../platform/key_value_store';
import { memoryStorage } from '../platform/memory_storage';
import { loadPdfFonts } from '../core/pdf_fonts';
import { loadTestCore } from '../store/store_fixture';
import { overDefaults } from '../ui/organisation/organisation_identity';
import {
  exportFileName, exportPdf, listStatement, printWithMessage, recordSheet, saveBlankSheet, savePdf, sharePdf,
} from './document_actions';
import { chooseOrientation, ORIENTATION_KEY, readOrientations, resetOrientations } from './orientation';

await loadTestCore();
// The PDF writer's fonts as the built page serves them.
await loadPdfFonts(async (name) => readFileSync(join(BATIVA_BUILD, 'app', name)));

interface Call {
  command: string;
  args: Record<string, unknown>;
}

// A host whose file saving answers `answer` (a path, or an error to throw).
function standInHost(answer: string | Error): Call[] {
  const calls: Call[] = [];
  (globalThis as Record<string, unknown>)[hostEntryPointName] = {
    invoke: async (command: string, args: Record<string, unknown>) => {
      calls.push({ command, args });
      if (answer instanceof Error) throw answer;
      return `${answer}/${String(args['nomFichier'])}`;
    },
  };
  return calls;
}

const sites = moduleById('module1');
const context = { structure: overDefaults({ nomOrganisme: 'Bâtisseurs Élite' }), now: new Date(2026, 11, 5) };
const site = {
  id: '7d1f0c2a-0000-4000-8000-000000000001', code_chantier: 'CHA-2026-0417', client_nom: 'Mme Ngoma',
  montant_attendu: 500000, montant_verse: 100000, reste_a_payer: 400000, statut: 'En cours',
};
const sheet = recordSheet(sites, site, 'portrait', context);
const folder = '/home/maçon/Documents/KOLVAR Bativa';

test('PDFs are saved under their names with ".pdf" added once, opened only when asked', async () => {
  const calls = standInHost(folder);
  await savePdf(sheet, 'module1-portrait');
  await savePdf(sheet, 'module1-portrait.pdf', true);
  assert.deepEqual(calls.map((call) => [call.command, call.args['nomFichier'], call.args['ouvrirApres']]), [
    ['enregistrer_fichier_local', 'module1-portrait.pdf', false],
    ['enregistrer_fichier_local', 'module1-portrait.pdf', true],
  ]);
  assert.equal(calls[0]?.args['dossierApp'], 'KOLVAR Bativa');
  const bytes = Buffer.from(String(calls[0]?.args['contenuBase64']), 'base64');
  assert.equal(bytes.subarray(0, 5).toString('latin1'), '%PDF-');
  assert.equal(exportFileName('module1', 'landscape', new Date(1764331200000)), 'module1-landscape-1764331200000.pdf');
});

test('each action reports its outcome with the orientation', async () => {
  // Not an object: the core refuses to draw or print it.
  const unreadable = [] as unknown as DocumentDefinition;
  const landscape = { ...sheet, orientation: 'landscape' };
  standInHost(folder);
  assert.equal(await exportPdf(sheet, 'module1-portrait-1.pdf', false),
    `Fichier enregistré dans : ${folder}/module1-portrait-1.pdf (Portrait (A4 vertical))`);
  assert.equal(await exportPdf(unreadable, 'x.pdf', false), 'Erreur export PDF : Définition de document manquante.');
  assert.equal(await saveBlankSheet(sites, 'landscape', context),
    `Fichier enregistré dans : ${folder}/fiche-vierge-module1-landscape.pdf (Paysage (A4 horizontal))`);
  assert.equal(await sharePdf(landscape, 'module1'), `Fichier prêt à partager : ${folder}/module1-landscape.pdf`);
  assert.equal(await sharePdf(unreadable, 'module1'), 'Partage PDF impossible.');
  assert.equal(await printWithMessage(unreadable), 'Erreur impression : Définition de document manquante.');

  standInHost(new Error('Écriture fichier impossible : disque plein'));
  const refused = "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein";
  assert.equal(await exportPdf(landscape, 'module1-landscape-1.pdf', true), `${refused} (Paysage (A4 horizontal))`);
  assert.equal(await saveBlankSheet(sites, 'portrait', context), `${refused} (Portrait (A4 vertical))`);
  assert.equal(await sharePdf(sheet, 'module1'), refused);
});

test('a list statement gets its totals from the sums of the page\'s list', () => {
  const statement = listStatement(sites, [site, { ...site, id: 'b', montant_verse: '50000.6', reste_a_payer: 449999.4 }],
    'État — Chantiers et clients', 'portrait', { densiteGlobale: 'compact', colonnes: {}, cellules: {} }, context);
  assert.deepEqual(statement['ligneTotaux'], ['TOTAL (2)', '', '', '', '849 999 FCFA', '']);
  assert.equal(statement['densiteTableau'], 'compact');
  assert.equal(statement['dateDocument'], '05/12/2026');
});

test('choosing an orientation stores the whole preference with the last choice; reset removes it', () => {
  const storage = memoryStorage();
  const store = new KeyValueStore(() => storage);
  assert.deepEqual(readOrientations(store),
    { fiche: 'portrait', liste: 'landscape', vierge: 'landscape', contrat: 'portrait', derniere: 'portrait' });
  chooseOrientation(store, 'fiche', 'landscape');
  assert.deepEqual(JSON.parse(storage.getItem(ORIENTATION_KEY) ?? ''),
    { fiche: 'landscape', liste: 'landscape', vierge: 'landscape', contrat: 'portrait', derniere: 'landscape' });
  storage.setItem(ORIENTATION_KEY, '{"liste": "portrait", "vierge": "de travers"');
  assert.equal(chooseOrientation(store, 'vierge', 'portrait').liste, 'landscape', 'an unreadable value starts again');
  assert.deepEqual(resetOrientations(store).vierge, 'landscape');
  assert.equal(storage.getItem(ORIENTATION_KEY), null);
});
