// The PDF writer's Roboto faces and its fallback font (for the characters Roboto lacks),
// which the page's core does not carry: fetched from the page's assets (beside app.js and
// the workers) when the first PDF is drawn, and handed to the loaded core once, so that a
// PDF drawn at once and one drawn later are the same.
import { supplyFontFile } from './core';

export const PDF_FONT_FILES = [
  'Roboto-Regular.ttf', 'Roboto-Medium.ttf', 'Roboto-Italic.ttf', 'Roboto-MediumItalic.ttf', 'DejaVuSans.ttf',
];
export const FONTS_UNAVAILABLE =
  'Les polices des documents PDF sont introuvables ou illisibles. Rechargez la page et réessayez.';

export class PdfFontsError extends Error {}

export type FontReader = (name: string) => Promise<Uint8Array>;

async function fetchAsset(name: string): Promise<Uint8Array> {
  const response = await fetch(new URL(`./${name}`, import.meta.url));
  if (!response.ok) throw new Error(`${name} : ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

let loading: Promise<void> | null = null;

// Resolves once the core has the five fonts (the core must be loaded); the files are
// read by `read` (the page's assets by default) at the first call only. Rejects with
// PdfFontsError when a file cannot be read or is no font, and tries again at the next call.
export function loadPdfFonts(read: FontReader = fetchAsset): Promise<void> {
  loading ??= (async () => {
    let files: Uint8Array[];
    try {
      files = await Promise.all(PDF_FONT_FILES.map(read));
    } catch {
      throw new PdfFontsError(FONTS_UNAVAILABLE);
    }
    PDF_FONT_FILES.forEach((name, i) => {
      if (!supplyFontFile(name, files[i] as Uint8Array)) throw new PdfFontsError(FONTS_UNAVAILABLE);
    });
  })().catch((error) => {
    loading = null;
    throw error;
  });
  return loading;
}
