// Field rules, form layout and list rules from the core: field presentation, number
// parsing and display, money format, dates, display keys, badge colours, save checks,
// the form layout, the list columns and indicators as data, sort keys and the table
// layout preference.
import { call } from './core';
import { clockOf } from './catalogue';
import type { RecordValue, RecordValues } from '../types/catalogue';

// How the form presents one field, in `champs` order.
export interface FieldPresentation {
  cle: string;
  libelleComplet: string;
  libelleCourt: string;
  placeholder: string;
  aide: string;
  infobulle: string;
  largeurLibelleEm: number;
  demiColonne: boolean;
  estMontant: boolean;
}

export type WidthProfileName = 'pleine_largeur' | 'etendu' | 'genereux' | 'modere' | 'compact';

// Where one field stands in the form: its row and share on wide screens, its column
// in the phone layout.
export interface FieldPlacement {
  cle: string;
  profil: WidthProfileName;
  poidsBase: number;
  pourcentage: number;
  ligneIndex: number;
  colonneTelephone: 'half' | 'full';
}

export type Alignment = 'left' | 'center' | 'right';
export type SortKind = 'nombre' | 'date' | 'texte';

export interface ListColumn {
  cle: string;
  libelle: string;
  type: string | null;
  tri: SortKind;
  alignement: Alignment;
  estMontant: boolean;
  estStatut: boolean;
  titreTelephone: string;
  alignementTelephone: Alignment;
  monnaieTelephone: boolean;
}

export interface RecordCondition {
  champ: string;
  // "…_replie": the value's text with case and accents folded, against `valeur` (folded).
  op: 'egal' | 'different' | 'egal_replie' | 'different_replie';
  valeur: string;
}

export interface IndicatorData {
  libelle: string;
  estMontant: boolean;
  unite?: string;
  genre: 'somme' | 'compte' | 'somme_signee';
  champ: string;
  conditions: RecordCondition[];
  signe?: RecordCondition;
}

export interface ListDefinition {
  colonnes: ListColumn[];
  colonnesTelephone: string[];
  statut: { cle: string; options: string[] } | null;
  indicateurs: IndicatorData[];
}

export type Density = 'compact' | 'normal' | 'confort';

export interface AlignmentOverride {
  h?: Alignment;
  v?: 'top' | 'middle' | 'bottom';
  pad?: Density;
}

export interface TableLayout {
  densiteGlobale: Density;
  colonnes: Record<string, AlignmentOverride>;
  cellules: Record<string, AlignmentOverride>;
}

export interface CellAlignment {
  h: Alignment;
  v: 'top' | 'middle' | 'bottom';
  pad: Density;
}

// A table layout resolved for drawing: every column's alignment, and the alignment of
// each overridden cell ("{row id}::{column key}", header cells under "__header__").
export interface ResolvedLayout {
  colonnes: Record<string, CellAlignment>;
  cellules: Record<string, CellAlignment>;
}

export type BadgeColour = 'green' | 'orange' | 'red' | 'grey' | 'neutral';

export type DateCheck = { ok: true; iso: string } | { ok: false; message: string };

export interface SaveCheck {
  ok: boolean;
  // The refusal of a role without write permission ("" otherwise).
  refus: string;
  erreurs: { cle: string; message: string }[];
  // The values with every computed field recalculated.
  valeurs: RecordValues;
}

export interface QuickCheck {
  ok: boolean;
  message: string;
  valeurs: RecordValues;
}

const presentations = new Map<string, FieldPresentation[]>();
const placements = new Map<string, FieldPlacement[]>();
const definitions = new Map<string, ListDefinition>();

// Labels, placeholders, hints and widths of every field of a module (cached: the
// catalogue never changes).
export function fieldPresentations(moduleId: string, currency: string): FieldPresentation[] {
  const key = `${moduleId}|${currency}`;
  let found = presentations.get(key);
  if (!found) {
    found = call<FieldPresentation[]>('presentation_champs', { module: moduleId, devise: currency });
    presentations.set(key, found);
  }
  return found;
}

// The form layout over every field of the module.
export function formLayout(moduleId: string, currency: string): FieldPlacement[] {
  const key = `${moduleId}|${currency}`;
  let found = placements.get(key);
  if (!found) {
    found = call<FieldPlacement[]>('disposition_formulaire', { module: moduleId, devise: currency });
    placements.set(key, found);
  }
  return found;
}

// The form layout computed over the listed fields only, in their order.
export function fieldsLayout(moduleId: string, keys: readonly string[], currency: string): FieldPlacement[] {
  return call<FieldPlacement[]>('disposition_champs', { module: moduleId, cles: keys, devise: currency });
}

// The list columns, the phone's columns, the status field and the indicators as data.
export function listDefinition(moduleId: string): ListDefinition {
  let found = definitions.get(moduleId);
  if (!found) {
    found = call<ListDefinition>('definition_liste', { module: moduleId });
    definitions.set(moduleId, found);
  }
  return found;
}

export interface SortKeys {
  tri: SortKind;
  cles: (string | number)[];
}

// How a column sorts and the key of each of its values: numbers, AAAA-MM-JJ texts or texts.
export function sortKeys(moduleId: string, column: string, values: readonly (RecordValue | undefined)[]): SortKeys {
  return call<SortKeys>('cles_tri', { module: moduleId, colonne: column, valeurs: values.map((v) => v ?? null) });
}

// The stored table layout preference, cleaned: per module id its layout; {} when unreadable.
export function readTableLayouts(text: string | null): Record<string, TableLayout> {
  return call<Record<string, TableLayout>>('lire_disposition_tableau', { texte: text ?? '' });
}

// The alignment every column and every overridden cell of a module's list takes from its
// layout (cell override, else column override, else the column's default alignment, the
// middle and the density).
export function resolveTableLayout(moduleId: string, layout: TableLayout): ResolvedLayout {
  return call<ResolvedLayout>('disposition_resolue', { module: moduleId, disposition: layout });
}

// The number typed in an `entier`, `montant` or `decimal` input, or '' when nothing usable.
export function parseTypedNumber(text: string, type: string): number | '' {
  return call<number | ''>('lire_nombre', { texte: text, type });
}

// The stored number as the input shows it: raw while focused, grouped otherwise.
export function displayTypedNumber(value: RecordValue | undefined, type: string, focused: boolean): string {
  return call<string>('afficher_nombre', { valeur: value ?? '', type, focus: focused });
}

const moneyCache = new Map<string, string>();

// "1 250 000 FCFA": rounded, grouped by threes, with the currency word.
export function moneyFormat(value: unknown, currency: string): string {
  const key = `${typeof value}|${String(value)}|${currency}`;
  let text = moneyCache.get(key);
  if (text === undefined) {
    text = call<string>('format_montant', { valeur: value ?? null, devise: currency });
    if (moneyCache.size > 20000) moneyCache.clear();
    moneyCache.set(key, text);
  }
  return text;
}

export function validateDate(text: string): DateCheck {
  return call<DateCheck>('valider_date', { texte: text });
}

// The message while typing a date, or null when acceptable so far.
export function checkDateWhileTyping(text: string, required: boolean): string | null {
  return call<string | null>('controler_date_saisie', { texte: text, obligatoire: required });
}

export function maskDateInput(text: string): string {
  return call<string>('masquer_date', { texte: text });
}

// The character range [debut, fin) of the date segment under the caret.
export function dateSegmentAt(position: number): { debut: number; fin: number } {
  return call<{ debut: number; fin: number }>('segment_date', { position });
}

export function todayText(now: Date): string {
  return call<string>('aujourd_hui', { horloge: clockOf(now) });
}

// "2026-11-20" → "20/11/2026"; any other text unchanged.
export function isoToFrench(text: string): string {
  return call<string>('date_iso_vers_fr', { texte: text });
}

// The name of a record in reference fields and dialogs, in its module's field order.
export function displayKey(record: object, moduleId: string): string {
  return call<string>('cle_affichage', { fiche: record, module: moduleId });
}

// What a reference field suggests: a record's display key (what choosing it stores) and
// the words naming it ("Mme Okemba · Talangaï" for a site).
export interface ReferenceSuggestion {
  cle: string;
  nom: string;
}

// One suggestion per distinct display key of `records`, records of the module `moduleId`.
export function referenceSuggestions(records: readonly object[], moduleId: string): ReferenceSuggestion[] {
  return call<ReferenceSuggestion[]>('suggestions_reference', { fiches: records, module: moduleId });
}

const badgeCache = new Map<string, BadgeColour>();

export function badgeColour(status: string): BadgeColour {
  let colour = badgeCache.get(status);
  if (!colour) {
    colour = call<BadgeColour>('couleur_badge', { statut: status });
    badgeCache.set(status, colour);
  }
  return colour;
}

// Recomputes the values and runs every save check.
export function saveChecks(moduleId: string, values: RecordValues, canWrite: boolean): SaveCheck {
  return call<SaveCheck>('controles_enregistrement', { module: moduleId, valeurs: values, peutEcrire: canWrite });
}

// The quick-creation check: the first failure's message, or ok.
export function quickCreateCheck(moduleId: string, values: RecordValues): QuickCheck {
  return call<QuickCheck>('controle_creation_rapide', { module: moduleId, valeurs: values });
}
