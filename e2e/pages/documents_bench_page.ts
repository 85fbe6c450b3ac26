// The page of the documents benchmark: the application's own document actions in
// Chromium — the list statement built by the core, its PDF drawn in the PDF worker (first
// call and warm calls) and on the page's thread, with the longest task that held the
// page's thread meanwhile — and a one-record sheet.
import { moduleById } from '../../app/src/core/catalogue';
import { loadCore } from '../../app/src/core/core';
import { documentPdfBase64 } from '../../app/src/core/documents';
import { loadPdfFonts } from '../../app/src/core/pdf_fonts';
import { defaultTableLayout } from '../../app/src/ui/module/table_layout';
import { drawPdf, listStatement, recordSheet } from '../../app/src/documents/document_actions';
import { overDefaults } from '../../app/src/ui/organisation/organisation_identity';

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

// Runs `work` while watching the page's thread: the longest task that held it (the
// browser reports tasks of 50 ms and more; 0 when none was that long).
async function watched<T>(work: () => Promise<T>): Promise<{ value: T; ms: number; longest: number }> {
  let longest = 0;
  const note = (entries: PerformanceEntryList) => {
    for (const entry of entries) longest = Math.max(longest, entry.duration);
  };
  const observer = new PerformanceObserver((list) => note(list.getEntries()));
  observer.observe({ type: 'longtask' });
  const start = performance.now();
  const value = await work();
  const ms = performance.now() - start;
  await new Promise((resolve) => setTimeout(resolve, 50));
  note(observer.takeRecords());
  observer.disconnect();
  return { value, ms, longest };
}

async function run(records: Record<string, unknown>[], warm: number) {
  await loadCore();
  const materials = moduleById('module3');
  const context = {
    structure: overDefaults({ nomOrganisme: 'Entreprise Mabiala & Fils', niveaux: ['Maçonnerie générale'],
      signataireNom: 'Aimé Mabiala', signataireFonction: 'Chef maçon' }),
    now: new Date(2026, 10, 30),
  };
  // The first build also pays for the core's first use of the catalogue and layouts.
  const build = () => {
    const start = performance.now();
    const definition = listStatement(materials, records, `État — ${materials.nom}`, 'landscape', defaultTableLayout(),
      context);
    return { definition, ms: performance.now() - start };
  };
  const { definition: statement, ms: built } = build();
  const rebuilt = median(Array.from({ length: 5 }, () => build().ms));
  const first = await watched(() => drawPdf(statement));
  const times: number[] = [];
  const longest: number[] = [];
  for (let i = 0; i < warm; i++) {
    const drawn = await watched(() => drawPdf(statement));
    times.push(drawn.ms);
    longest.push(drawn.longest);
  }
  await loadPdfFonts();
  const onPage = await watched(async () => documentPdfBase64(statement));
  const sheet = recordSheet(materials, records[0] ?? {}, 'portrait', context);
  return {
    statement, sheet, built, rebuilt, firstMs: first.ms, firstLongest: first.longest, warmMs: median(times),
    workerLongest: median(longest), pageMs: onPage.ms,
    pageLongest: onPage.longest, bytes: atob(first.value).length, sheetBytes: atob(await drawPdf(sheet)).length,
  };
}

(window as unknown as { runDocumentsBench: typeof run }).runDocumentsBench = run;
