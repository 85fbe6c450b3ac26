// Documents from the core: the three document definitions a register prints (record
// sheet, list statement, blank entry sheet), the orientation preference, PDF bytes (as
// Base64, ready for the file-saving host command), the print page, and QR code images.
import { call } from './core';
import { clockOf } from './catalogue';
import type { TableLayout } from './fields';

// A document definition: title, reference, date, organisation identity, headers, rows…
export type DocumentDefinition = Record<string, unknown>;

export type Orientation = 'portrait' | 'landscape';

// The document types whose orientation is kept (no `contrat` document exists yet).
export type DocumentType = 'fiche' | 'liste' | 'vierge' | 'contrat';

export type OrientationPreference = Record<DocumentType | 'derniere', Orientation>;

// What every document carries besides its table: the organisation identity and the
// date it is made (today).
export interface DocumentContext {
  structure: Record<string, unknown>;
  now: Date;
}

function contextArguments(context: DocumentContext): Record<string, unknown> {
  return { structure: context.structure, horloge: clockOf(context.now) };
}

// The record sheet of one record, titled `title`.
export function recordSheetDefinition(
  moduleId: string, record: object, title: string, orientation: Orientation, context: DocumentContext,
): DocumentDefinition {
  return call<DocumentDefinition>('document_fiche',
    { module: moduleId, fiche: record, titre: title, orientation, ...contextArguments(context) });
}

// The list statement of `records` in their order; `sums` holds, per field key, the sum of
// its values over those records; `layout` is the module's table layout preference.
export function listStatementDefinition(
  moduleId: string, records: readonly object[], title: string, orientation: Orientation,
  layout: TableLayout, sums: Record<string, number>, context: DocumentContext,
): DocumentDefinition {
  return call<DocumentDefinition>('document_etat', {
    module: moduleId, fiches: records, titre: title, orientation, disposition: layout, sommes: sums,
    ...contextArguments(context),
  });
}

export function blankSheetDefinition(moduleId: string, orientation: Orientation,
  context: DocumentContext): DocumentDefinition {
  return call<DocumentDefinition>('document_vierge', { module: moduleId, orientation, ...contextArguments(context) });
}

// The record's reference: its first list column, else the first 8 characters of its id.
export function recordReference(moduleId: string, record: object): string {
  return call<string>('reference_fiche', { module: moduleId, fiche: record });
}

// The PDF file name of the record's sheet: "{code} - {display key}.pdf" through the safe
// name rule ("CAI-2026-0417 - Elevation parpaings.pdf").
export function recordFileName(moduleId: string, record: object): string {
  return call<string>('nom_fichier_fiche', { module: moduleId, fiche: record });
}

// The orientation preference from its stored text (null when never stored).
export function readOrientationPreference(text: string | null): OrientationPreference {
  return call<OrientationPreference>('lire_orientations', { texte: text ?? '' });
}

export function documentPdfBase64(definition: DocumentDefinition): string {
  return call<string>('document_pdf_base64', { definition });
}

export function printPageHtml(definition: DocumentDefinition): string {
  return call<string>('page_impression', { definition });
}

// A `data:image/svg+xml` address drawing `text` as a QR code `side` pixels wide.
export function qrImageAddress(text: string, side?: number): string {
  return call<string>('image_qr', side === undefined ? { texte: text } : { texte: text, cote: side });
}
