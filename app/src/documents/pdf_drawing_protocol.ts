// What the page asks the PDF worker, and how the core answers it: a document
// definition, or a training certificate or diploma.
import { documentPdfBase64 } from '../core/documents';
import { loadPdfFonts } from '../core/pdf_fonts';
import type { DocumentDefinition } from '../core/documents';
import { trainingTitlePdfBase64 } from '../core/training';
import type { TrainingTitle } from '../core/training';

export type PdfQuestion = { definition: DocumentDefinition } | { titre: TrainingTitle };

// The PDF in Base64, by the core (loaded by `load` first) once it has its fonts.
export async function drawWithCore(question: PdfQuestion, load: () => Promise<void>): Promise<string> {
  await load();
  await loadPdfFonts();
  return 'titre' in question ? trainingTitlePdfBase64(question.titre) : documentPdfBase64(question.definition);
}
