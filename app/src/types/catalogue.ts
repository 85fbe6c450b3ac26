// Shapes of the catalogue as the core hands it to the page.
export type FieldType =
  | 'texte' | 'select' | 'statut' | 'date' | 'entier' | 'decimal' | 'montant' | 'calcule'
  | 'reference' | 'textarea';

export interface FieldDefinition {
  cle: string;
  libelle: string;
  type: FieldType;
  obligatoire: boolean;
  court: boolean;
  auto?: { regle: 'code'; prefixe: string } | { regle: 'aujourdhui' };
  options?: string[];
  reference?: string;
  calcule?: { formule: string; operandes: string[] };
}

export interface IndicatorDefinition {
  libelle: string;
  estMontant: boolean;
  unite?: string;
}

export interface DocumentEntry {
  id: string;
  nom: string;
  format: string;
  signable: boolean;
}

export type RecordValue = string | number | boolean | null;
export type RecordValues = Record<string, RecordValue>;

export interface ModuleDefinition {
  id: string;
  nom: string;
  nomCourt: string;
  icone: string;
  table: string;
  objetCentral: string;
  champs: FieldDefinition[];
  colonnes: string[];
  triDefaut: { colonne: string; sens: 'asc' | 'desc' };
  indicateurs: IndicatorDefinition[];
  documents: DocumentEntry[];
  parametres: unknown[];
  exemples: RecordValues[];
}

export interface ProductConfiguration {
  nom: string;
  finalite: string;
  identifiantPaquet: string;
  version: string;
  prefixeCourt: string;
}
