// Entry of the PDF Web Worker (bundled on its own as pdf_worker.js, beside
// bativa_core.wasm): the core's PDF writer draws documents off the page's thread, so
// that a long statement never freezes the screen.
import { loadCore } from '../core/core';
import { serveRequests } from '../platform/worker_client';
import { drawWithCore } from './pdf_drawing_protocol';
import type { PdfQuestion } from './pdf_drawing_protocol';

serveRequests(self, (question: PdfQuestion) => drawWithCore(question, () => loadCore()));
