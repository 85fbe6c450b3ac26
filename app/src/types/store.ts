// Shapes of the local store's rows: business records, tombstones, journal entries,
// accounts and the key-value pairs.
export type JsonValue = string | number | boolean | null | JsonValue[] | { [key: string]: JsonValue };

// A business record: its module's field values plus the envelope.
export interface StoredRecord {
  id: string;
  op_uuid: string;
  cree_le: string;
  modifie_le: string;
  version_enregistrement: number;
  est_exemple?: boolean;
  est_formation: boolean;
  [key: string]: JsonValue | undefined;
}

// Values handed to Save record: any field values, envelope keys optional.
export type IncomingValues = Record<string, JsonValue | undefined>;

export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

// What an operation records in the journal; the journal adds time, id and digests.
export interface JournalFields {
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
}

export interface JournalEntry extends JournalFields {
  id: string;
  horodatage: string;
  hash_precedent: string;
  hash_courant: string;
}

export interface JournalVerification {
  intacte: boolean;
  nombre: number;
  // 0-based position of the first bad entry in chain order; null when intact.
  index: number | null;
  // "Chaîne SHA-256 intacte (N entrées)." or "Anomalie détectée à l'index I.".
  message: string;
}

// A row of `parametres` or `meta`: any value the database can store.
export interface KeyValueRow {
  cle: string;
  valeur: unknown;
}

export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

// A row of `comptes`.
export interface Account {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: Role | string;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  actif: boolean;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
  cree_le: string;
}

export interface Permissions {
  peutEcrire: boolean;
  peutSupprimer: boolean;
  peutGererEquipe: boolean;
  peutGererParametres: boolean;
  peutVoirAudit: boolean;
}

// The organisation identity as far as the store and owner creation read it; the
// settings screen owns the full record.
export interface OrganisationIdentity {
  nomOrganisme?: string;
  signataireNom?: string;
  [key: string]: JsonValue | undefined;
}
