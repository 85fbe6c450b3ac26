// What the document benchmarks compare the core's PDF writer with, on the same document
// definitions: the core's native benchmark binary, and the npm package pdfmake (a
// benchmark peer only) drawing the same content with the same Roboto files.
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';

const require = createRequire(import.meta.url);
const fontDir = '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF';

export function timeIt(iterations, run) {
  run();
  const start = performance.now();
  for (let i = 0; i < iterations; i++) run();
  return (performance.now() - start) / iterations;
}

export async function timeItAsync(iterations, run) {
  await run();
  const start = performance.now();
  for (let i = 0; i < iterations; i++) await run();
  return (performance.now() - start) / iterations;
}

// The native writer over every definition file of `folder` ({name}.json): per name its
// milliseconds and PDF size; {} (and a line saying why) when the binary cannot run.
export function nativeTimes(build, folder) {
  const times = {};
  const run = spawnSync(join(build, 'native', 'core', 'bench', 'core_document_bench'),
    ['--benchmark_format=json', '--benchmark_min_time=0.3'],
    { env: { ...process.env, BATIVA_BENCH_DIR: folder }, encoding: 'utf8' });
  if (run.status !== 0) {
    console.log(`(natif indisponible : ${run.stderr || run.error})`);
    return times;
  }
  for (const b of JSON.parse(run.stdout).benchmarks) times[b.name] = { ms: b.real_time, bytes: b.octets };
  return times;
}

const cellText = (cell) => (cell !== null && typeof cell === 'object' ? String(cell.text ?? cell.texte ?? '') : String(cell ?? ''));

// The same content as a pdfmake document: header, title, a zebra table with its header
// row repeated and unsplit rows, the signature lines and a footer per page.
function pdfmakeDefinition(definition) {
  const landscape = definition.orientation === 'landscape';
  const structure = definition.structure ?? {};
  const body = [definition.entetes.map((text) => ({ text, bold: true, color: '#ffffff', fillColor: '#1f3a5f' })),
    ...definition.lignes.map((row, i) => row.map((cell) => ({ text: cellText(cell), fillColor: i % 2 ? '#f3f6fa' : null })))];
  if (definition.ligneTotaux) body.push(definition.ligneTotaux.map((cell) => ({ text: cellText(cell), bold: true })));
  const header = [{ text: structure.nomOrganisme ?? '', bold: true }, ...(structure.niveaux ?? []).map((text) => ({ text }))];
  return {
    pageSize: 'A4', pageOrientation: landscape ? 'landscape' : 'portrait', pageMargins: [28, 28, 28, 40],
    defaultStyle: { font: 'Roboto', fontSize: 8 },
    footer: (page, pages) => ({ text: `A4 ${landscape ? 'Paysage' : 'Portrait'} · Page ${page} sur ${pages}`, alignment: 'center', fontSize: 7 }),
    content: [
      { columns: [header, structure.afficherLogo && structure.logoDataUrl ? { image: structure.logoDataUrl, fit: [96, 48] } : { text: '' },
        [{ text: `Réf. : ${definition.reference ?? ''}` }, { text: `Date : ${definition.dateDocument}` }]] },
      { text: definition.titre.toUpperCase(), bold: true, fontSize: 14, margin: [0, 10, 0, 10] },
      { table: { headerRows: 1, dontBreakRows: true, widths: definition.entetes.map(() => '*'), body } },
      { text: `Fait à ${structure.villeSignature ?? ''}, le ${definition.dateDocument}`, margin: [0, 16, 0, 4], unbreakable: true },
      { text: structure.signataireNom ?? '', italics: true },
    ],
  };
}

let pdfmake = null;

// pdfmake's milliseconds per PDF of `definition` and the PDF's size.
export async function pdfmakeTime(definition, iterations) {
  if (!pdfmake) {
    pdfmake = require('pdfmake');
    pdfmake.setFonts({ Roboto: { normal: `${fontDir}/Roboto-Regular.ttf`, bold: `${fontDir}/Roboto-Medium.ttf`,
      italics: `${fontDir}/Roboto-Italic.ttf`, bolditalics: `${fontDir}/Roboto-MediumItalic.ttf` } });
    pdfmake.setUrlAccessPolicy?.(() => false);
    pdfmake.setLocalAccessPolicy((path) => path.startsWith(fontDir));
  }
  let bytes = 0;
  const ms = await timeItAsync(iterations, async () => {
    bytes = (await pdfmake.createPdf(pdfmakeDefinition(definition)).getBuffer()).length;
  });
  return { ms, bytes };
}
