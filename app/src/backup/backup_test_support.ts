// Test support: a fake host that keeps the files saved through it and a snapshot of
// every table of a store.
import { catalogue } from '../core/catalogue';
import type { LocalStore } from '../store/database';

export interface SavedFile {
  nomFichier: string;
  contenu: string;
}

// Installs the host entry point; every file saved through it lands in the list returned.
export function fakeHost(failWith: string | null = null): SavedFile[] {
  const saved: SavedFile[] = [];
  (globalThis as Record<string, unknown>)['__KOLVAR_HOTE__'] = {
    invoke: async (command: string, args: Record<string, unknown>) => {
      if (command !== 'enregistrer_fichier_local') throw new Error(`commande inattendue ${command}`);
      if (failWith) throw new Error(failWith);
      const contenu = Buffer.from(String(args['contenuBase64']), 'base64').toString('utf8');
      saved.push({ nomFichier: String(args['nomFichier']), contenu });
      return `/home/chef/Documents/KOLVAR Bativa/${String(args['nomFichier'])}`;
    },
  };
  return saved;
}

// Every row of every table: what "nothing changed" is checked against.
export async function everything(store: LocalStore): Promise<Record<string, unknown[]>> {
  const tables = ['parametres', 'meta', 'journal', 'comptes', ...catalogue().map((module) => module.table)];
  const all: Record<string, unknown[]> = {};
  for (const table of tables) all[table] = await store.db.getAll(table);
  return all;
}
