// The page of the backup benchmark: the application's own export and restore code over
// 5,000 records, in Chromium on a page served from 127.0.0.1. The host's file saving is
// replaced by a stand-in that keeps the file in memory.
import { exportBackup, restoreBackup } from '../../app/src/backup/backup_file';
import { catalogue } from '../../app/src/core/catalogue';
import { loadCore } from '../../app/src/core/core';
import { openStore } from '../../app/src/store/database';
import type { LocalStore } from '../../app/src/store/database';

const PASS = 'pierre angulaire';

async function fill(store: LocalStore, perModule: number): Promise<number> {
  let count = 0;
  for (const module of catalogue()) {
    const tx = store.db.transaction(module.table, 'readwrite');
    for (let i = 0; i < perModule; i++) {
      const sample = module.exemples[i % module.exemples.length] ?? {};
      void tx.store.put({ ...sample, id: `${module.id}-${i}`, op_uuid: `op-${module.id}-${i}`, version_enregistrement: 1,
        cree_le: '2026-11-05T08:00:00.000Z', modifie_le: '2026-11-05T08:00:00.000Z', est_exemple: false,
        est_formation: false });
      count += 1;
    }
    await tx.done;
  }
  return count;
}

interface Timed { total: number; derivation: number }

// Runs `work` (which reports its phases) and times it whole and its key derivation.
async function timed(work: (report: (phase: string) => void) => Promise<unknown>): Promise<Timed> {
  const start = performance.now();
  let derivationStart = start;
  let derivationEnd = start;
  await work((phase) => {
    if (phase === 'derivation') derivationStart = performance.now();
    else derivationEnd = performance.now();
  });
  return { total: performance.now() - start, derivation: derivationEnd - derivationStart };
}

async function runExport(perModule: number): Promise<Timed & { records: number; fileBytes: number }> {
  await loadCore();
  const store = await openStore();
  const records = await fill(store, perModule);
  let saved = '';
  (window as unknown as Record<string, unknown>)['__KOLVAR_HOTE__'] = {
    invoke: async (_command: string, args: Record<string, unknown>) => {
      saved = String(args['contenuBase64']);
      return '/tmp/sauvegarde.kolvar.json';
    },
  };
  const result = await timed((report) =>
    exportBackup(store, { nomOrganisme: 'Entreprise Mabiala & Fils' }, PASS, PASS, report));
  const binary = atob(saved);
  (window as unknown as Record<string, unknown>)['backupText'] = new TextDecoder().decode(
    Uint8Array.from(binary, (c) => c.charCodeAt(0)));
  store.db.close();
  return { ...result, records, fileBytes: binary.length };
}

async function runRestore(): Promise<Timed & { message: string }> {
  const store = await openStore();
  const text = String((window as unknown as Record<string, unknown>)['backupText']);
  let message = '';
  const result = await timed(async (report) => {
    message = (await restoreBackup(store, text, PASS, 'bench', report)).message;
  });
  store.db.close();
  return { ...result, message };
}

Object.assign(window, { runExport, runRestore });
