// What the page asks the PDF worker, and how the core answers it.
import { documentPdfBase64 } from '../core/documents';
import type { DocumentDefinition } from '../core/documents';

export interface PdfQuestion {
  definition: DocumentDefinition;
}

// The PDF of the definition in Base64, by the core (loaded by `load` first).
export async function drawWithCore(question: PdfQuestion, load: () => Promise<void>): Promise<string> {
  await load();
  return documentPdfBase64(question.definition);
}
