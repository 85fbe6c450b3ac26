// The document actions: the one place where the page builds a document definition
// through the core and hands it to the preview, the print frame, the PDF worker or the
// file save, with the file names and the messages the screens show. The module screen,
// the settings, the CSV sharing and the training screens all go through here.
import {
  blankSheetDefinition, listStatementDefinition, printPageHtml, recordSheetDefinition,
} from '../core/documents';
import type { DocumentContext, DocumentDefinition, Orientation } from '../core/documents';
import type { TableLayout } from '../core/fields';
import { saveFile } from '../platform/host-bridge';
import { imageForPdf } from '../platform/image_reduction';
import type { SaveResult } from '../platform/host-bridge';
import type { ModuleDefinition } from '../types/catalogue';
import { fieldSums } from '../ui/module/list_pipeline';
import { orientationName } from './orientation';
import type { TrainingTitle } from '../core/training';
import { drawPdf, drawTrainingTitlePdf } from './pdf_drawing';
import { printHtml } from './print_frame';
import type { PrintResult } from './print_frame';

export type { DocumentContext, DocumentDefinition, Orientation, PrintResult, SaveResult };
export { drawPdf };

// ---------------------------------------------------------------- definitions

// The record sheet of one record, titled with the module's central object.
export function recordSheet(module: ModuleDefinition, record: object, orientation: Orientation,
  context: DocumentContext): DocumentDefinition {
  return recordSheetDefinition(module.id, record, module.objetCentral, orientation, context);
}

// The list statement of `records` in their order, with the module's table layout; its
// totals are the sums of the page's list.
export function listStatement(module: ModuleDefinition, records: readonly Record<string, unknown>[], title: string,
  orientation: Orientation, layout: TableLayout, context: DocumentContext): DocumentDefinition {
  const sums = fieldSums(records, module.champs.map((field) => field.cle));
  return listStatementDefinition(module.id, records, title, orientation, layout, sums, context);
}

export function blankSheet(module: ModuleDefinition, orientation: Orientation,
  context: DocumentContext): DocumentDefinition {
  return blankSheetDefinition(module.id, orientation, context);
}

export function orientationOf(definition: DocumentDefinition): Orientation {
  return definition['orientation'] === 'landscape' ? 'landscape' : 'portrait';
}

// ---------------------------------------------------------------- PDF and print

export function withPdfExtension(fileName: string): string {
  return fileName.endsWith('.pdf') ? fileName : `${fileName}.pdf`;
}

const IMAGE_FIELDS = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'];

// The definition with its logo, signature and stamp in a format the PDF writer reads
// (a WebP image would be left out of the file).
export async function withPdfImages(definition: DocumentDefinition): Promise<DocumentDefinition> {
  const structure = definition['structure'];
  if (structure === null || typeof structure !== 'object') return definition;
  const converted: Record<string, unknown> = { ...structure };
  for (const field of IMAGE_FIELDS) {
    const image = converted[field];
    if (typeof image === 'string') converted[field] = await imageForPdf(image);
  }
  return { ...definition, structure: converted };
}

// Draws the PDF and saves it under `fileName` (".pdf" added when missing): into the
// Documents folder through the host, opened afterwards when asked, or downloaded by a
// browser without the host. Rejects when drawing fails; a failed save is a result.
export async function savePdf(definition: DocumentDefinition, fileName: string,
  openAfter = false): Promise<SaveResult> {
  const base64 = await drawPdf(await withPdfImages(definition));
  return saveFile(withPdfExtension(fileName), 'application/pdf', base64, openAfter);
}

// Builds the print page and opens the print dialog for it. Rejects when the page cannot
// be built.
export function printDocument(definition: DocumentDefinition): Promise<PrintResult> {
  return printHtml(printPageHtml(definition));
}

// ---------------------------------------------------------------- actions of the module screen

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// "{module id}-{orientation}-{milliseconds since 1970}.pdf".
export function exportFileName(moduleId: string, orientation: Orientation, now: Date): string {
  return `${moduleId}-${orientation}-${now.getTime()}.pdf`;
}

// Saves the document's PDF; the info bar's message.
export async function exportPdf(definition: DocumentDefinition, fileName: string, openAfter: boolean): Promise<string> {
  const name = orientationName(orientationOf(definition));
  let result: SaveResult;
  try {
    result = await savePdf(definition, fileName, openAfter);
  } catch (error) {
    return `Erreur export PDF : ${errorText(error)}`;
  }
  if (result.message) return `${result.message} (${name})`;
  return result.ok ? `Export PDF terminé (${name}).` : "Échec de l'export PDF.";
}

// Prints the document; the info bar's message.
export async function printWithMessage(definition: DocumentDefinition): Promise<string> {
  const name = orientationName(orientationOf(definition));
  let result: PrintResult;
  try {
    result = await printDocument(definition);
  } catch (error) {
    return `Erreur impression : ${errorText(error)}`;
  }
  if (!result.ok) return 'Impression impossible.';
  return result.message ? `${result.message} (${name})` : `Impression prête (${name}).`;
}

// Saves the module's blank entry sheet as "fiche-vierge-{module id}-{orientation}.pdf",
// not opened; the info bar's message.
export async function saveBlankSheet(module: ModuleDefinition, orientation: Orientation,
  context: DocumentContext): Promise<string> {
  const name = orientationName(orientation);
  let result: SaveResult;
  try {
    result = await savePdf(blankSheet(module, orientation, context), `fiche-vierge-${module.id}-${orientation}.pdf`);
  } catch {
    return 'Échec fiche vierge.';
  }
  if (result.message) return `${result.message} (${name})`;
  return result.ok ? `Fiche vierge PDF générée (${name}).` : 'Échec fiche vierge.';
}

// Saves the document's PDF as "{module id}-{orientation}.pdf" for sharing; the message.
export async function sharePdf(definition: DocumentDefinition, moduleId: string): Promise<string> {
  const fileName = `${moduleId}-${orientationOf(definition)}.pdf`;
  let result: SaveResult;
  try {
    result = await savePdf(definition, fileName);
  } catch {
    return 'Partage PDF impossible.';
  }
  return result.ok ? `Fichier prêt à partager : ${result.chemin ?? fileName}` : result.message;
}

// ---------------------------------------------------------------- training titles

// Saves a certificate or diploma under its own file name; the training screen's message,
// an alert when nothing was saved.
export async function saveTrainingTitle(title: TrainingTitle): Promise<{ text: string; alert: boolean }> {
  let result: SaveResult;
  try {
    result = await saveFile(title.nomFichier, 'application/pdf', await drawTrainingTitlePdf(title));
  } catch (error) {
    return { text: `Erreur export PDF : ${errorText(error)}`, alert: true };
  }
  return { text: result.message || 'Titre PDF généré.', alert: !result.ok };
}
