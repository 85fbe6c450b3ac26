// Documents: a 500-row, 9-column landscape list statement and a one-record portrait
// sheet (with and without a logo), drawn by the core natively and in WebAssembly, and
// by the npm package pdfmake (a benchmark peer only) with the same fonts and content.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { nativeTimes, pdfmakeTime, timeIt } from './pdf_peers.mjs';

const build = process.env.BATIVA_BUILD ?? 'build';
const benchDir = join(build, 'bench', 'documents');
mkdirSync(benchDir, { recursive: true });

// A 240×96 RGBA PNG logo with transparency, made here.
function pngLogo() {
  const width = 240, height = 96;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (width * 4 + 1);
    for (let x = 0; x < width; x++) {
      const p = row + 1 + x * 4;
      raw[p] = 200; raw[p + 1] = 80 + (x % 120); raw[p + 2] = 40; raw[p + 3] = (x + y) % 3 ? 255 : 90;
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => { let c = 0xffffffff; for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const sum = Buffer.alloc(4); sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0); header.writeUInt32BE(height, 4); header[8] = 8; header[9] = 6;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

const logo = `data:image/png;base64,${pngLogo().toString('base64')}`;
const structure = {
  nomOrganisme: 'Entreprise Mabiala & Fils', niveaux: ['Maçonnerie générale', 'Brazzaville — Kintélé'],
  villeSignature: 'Brazzaville', signataireNom: 'Aimé Mabiala', signataireFonction: 'Chef maçon',
};
const headers = ['Réf.', 'Date', 'Chantier', 'Matériau', 'Fournisseur', 'Qté', 'Prix', 'Coût', 'Statut'];
const materials = ['Parpaings de 15', 'Ciment 50 kg', 'Fer à béton 12', 'Sable rivière m³', 'Gravier concassé'];
const money = (n) => `${String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ')} FCFA`;
const rows = Array.from({ length: 500 }, (_, i) => {
  const qty = 10 + (i * 7) % 900, price = 450 + (i * 131) % 6000;
  return [`MAT-BTV-${200 + i}`, `${String(1 + i % 28).padStart(2, '0')}/11/2026`, `BTV-2026-00${1 + i % 3}`,
    materials[i % 5], i % 2 ? 'Quincaillerie Métal Pro' : 'Briqueterie du Nord Kintélé',
    String(qty), money(price), money(qty * price), i % 4 ? 'Livré' : 'Commandé'];
});
const statement = {
  titre: 'Relevé des matériaux par chantier', reference: 'REL-2026-11', dateDocument: '30/11/2026', structure,
  entetes: headers, lignes: rows, ligneTotaux: ['Total', '', '', '', '', '', '', money(123456789), ''],
  orientation: 'landscape', densiteTableau: 'normal', signable: true,
};
const sheetRows = [['Code chantier', 'BTV-2026-001'], ['Nom du client', 'M. Aimé Mabiala'], ['Téléphone client', '06 612 34 56'],
  ['Type d\'ouvrage', 'Maison parpaings'], ['Quartier / Site', 'Kintélé, Brazzaville'], ['Date début', '05/11/2026'],
  ['Fin prévue', '28/02/2027'], ['Surface m²', '135'], ['Montant marché', money(3800000)], ['Avances reçues', money(2100000)],
  ['Reste à encaisser', money(1700000)], ['Statut chantier', 'En cours'],
  ['Plans et consignes', 'Villa 3 chambres en parpaings de 15 pleins et creux. Fondations terminées, élévation à 70 %.']];
const sheet = { titre: 'Fiche de suivi chantier', reference: 'BTV-2026-001', dateDocument: '05/12/2026',
  structure: { ...structure, afficherLogo: true, logoDataUrl: logo }, entetes: ['Champ', 'Valeur'], lignes: sheetRows,
  orientation: 'portrait', signable: true };
const sheetWithoutLogo = { ...sheet, structure };
const documents = { releve_500_lignes_paysage: statement, fiche_avec_logo: sheet, fiche_sans_logo: sheetWithoutLogo };
for (const [name, definition] of Object.entries(documents)) writeFileSync(join(benchDir, `${name}.json`), JSON.stringify(definition));

// Native: the core's benchmark binary over the same definition files.
const native = nativeTimes(build, benchDir);

// WebAssembly: the page's command, Base64 included.
const { default: createBativaCore } = await import(join(build, 'wasm', 'core', 'wasm', 'bativa_core.mjs'));
const core = await createBativaCore({ wasmBinary: readFileSync(join(build, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });
// The page's core gets its fonts from the page's assets, once.
for (const file of ['Roboto-Regular.ttf', 'Roboto-Medium.ttf', 'Roboto-Italic.ttf', 'Roboto-MediumItalic.ttf',
  'DejaVuSans.ttf']) {
  core.supplyFontFile(file, readFileSync(join(build, 'app', file)));
}
const wasm = {};
for (const [name, definition] of Object.entries(documents)) {
  const args = JSON.stringify({ definition });
  let bytes = 0;
  const ms = timeIt(name.startsWith('releve') ? 10 : 40, () => {
    const answer = JSON.parse(core.call('document_pdf_base64', args));
    bytes = Buffer.from(answer.valeur, 'base64').length;
  });
  wasm[name] = { ms, bytes };
}

// pdfmake with the same Roboto files and the same content.
const peer = {};
for (const [name, definition] of Object.entries(documents)) {
  peer[name] = await pdfmakeTime(definition, name.startsWith('releve') ? 3 : 20);
}

const fmt = (x) => (x === undefined ? '—' : x < 10 ? x.toFixed(2) : x.toFixed(1));
console.log('document                        natif ms  wasm ms  pdfmake ms  ×natif  ×wasm   octets natif/wasm/pdfmake');
for (const name of Object.keys(documents)) {
  const n = native[name], w = wasm[name], p = peer[name];
  console.log(`${name.padEnd(30)} ${fmt(n?.ms).padStart(9)} ${fmt(w.ms).padStart(8)} ${fmt(p.ms).padStart(11)}` +
    ` ${n ? (p.ms / n.ms).toFixed(1).padStart(7) : '      —'} ${(p.ms / w.ms).toFixed(1).padStart(6)}   ${n?.bytes ?? '—'}/${w.bytes}/${p.bytes}`);
}
console.log('(× = combien de fois plus rapide que pdfmake ; objectif ≥ 3 et pas plus gros ; fiche sans logo ≤ 40 000 octets)');
