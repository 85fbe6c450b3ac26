// Printing a print page: written into a hidden frame, which opens the platform's print
// dialog 180 ms later and is removed 3 s after it; the application window's own print
// dialog when the frame cannot serve.

export interface PrintResult {
  ok: boolean;
  message: string;
}

export const PRINT_SENT = "Aperçu d'impression A4 envoyé vers l'imprimante.";
export const WINDOW_PRINT = "Fenêtre d'impression ouverte.";

const OPEN_DELAY_MS = 180;
const REMOVE_DELAY_MS = 3000;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

// The application window's print dialog; a failure has no message of its own.
function printWindow(): PrintResult {
  try {
    window.print();
    return { ok: true, message: WINDOW_PRINT };
  } catch {
    return { ok: false, message: '' };
  }
}

export async function printHtml(html: string): Promise<PrintResult> {
  let frame: HTMLIFrameElement;
  let view: Window;
  try {
    frame = document.createElement('iframe');
    frame.setAttribute('aria-hidden', 'true');
    frame.tabIndex = -1;
    frame.className = 'cadre-impression';
    document.body.appendChild(frame);
    const page = frame.contentDocument;
    const frameWindow = frame.contentWindow;
    if (!page || !frameWindow) throw new Error('cadre sans document');
    page.open();
    page.write(html);
    page.close();
    view = frameWindow;
  } catch {
    return printWindow();
  }
  await wait(OPEN_DELAY_MS);
  try {
    view.focus();
    view.print();
  } catch {
    frame.remove();
    return printWindow();
  }
  setTimeout(() => frame.remove(), REMOVE_DELAY_MS);
  return { ok: true, message: PRINT_SENT };
}
