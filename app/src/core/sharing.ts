// A register's CSV file and a record's WhatsApp recap, from the core.
import { clockOf } from './catalogue';
import { callAnswer, call } from './core';
import type { RecordValues } from '../types/catalogue';

// The file of the records handed over, ready for saving.
export interface CsvFile {
  nomFichier: string;
  typeMedia: string;
  contenuBase64: string;
  lignes: number;
}

export function csvFile(moduleId: string, records: readonly object[], now: Date): CsvFile {
  return call<CsvFile>('exporter_csv', { module: moduleId, fiches: records, horloge: clockOf(now) });
}

// The new records a CSV file (its bytes as Base64) gives the module, or the French reason
// why it gives none.
export type CsvReading = { ok: true; fiches: RecordValues[] } | { ok: false; message: string };

export function readCsv(moduleId: string, contentBase64: string, now: Date): CsvReading {
  const answer = callAnswer<{ fiches: RecordValues[] }>('lire_csv', {
    module: moduleId, contenuBase64: contentBase64, horloge: clockOf(now),
  });
  if (answer.ok && answer.valeur) return { ok: true, fiches: answer.valeur.fiches };
  return { ok: false, message: answer.erreur ?? '' };
}

// The record's recap: the organisation's name and the module's object in bold, then
// one line per filled field.
export function recordRecap(moduleId: string, record: object, identity: object): string {
  return call<string>('recapitulatif_fiche', { module: moduleId, fiche: record, structure: identity });
}
