// The documents of a register of 500 materials, in landscape, side by side in one run:
// - in the application (headless Chromium against bativa-web): from the click on
//   "Aperçu" to the first preview page drawn, and "Enregistrer PDF" in the preview with
//   the longest task of the page's thread meanwhile;
// - the same list statement (built by the core from the same records) drawn by the PDF
//   worker of the page (first and warm calls), on the page's thread, natively (Google
//   Benchmark) and by pdfmake (a benchmark peer only) with the same Roboto files; the
//   sizes, and a one-record sheet. Prints figures; asserts nothing about time.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { nativeTimes, pdfmakeTime } from '../app/bench/pdf_peers.mjs';
import { launchBrowser, serveBenchPage, startWebHost, temporaryFolder } from './harness';

declare const BATIVA_BUILD: string;

const RECORDS = 500;
const PREVIEWS = 7;
const materials = ['Parpaings de 15', 'Ciment 50 kg', 'Fer à béton 12', 'Sable rivière m³', 'Gravier concassé'];
const statuses = ['Livré', 'Commandé', 'Contrôlé', 'À compléter'];

// 500 stored deliveries of materials, their computed amounts included.
function deliveries(): Record<string, unknown>[] {
  return Array.from({ length: RECORDS }, (_, i) => {
    const quantite = 10 + (i * 7) % 900;
    const prix = 450 + (i * 131) % 6000;
    const paid = (i * 7919) % (quantite * prix);
    const stamp = new Date(Date.UTC(2026, 10, 1, 8, 0, i)).toISOString();
    return {
      id: `0000bbbb-0000-4000-8000-${String(i).padStart(12, '0')}`, op_uuid: `op-${i}`, cree_le: stamp,
      modifie_le: stamp, version_enregistrement: 1, est_exemple: false, est_formation: false,
      reference_bon: `MAT-2026-${String(1000 + i)}`, date_achat: `${String(1 + i % 28).padStart(2, '0')}/11/2026`,
      code_chantier: `CHA-2026-000${1 + i % 3}`, materiau: materials[i % 5],
      fournisseur: i % 2 ? 'Quincaillerie Métal Pro' : 'Briqueterie du Nord Kintélé', quantite, prix_unitaire: prix,
      montant_total: quantite * prix, montant_verse: paid, reste_a_payer: quantite * prix - paid,
      statut: statuses[i % 4], observations: i % 5 ? '' : 'Livraison contrôlée, 3 parpaings cassés remplacés.',
    };
  });
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;
const fmt = (ms: number) => (ms < 10 ? ms.toFixed(2) : ms.toFixed(1));

// In the page: from the click on "Aperçu" to the preview's first page drawn and laid out.
function timePreview(): Promise<number> {
  return new Promise((resolve) => {
    const opener = Array.from(document.querySelectorAll<HTMLButtonElement>('.outils-module button'))
      .find((b) => b.textContent === 'Aperçu');
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (!document.querySelector('.feuille-a4 .table-feuille tbody tr')) return;
      observer.disconnect();
      void document.body.offsetHeight;
      resolve(performance.now() - start);
    });
    observer.observe(document.body, { childList: true, subtree: true });
    opener?.click();
  });
}

// In the page: "Enregistrer PDF" in the preview until its message, and the longest task
// that held the page's thread meanwhile (the browser reports tasks of 50 ms and more).
function timeSave(): Promise<{ ms: number; longest: number }> {
  return new Promise((resolve) => {
    const save = Array.from(document.querySelectorAll<HTMLButtonElement>('.apercu-document button'))
      .find((b) => b.textContent === 'Enregistrer PDF');
    let longest = 0;
    const note = (entries: PerformanceEntryList) => {
      for (const entry of entries) longest = Math.max(longest, entry.duration);
    };
    const observer = new PerformanceObserver((list) => note(list.getEntries()));
    observer.observe({ type: 'longtask' });
    const status = () => document.querySelector('.statut-apercu')?.textContent ?? '';
    const before = status();
    const start = performance.now();
    const check = () => {
      if (!status().startsWith('Fichier enregistré') || status() === before) return void setTimeout(check, 5);
      const ms = performance.now() - start;
      setTimeout(() => {
        note(observer.takeRecords());
        observer.disconnect();
        resolve({ ms, longest });
      }, 50);
    };
    save?.click();
    check();
  });
}

async function inApplication(records: Record<string, unknown>[]): Promise<void> {
  const work = temporaryFolder('banc-documents');
  const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
  const browser = await launchBrowser();
  try {
    const page: Page = browser.context.pages()[0] ?? await browser.context.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    await page.goto(host.url);
    await page.getByLabel('Code PIN personnel (6 chiffres) *').fill('123456');
    await page.getByRole('button', { name: 'Créer le compte et démarrer' }).click();
    await page.locator('.tableau-de-bord').waitFor();
    await page.evaluate(async (rows) => new Promise<void>((resolve, reject) => {
      const open = indexedDB.open('kolvar_com_kolvar_bativa', 1);
      open.onsuccess = () => {
        const tx = open.result.transaction('materiaux_chantier', 'readwrite');
        for (const row of rows) tx.objectStore('materiaux_chantier').put(row);
        tx.oncomplete = () => { open.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), records);
    await page.locator('.barre-laterale').getByRole('button', { name: 'Matériaux et approvisionnements' }).click();
    await page.locator('.compte-module', { hasText: `${RECORDS} éléments` }).waitFor();
    const previews: number[] = [];
    for (let i = 0; i < PREVIEWS; i++) {
      previews.push(await page.evaluate(timePreview));
      await page.keyboard.press('Escape');
      await page.locator('.apercu-document').waitFor({ state: 'detached' });
    }
    await page.evaluate(timePreview);
    const saves: { ms: number; longest: number }[] = [];
    for (let i = 0; i < 3; i++) saves.push(await page.evaluate(timeSave));
    console.log(`Application, ${RECORDS} fiches en paysage :`);
    console.log(`  clic « Aperçu » → première page dessinée : médiane ${fmt(median(previews))} ms, ` +
      `pire ${fmt(Math.max(...previews))} ms (${PREVIEWS} ouvertures)`);
    console.log(`  « Enregistrer PDF » (worker + enregistrement par l'hôte) : ${saves.map((s) => fmt(s.ms)).join(' / ')} ms ; ` +
      `plus longue tâche du fil de la page : ${fmt(Math.max(...saves.map((s) => s.longest)))} ms`);
  } finally {
    await browser.close();
    await host.stop();
    work.remove();
  }
}

interface PageFigures {
  statement: Record<string, unknown>;
  sheet: Record<string, unknown>;
  built: number;
  rebuilt: number;
  firstMs: number;
  firstLongest: number;
  warmMs: number;
  workerLongest: number;
  pageMs: number;
  pageLongest: number;
  bytes: number;
  sheetBytes: number;
}

async function sideBySide(records: Record<string, unknown>[]): Promise<void> {
  const definitions = join(BATIVA_BUILD, 'e2e-bench', 'documents-definitions');
  mkdirSync(definitions, { recursive: true });
  const served = await serveBenchPage('documents-page', 'documents_bench_page.ts',
    ['pdf_worker.js', ...['Regular', 'Medium', 'Italic', 'MediumItalic'].map((face) => `Roboto-${face}.ttf`),
      'DejaVuSans.ttf']);
  const browser = await launchBrowser();
  let figures: PageFigures;
  try {
    const page = await browser.context.newPage();
    await page.goto(`${served.origin}/`);
    await page.waitForFunction(() => 'runDocumentsBench' in window);
    figures = await page.evaluate(([rows, warm]) => (window as unknown as {
      runDocumentsBench: (r: unknown[], w: number) => Promise<PageFigures>;
    }).runDocumentsBench(rows as unknown[], warm as number), [records, 10] as const);
  } finally {
    await browser.close();
    served.close();
  }
  writeFileSync(join(definitions, 'etat_500_paysage.json'), JSON.stringify(figures.statement));
  writeFileSync(join(definitions, 'fiche_materiau.json'), JSON.stringify(figures.sheet));
  const native = nativeTimes(BATIVA_BUILD, definitions);
  const peer = await pdfmakeTime(figures.statement, 3);
  const peerSheet = await pdfmakeTime(figures.sheet, 10);
  const nativeStatement = native['etat_500_paysage'];
  console.log(`État de ${RECORDS} fiches en paysage (${(figures.statement['entetes'] as unknown[]).length} colonnes), ` +
    `mêmes lignes et mêmes polices :`);
  console.log(`  définition construite par le noyau : 1re fois ${fmt(figures.built)} ms, ensuite ${fmt(figures.rebuilt)} ms (médiane de 5)`);
  console.log(`  worker PDF de la page (wasm), 1er appel : ${fmt(figures.firstMs)} ms (fil de la page tenu au plus ` +
    `${fmt(figures.firstLongest)} ms) ; appels suivants : ${fmt(figures.warmMs)} ms (médiane de 10 ; fil de la page ` +
    `tenu au plus ${fmt(figures.workerLongest)} ms, médiane)`);
  console.log(`  même dessin sur le fil de la page : ${fmt(figures.pageMs)} ms, fil de la page tenu ${fmt(figures.pageLongest)} ms`);
  console.log(`  natif : ${nativeStatement ? fmt(nativeStatement.ms) : '—'} ms ; pdfmake : ${fmt(peer.ms)} ms`);
  console.log(`  pdfmake / worker wasm : ${(peer.ms / figures.warmMs).toFixed(1)}× (objectif ≥ 3)`);
  console.log(`  octets : wasm ${figures.bytes}, natif ${nativeStatement?.bytes ?? '—'}, pdfmake ${peer.bytes} ` +
    `(objectif : pas plus gros que pdfmake)`);
  console.log(`Fiche d'un enregistrement (portrait) : ${figures.sheetBytes} octets (objectif ≤ 40 960), ` +
    `pdfmake ${peerSheet.bytes} octets ; natif ${native['fiche_materiau'] ? fmt(native['fiche_materiau'].ms) : '—'} ms, ` +
    `pdfmake ${fmt(peerSheet.ms)} ms`);
}

const records = deliveries();
await inApplication(records);
await sideBySide(records);
