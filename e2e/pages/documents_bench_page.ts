// The page of the documents benchmark: the application's own document actions in
// Chromium — the list statement built by the core, its PDF drawn in the PDF worker (first
// call and warm calls) and on the page's thread, with the longest pause of the page's
// frames while it draws — and a one-record sheet.
import { moduleById } from '../../app/src/core/catalogue';
import { loadCore } from '../../app/src/core/core';
import { documentPdfBase64 } from '../../app/src/core/documents';
import { defaultTableLayout } from '../../app/src/ui/module/table_layout';
import { drawPdf, listStatement, recordSheet } from '../../app/src/documents/document_actions';
import { overDefaults } from '../../app/src/ui/organisation/organisation_identity';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

// Runs `work` while counting the longest gap between two frames of the page.
async function withFrameGap<T>(work: () => Promise<T>): Promise<{ value: T; ms: number; gap: number }> {
  let last = performance.now();
  let gap = 0;
  let running = true;
  const frame = () => {
    const now = performance.now();
    gap = Math.max(gap, now - last);
    last = now;
    if (running) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const start = performance.now();
  const value = await work();
  const ms = performance.now() - start;
  await new Promise((resolve) => requestAnimationFrame(resolve));
  running = false;
  return { value, ms, gap: Math.max(gap, performance.now() - last) };
}

async function run(records: Record<string, unknown>[], warm: number) {
  await loadCore();
  const materials = moduleById('module3');
  const context = {
    structure: overDefaults({ nomOrganisme: 'Entreprise Mabiala & Fils', niveaux: ['Maçonnerie générale'],
      signataireNom: 'Aimé Mabiala', signataireFonction: 'Chef maçon' }),
    now: new Date(2026, 10, 30),
  };
  const buildStart = performance.now();
  const statement = listStatement(materials, records, `État — ${materials.nom}`, 'landscape', defaultTableLayout(),
    context);
  const built = performance.now() - buildStart;
  const first = await withFrameGap(() => drawPdf(statement));
  const times: number[] = [];
  let gap = 0;
  for (let i = 0; i < warm; i++) {
    const drawn = await withFrameGap(() => drawPdf(statement));
    times.push(drawn.ms);
    gap = Math.max(gap, drawn.gap);
  }
  const onPage = await withFrameGap(async () => documentPdfBase64(statement));
  const sheet = recordSheet(materials, records[0] ?? {}, 'portrait', context);
  return {
    statement, sheet, built, firstMs: first.ms, warmMs: median(times), workerGap: gap, pageMs: onPage.ms,
    pageGap: onPage.gap, bytes: atob(first.value).length, sheetBytes: atob(await drawPdf(sheet)).length,
  };
}

(window as unknown as { runDocumentsBench: typeof run }).runDocumentsBench = run;
