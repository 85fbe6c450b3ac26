// Drawing a document definition or a training title as a PDF: in the PDF worker, else (no worker can run)
// on the page's thread.
import type { DocumentDefinition } from '../core/documents';
import type { TrainingTitle } from '../core/training';
import { WorkerClient } from '../platform/worker_client';
import { drawWithCore } from './pdf_drawing_protocol';
import type { PdfQuestion } from './pdf_drawing_protocol';

// The worker of the built page, a classic script beside app.js.
function spawnPdfWorker(): Worker {
  return new Worker(new URL('./pdf_worker.js', import.meta.url));
}

const pdfWorker = new WorkerClient<PdfQuestion, string>(spawnPdfWorker,
  (question) => drawWithCore(question, async () => {}));

// The PDF bytes of the definition, in Base64; rejects with the writer's message.
export function drawPdf(definition: DocumentDefinition): Promise<string> {
  return pdfWorker.run({ definition });
}

// The PDF of a certificate or diploma, in Base64.
export function drawTrainingTitlePdf(title: TrainingTitle): Promise<string> {
  return pdfWorker.run({ titre: title });
}
