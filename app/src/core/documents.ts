// Documents from the core: PDF bytes (as Base64, ready for the file-saving host
// command), the print page, and QR code images.
import { call } from './core';

// A document definition: title, reference, date, organisation identity, headers, rows…
export type DocumentDefinition = Record<string, unknown>;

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
