// The module screen's CSV tools and WhatsApp recap, each one function that reports the
// sentence the info bar shows; saving, opening and storing come in as parameters.
import { csvFile, readCsv, recordRecap, recordRecipient } from '../../core/sharing';
import { bytesToBase64, openWhatsApp, saveFile } from '../../platform/host-bridge';
import type { SaveResult, WhatsAppResult } from '../../platform/host-bridge';
import type { ModuleDefinition, RecordValues } from '../../types/catalogue';

type SaveFile = (fileName: string, mediaType: string, base64: string) => Promise<SaveResult>;

// Writes the shown records, in shown order, as the module's CSV file.
export async function exportCsv(module: ModuleDefinition, shown: readonly object[], now: Date,
  save: SaveFile = saveFile): Promise<string> {
  const file = csvFile(module.id, shown, now);
  const result = await save(file.nomFichier, file.typeMedia, file.contenuBase64);
  return result.ok ? `${file.lignes} ligne(s) CSV exportée(s). ${result.message}` : result.message;
}

export interface CsvImportSteps {
  // Saves one new record; a rejection skips the line.
  saveRecord: (values: RecordValues) => Promise<unknown>;
  // Told after each line: lines done, lines in the file.
  progress: (done: number, total: number) => void;
}

export interface CsvImportOutcome {
  message: string;
  // True once lines were read: the records must be reloaded (even when no save succeeded).
  read: boolean;
}

const unreadable = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
export const readAsWindows1252 =
  "Le fichier n'était pas en UTF-8 : il a été lu en Windows-1252 (encodage d'Excel), vérifiez les accents.";

// Lines built by the core per call: each call stays short, so the screen keeps answering.
const linesPerReading = 200;

// Reads the file and saves one new record per line, one after the other.
export async function importCsv(module: ModuleDefinition, file: Blob, now: Date,
  steps: CsvImportSteps): Promise<CsvImportOutcome> {
  let content: string;
  try {
    content = bytesToBase64(new Uint8Array(await file.arrayBuffer()));
  } catch {
    return { message: unreadable, read: false };
  }
  let saved = 0;
  for (let first = 0; ; first += linesPerReading) {
    const reading = readCsv(module.id, content, now, first, linesPerReading);
    // Only the first reading can refuse: the later ones read the same bytes.
    if (!reading.ok) return { message: reading.message, read: false };
    for (const [index, values] of reading.fiches.entries()) {
      try {
        await steps.saveRecord(values);
        saved += 1;
      } catch {
        // A line that cannot be saved is skipped; the next ones are still imported.
      }
      steps.progress(first + index + 1, reading.lignes);
    }
    if (first + linesPerReading >= reading.lignes) {
      const encoding = reading.encodage === 'windows-1252' ? ` ${readAsWindows1252}` : '';
      return { message: `${saved} ligne(s) importée(s) depuis le fichier CSV.${encoding}`, read: true };
    }
  }
}

export const recapSentMessage = 'WhatsApp ouvert avec le récapitulatif de la fiche.';

type OpenWhatsApp = (message: string, recipient: string) => Promise<WhatsAppResult>;

// Opens WhatsApp on the record's recap, addressed to the record's own telephone number
// (to nobody when it has none: WhatsApp then lets the user pick the contact); the screen
// does not wait for the opening.
export function sendRecordRecap(module: ModuleDefinition, record: object, identity: { paysCode?: unknown },
  open: OpenWhatsApp = openWhatsApp): string {
  const recipient = recordRecipient(module.id, record, String(identity.paysCode ?? ''));
  void open(recordRecap(module.id, record, identity), recipient);
  return recapSentMessage;
}
