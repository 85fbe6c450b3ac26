import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createDecipheriv, pbkdf2Sync } from 'node:crypto';
import { appendJournal, latestJournal, verifyJournal } from '../store/journal';
import { getMeta, getParametre, putParametre } from '../store/key_value';
import { readTable, saveRecord } from '../store/records';
import { freshStore, loadTestCore, T0 } from '../store/store_fixture';
import type { JournalEntry } from '../types/store';
import {
  applyRestore, BACKUP_INVALID, exportBackup, openBackup, PASSPHRASE_TOO_SHORT, PASSPHRASES_DIFFER, restoreBackup,
  restorePreview,
} from './backup_file';
import { everything, fakeHost } from './backup_test_support';
import { nodeBackup } from './node_backup';

await loadTestCore();

const PASS = 'pierre angulaire';

interface Envelope { iterations: number; sel: number[]; iv: number[]; donnees: number[] }

// Decrypts an envelope with node's crypto: the file is readable without the page.
function nodeDecrypt(text: string, passphrase: string): string {
  const envelope = JSON.parse(text) as Envelope;
  const key = pbkdf2Sync(passphrase, Buffer.from(envelope.sel), envelope.iterations, 32, 'sha256');
  const data = Buffer.from(envelope.donnees);
  const decipher = createDecipheriv('aes-256-gcm', key, Buffer.from(envelope.iv));
  decipher.setAuthTag(data.subarray(data.length - 16));
  return Buffer.concat([decipher.update(data.subarray(0, data.length - 16)), decipher.final()]).toString('utf8');
}

async function filledStore() {
  const store = await freshStore();
  await saveRecord(store, 'chantiers_maconnerie', { id: 'c1', client_nom: 'Ngoma', montant_verse: 150000 }, 'chef');
  await saveRecord(store, 'devis_encaissements', { id: 'd1', designation: 'Dalle' }, 'chef');
  await saveRecord(store, 'outillage_caisse', { id: 'f1', designation: 'Essai' }, 'chef', 'formation');
  return store;
}

test('an export is a file node can decrypt, with a fresh salt, IV and ciphertext each time', async () => {
  const store = await filledStore();
  const saved = fakeHost();
  const identity = { nomOrganisme: 'Entreprise Mabiala & Fils', niveaux: ['Pointe-Noire'] };
  const result = await exportBackup(store, identity, PASS, PASS);
  assert.equal(result.ok, true);
  assert.equal(result.message, `Fichier enregistré dans : /home/chef/Documents/KOLVAR Bativa/btv-sauvegarde-${T0}.kolvar.json`);
  await exportBackup(store, identity, PASS, PASS);
  const [first, second] = saved;
  assert.ok(first && second);
  assert.equal(first.nomFichier, `btv-sauvegarde-${T0}.kolvar.json`);
  const [a, b] = [JSON.parse(first.contenu) as Envelope, JSON.parse(second.contenu) as Envelope];
  assert.equal(a.iterations, 600000);
  assert.equal(a.sel.length, 16);
  assert.equal(a.iv.length, 12);
  assert.notDeepEqual(a.sel, b.sel);
  assert.notDeepEqual(a.iv, b.iv);
  assert.notDeepEqual(a.donnees, b.donnees);
  assert.ok(first.contenu.startsWith('{\n  "version": 1,\n  "algorithme": "AES-256-GCM",'));

  const payload = JSON.parse(nodeDecrypt(first.contenu, PASS)) as Record<string, unknown[]>;
  assert.deepEqual(Object.keys(payload), ['application', 'exporte_le', 'structure', 'chantiers_maconnerie',
    'devis_encaissements', 'materiaux_chantier', 'equipe_manoeuvres', 'outillage_caisse', 'journal']);
  // The journal travels with the data; the time of the saved backup is kept for the reminder.
  assert.deepEqual(payload['journal'], await store.db.getAll('journal'));
  assert.ok((payload['journal']?.length ?? 0) > 0);
  assert.equal(await getMeta(store, 'derniere_sauvegarde'), new Date(T0).toISOString());
  assert.deepEqual(payload['structure'], identity);
  // Real, sample and training records alike, envelope included.
  assert.deepEqual(payload['outillage_caisse'], await readTable(store, 'outillage_caisse'));
  assert.deepEqual(payload['chantiers_maconnerie'], await readTable(store, 'chantiers_maconnerie'));
});

test('a passphrase too short, or typed differently the second time, is refused before anything is saved', async () => {
  const store = await filledStore();
  const saved = fakeHost();
  for (const passphrase of ['', 'abcde', 'éèàçù']) {
    await assert.rejects(exportBackup(store, {}, passphrase, passphrase), { message: PASSPHRASE_TOO_SHORT });
    await assert.rejects(restoreBackup(store, nodeBackup({}, passphrase), passphrase, 'chef'),
      { message: PASSPHRASE_TOO_SHORT });
  }
  for (const confirmation of ['', 'pierre angulairE', 'pierre angulaire ']) {
    await assert.rejects(exportBackup(store, {}, PASS, confirmation), { message: PASSPHRASES_DIFFER });
  }
  assert.deepEqual(saved, []);
  assert.equal(await getMeta(store, 'derniere_sauvegarde'), undefined);
});

test('a save that fails is reported as the host said, and no backup exists', async () => {
  const store = await filledStore();
  fakeHost('Écriture fichier impossible : disque plein');
  const result = await exportBackup(store, {}, PASS, PASS);
  assert.equal(result.ok, false);
  assert.equal(result.message, "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein");
  assert.equal(await getMeta(store, 'derniere_sauvegarde'), undefined, 'no backup was made');
});

test('restoring into a fresh store brings back the same records and identity, and journals it', async () => {
  const source = await filledStore();
  const saved = fakeHost();
  const identity = { nomOrganisme: 'Entreprise Mabiala & Fils', paysCode: 'GA' };
  await exportBackup(source, identity, PASS, PASS);
  const file = saved[0]?.contenu ?? '';

  const sourceJournal = (await source.db.getAll('journal')) as JournalEntry[];
  const target = await freshStore();
  let serial = 0;
  target.nextUuid = () => `cible-${++serial}`;
  target.clockMs = T0 + 60000;
  await saveRecord(target, 'materiaux_chantier', { id: 'm-local' }, 'chef');
  // Opening the file writes nothing; its preview counts both sides.
  const before = await everything(target);
  const plan = await openBackup(file, PASS, 'chef');
  assert.deepEqual(await restorePreview(target, plan), {
    exportedAt: new Date(T0).toISOString(),
    registers: [
      { nom: 'Chantiers et clients', fichier: 1, appareil: 0 },
      { nom: 'Devis, métrés et encaissements', fichier: 1, appareil: 0 },
      { nom: 'Matériaux et approvisionnements', fichier: 0, appareil: 1 },
      { nom: 'Équipe, pointage et paie', fichier: 0, appareil: 0 },
      { nom: 'Outillage, matériel et caisse', fichier: 1, appareil: 0 },
    ],
    fileJournal: { entries: sourceJournal.length, brokenAt: null },
    deviceJournal: 1,
  });
  assert.deepEqual(await everything(target), before);
  const restored = await applyRestore(target, plan);
  assert.equal(restored.message, 'Sauvegarde restaurée : 5 module(s), 3 fiche(s). Journal d\'audit repris de la '
    + `sauvegarde : ${sourceJournal.length} entrée(s), suivies de 1 entrée(s) de cet appareil.`);
  assert.deepEqual(restored.structure, identity);
  for (const table of ['chantiers_maconnerie', 'devis_encaissements', 'materiaux_chantier', 'outillage_caisse']) {
    assert.deepEqual(await readTable(target, table), await readTable(source, table), table);
  }
  assert.deepEqual(await getParametre(target, 'structure'), identity);
  // The file's chain, the device's own entry chained after it, then the restore: nothing lost.
  const journal = await latestJournal(target, 10);
  assert.deepEqual(journal.map((entry) => entry.action).reverse(),
    [...sourceJournal.map((entry) => entry.action), 'CREATION', 'RESTAURATION_SAUVEGARDE']);
  for (const entry of sourceJournal) assert.ok(journal.some((kept) => JSON.stringify(kept) === JSON.stringify(entry)));
  assert.deepEqual([journal[0]?.cible, journal[0]?.details, journal[0]?.utilisateur],
    ['base_locale', 'tables=5;lignes=3', 'chef']);
  assert.equal((await verifyJournal(target)).intacte, true);
});

test('a file whose journal does not verify restores the registers and keeps the device\'s journal', async () => {
  const source = await filledStore();
  const entries = (await source.db.getAll('journal')) as JournalEntry[];
  const tampered = entries.map((entry, i) => (i === 1 ? { ...entry, details: 'version=9' } : entry));
  const target = await freshStore();
  await appendJournal(target, { utilisateur: 'chef', action: 'INITIALISATION', cible: 'appareil_maitre', details: '' });
  const file = nodeBackup({ chantiers_maconnerie: [{ id: 'c9' }], journal: tampered }, PASS);
  const plan = await openBackup(file, PASS, 'chef');
  assert.deepEqual((await restorePreview(target, plan)).fileJournal, { entries: entries.length, brokenAt: 1 });
  const restored = await applyRestore(target, plan);
  assert.equal(restored.message, 'Sauvegarde restaurée : 1 module(s), 1 fiche(s). Journal d\'audit de la sauvegarde '
    + 'non repris (anomalie détectée à l\'index 1) : celui de cet appareil est conservé.');
  assert.deepEqual(await readTable(target, 'chantiers_maconnerie'), [{ id: 'c9' }]);
  assert.deepEqual((await latestJournal(target, 5)).map((entry) => entry.action),
    ['RESTAURATION_SAUVEGARDE', 'INITIALISATION']);

  // An older file without journal: the device's journal goes on as before.
  const older = await applyRestore(target, await openBackup(nodeBackup({ outillage_caisse: [] }, PASS), PASS, 'chef'));
  assert.equal(older.message, 'Sauvegarde restaurée : 1 module(s), 0 fiche(s).');
  assert.equal((await latestJournal(target, 5)).length, 3);
  assert.equal((await verifyJournal(target)).intacte, true);
});

test('a wrong passphrase, an altered byte or a file that is not a backup changes nothing', async () => {
  const store = await filledStore();
  await putParametre(store, 'structure', { nomOrganisme: 'Avant' });
  const payload = { structure: { nomOrganisme: 'Après' }, chantiers_maconnerie: [] };
  const good = nodeBackup(payload, PASS);
  const flipped = (key: 'donnees' | 'iv' | 'sel') => {
    const envelope = JSON.parse(good) as Record<string, number[]>;
    const bytes = envelope[key] ?? [];
    bytes[0] = (bytes[0] ?? 0) ^ 0x01;
    return JSON.stringify(envelope);
  };
  const before = await everything(store);
  const cases: [string, string, string][] = [
    ['wrong passphrase', good, 'pierre angulairE'],
    ['flipped donnees', flipped('donnees'), PASS], ['flipped iv', flipped('iv'), PASS], ['flipped sel', flipped('sel'), PASS],
    ['a package, not a backup', JSON.stringify({ version_format: 1, tables: {} }), PASS],
    ['not JSON', 'sauvegarde', PASS],
    ['an encrypted payload that is not an object', nodeBackup('texte', PASS), PASS],
  ];
  for (const [what, file, passphrase] of cases) {
    await assert.rejects(restoreBackup(store, file, passphrase, 'chef'), { message: BACKUP_INVALID }, what);
  }
  assert.deepEqual(await everything(store), before);
  // The same file with its passphrase does restore.
  assert.equal((await restoreBackup(store, good, PASS, 'chef')).message, 'Sauvegarde restaurée : 1 module(s), 0 fiche(s).');
});

test('a row without id in the third table makes the whole restore fail: every table stays as it was', async () => {
  const store = await filledStore();
  await saveRecord(store, 'materiaux_chantier', { id: 'm1', materiau: 'Ciment' }, 'chef');
  const before = await everything(store);
  const file = nodeBackup({
    structure: { nomOrganisme: 'Nouveau' },
    chantiers_maconnerie: [{ id: 'x1' }], devis_encaissements: [],
    materiaux_chantier: [{ id: 'x2' }, { materiau: 'Sans identifiant' }],
    equipe_manoeuvres: [{ id: 'x3' }], outillage_caisse: [],
  }, PASS);
  await assert.rejects(restoreBackup(store, file, PASS, 'chef'),
    { message: 'Échec de la restauration, aucune donnée modifiée : une fiche sans identifiant' });
  assert.deepEqual(await everything(store), before);
});
