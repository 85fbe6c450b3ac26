import { test } from 'node:test';
import assert from 'node:assert/strict';
import { latestJournal } from '../store/journal';
import { putMeta } from '../store/key_value';
import { bulkDelete, readTable, saveRecord } from '../store/records';
import { readTombstones } from '../store/tombstones';
import { freshStore, loadTestCore, T0, T0_ISO } from '../store/store_fixture';
import type { StoredRecord } from '../types/store';
import { everything, fakeHost } from './backup_test_support';
import { ConflictQueue } from './conflict_queue';
import { hostConflictResolver } from './conflict_resolution';
import { deviceName, exportPackage, importPackage, PACKAGE_INVALID } from './sync_package';

await loadTestCore();

const row = (id: string, version: number, extra: Record<string, unknown> = {}) => ({
  id, op_uuid: `op-${id}-${version}`, version_enregistrement: version, cree_le: T0_ISO, modifie_le: T0_ISO,
  est_exemple: false, est_formation: false, client_nom: 'Ngoma', montant_verse: 100000, ...extra,
});

const packageText = (tables: Record<string, unknown[]>, tombstones: unknown[] = []) =>
  JSON.stringify({ version_format: 1, appareil_emetteur: 'Poste Windows', genere_le: T0_ISO, tables, tombstones });

const SITES = 'chantiers_maconnerie';

test('an export carries real and sample records and the tombstones, never training records', async () => {
  const store = await freshStore();
  await saveRecord(store, SITES, { id: 'reel' }, 'chef');
  await saveRecord(store, SITES, { id: 'essai' }, 'chef', 'formation');
  await saveRecord(store, SITES, { id: 'exemple', est_exemple: true }, 'chef');
  await saveRecord(store, 'devis_encaissements', { id: 'd' }, 'chef');
  await bulkDelete(store, 'devis_encaissements', ['d'], 'chef');
  const saved = fakeHost();
  const outcome = await exportPackage(store);
  assert.equal(outcome.message, 'Paquet de synchronisation exporté (incluant 1 suppression(s)). '
    + `Fichier enregistré dans : /home/chef/Documents/KOLVAR Bativa/sync-btv-${T0}.json`);
  const file = saved[0];
  assert.equal(file?.nomFichier, `sync-btv-${T0}.json`);
  const sent = JSON.parse(file?.contenu ?? '{}') as { tables: Record<string, StoredRecord[]>; tombstones: unknown[];
    appareil_emetteur: string };
  assert.deepEqual(sent.tables[SITES]?.map((r) => r.id).sort(), ['exemple', 'reel']);
  assert.deepEqual(sent.tombstones, await readTombstones(store));
  assert.equal(sent.appareil_emetteur, deviceName());

  fakeHost('Écriture fichier impossible : disque plein');
  assert.deepEqual(await exportPackage(store), {
    message: "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein", failed: true,
  });
});

test('an import merges by version, applies the tombstones and returns the conflicts', async () => {
  const store = await freshStore();
  await putMeta(store, 'tombstones_sync', []);
  const local = [row('v2', 2), row('v3', 3), row('stamps', 4), row('verse', 4), row('parti', 1),
    row('essai', 2, { est_formation: true })];
  for (const r of local) await store.db.put(SITES, r);
  const tombstone = { table: SITES, id: 'parti', deleted_at: T0_ISO, deleted_by: 'poste-2' };
  const text = packageText({
    [SITES]: [
      row('v2', 3, { client_nom: 'Nouveau' }),                       // replaces
      row('v3', 2, { client_nom: 'Ancien' }),                        // ignored
      { ...row('stamps', 4), modifie_le: '2030-01-01T00:00:00.000Z', op_uuid: 'autre' },  // ignored
      row('verse', 4, { montant_verse: 250000 }),                    // conflict
      row('neuf', 1),                                                // added
    ],
    inconnue: [row('x', 1)],
  }, [tombstone]);
  const outcome = await importPackage(store, text, 'chef');
  assert.equal(outcome.message, 'Synchronisation : 1 ajouté(s), 1 mis à jour, 1 supprimé(s), 1 conflit(s) à arbitrer.');
  assert.equal(outcome.failed, false);
  assert.deepEqual(outcome.conflicts.map((c) => [c.table, c.id, c.source, c.distant.montant_verse, c.local.montant_verse]),
    [[SITES, 'verse', 'paquet', 250000, 100000]]);
  const stored = new Map((await readTable(store, SITES)).map((r) => [r.id, r]));
  assert.deepEqual([...stored.keys()].sort(), ['essai', 'neuf', 'stamps', 'v2', 'v3', 'verse']);
  assert.equal(stored.get('v2')?.client_nom, 'Nouveau');
  assert.equal(stored.get('v2')?.op_uuid, 'op-v2-3', 'written as received');
  assert.equal(stored.get('v3')?.client_nom, 'Ngoma');
  assert.equal(stored.get('stamps')?.op_uuid, 'op-stamps-4');
  assert.equal(stored.get('verse')?.montant_verse, 100000, 'a conflict is never settled silently');
  assert.deepEqual(await readTombstones(store), [tombstone]);
  const entries = await latestJournal(store, 5);
  assert.deepEqual(entries.map((e) => `${e.action} ${e.details}`), ['SYNC_TOMBSTONES nb=1']);
});

test('a file that is not a package, or a row without id in the third table, changes nothing', async () => {
  const store = await freshStore();
  for (const r of [row('a', 1), row('b', 1)]) await store.db.put(SITES, r);
  const before = await everything(store);
  for (const text of ['pas du json', '[1, 2]', '']) {
    assert.deepEqual(await importPackage(store, text, 'chef'), { message: PACKAGE_INVALID, failed: true, conflicts: [] });
  }
  const broken = packageText({
    [SITES]: [row('c', 1)], devis_encaissements: [row('d', 1)],
    materiaux_chantier: [row('m', 1), { materiau: 'Sans identifiant' }],
  }, [{ table: SITES, id: 'a', deleted_at: T0_ISO, deleted_by: 'poste-2' }]);
  const outcome = await importPackage(store, broken, 'chef');
  assert.equal(outcome.message, "Échec de l'import, aucune donnée modifiée : une fiche sans identifiant");
  assert.equal(outcome.failed, true);
  assert.deepEqual(await everything(store), before);
});

test('a conflict between versions 4 and 4 is resolved either way as version 5, journalled', async () => {
  for (const [choice, action, kept] of [
    ['local', 'CONFLIT_RESOLU_LOCAL', 100000], ['distant', 'CONFLIT_RESOLU_DISTANT', 250000],
  ] as const) {
    const store = await freshStore();
    await store.db.put(SITES, row('0123456789abcdef', 4));
    const { conflicts } = await importPackage(
      store, packageText({ [SITES]: [row('0123456789abcdef', 4, { montant_verse: 250000 })] }), 'chef');
    const queue = new ConflictQueue();
    let refreshed = 0;
    queue.add(conflicts, hostConflictResolver(store, 'chef', () => (refreshed += 1)));
    assert.equal(queue.count, 1);
    store.clockMs = T0 + 1000;
    const message = await queue.settleFirst(choice);
    assert.equal(message, `Conflit résolu sur 0123456789 (${choice === 'local' ? 'version locale conservée'
      : 'version distante appliquée'}).`);
    assert.equal(queue.count, 0);
    assert.equal(refreshed, 1);
    const [stored] = await readTable(store, SITES);
    assert.equal(stored?.version_enregistrement, 5);
    assert.equal(stored?.montant_verse, kept);
    assert.equal(stored?.modifie_le, '2026-11-05T09:14:04.512Z');
    assert.equal(stored?.cree_le, T0_ISO);
    assert.notEqual(stored?.op_uuid, 'op-0123456789abcdef-4');
    const [entry] = await latestJournal(store, 1);
    assert.deepEqual([entry?.action, entry?.cible, entry?.details],
      [action, `${SITES}:0123456789abcdef`, 'version=5']);
  }
});

test('the queue shows conflicts in order, keeps one whose resolution fails, and drops all when postponed', async () => {
  const queue = new ConflictQueue();
  let changes = 0;
  queue.subscribe(() => (changes += 1));
  const conflict = (id: string) => ({
    table: SITES, id, local: row(id, 1), distant: row(id, 1), source: 'wifi' as const,
  });
  let fail = true;
  queue.add([conflict('a'), conflict('b')], async (c) => {
    if (fail) throw new Error('Hors ligne');
    return c.id;
  });
  queue.add([], async () => '');
  assert.equal(changes, 1);
  await assert.rejects(queue.settleFirst('local'), { message: 'Hors ligne' });
  assert.equal(queue.first?.conflict.id, 'a');
  fail = false;
  assert.equal(await queue.settleFirst('distant'), 'a');
  assert.equal(queue.first?.conflict.id, 'b');
  queue.clear();
  assert.equal(queue.count, 0);
  assert.equal(queue.first, null);
  assert.equal(changes, 3);
});
