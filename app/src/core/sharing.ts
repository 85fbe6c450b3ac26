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

// The new records of a CSV file (its bytes as Base64), from its data line `first` (0 is
// the line after the header), at most `count` of them, with the file's number of data
// lines and how its bytes were read (a file that is not UTF-8 is read as Windows-1252, as a
// French Excel writes it); or the French reason why the file gives none.
export type CsvEncoding = 'utf-8' | 'windows-1252';
export type CsvReading =
  | { ok: true; fiches: RecordValues[]; lignes: number; encodage: CsvEncoding }
  | { ok: false; message: string };

export function readCsv(moduleId: string, contentBase64: string, now: Date, first: number, count: number): CsvReading {
  const answer = callAnswer<{ fiches: RecordValues[]; lignes: number; encodage: CsvEncoding }>('lire_csv', {
    module: moduleId, contenuBase64: contentBase64, horloge: clockOf(now), debut: first, nombre: count,
  });
  if (answer.ok && answer.valeur) return { ok: true, ...answer.valeur };
  return { ok: false, message: answer.erreur ?? '' };
}

// The digits of a number in international form for a WhatsApp link, with the calling code
// of the organisation's country (`paysCode`) in front of a local number; "" for nobody.
export function whatsAppRecipient(number: string, countryCode: string): string {
  return call<string>('destinataire_whatsapp', { numero: number, paysCode: countryCode });
}

// The same for the record's own telephone number ("" when its module has none).
export function recordRecipient(moduleId: string, record: object, countryCode: string): string {
  return call<string>('destinataire_fiche', { module: moduleId, fiche: record, paysCode: countryCode });
}

// The record's recap: the organisation's name and the module's object in bold, then
// one line per filled field.
export function recordRecap(moduleId: string, record: object, identity: object): string {
  return call<string>('recapitulatif_fiche', { module: moduleId, fiche: record, structure: identity });
}
