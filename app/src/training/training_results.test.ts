import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildSnapshot } from '../collab/snapshot';
import { gradeQuiz } from '../core/training';
import { latestJournal } from '../store/journal';
import { readCounts } from '../store/record_port';
import { readTable, saveRecord } from '../store/records';
import { freshStore, loadTestCore, T0 } from '../store/store_fixture';
import type { StoredRecord } from '../types/store';
import { countTrainingRecords, readLearnerResults, storeResult } from './training_results';

await loadTestCore();

const SITES = 'chantiers_maconnerie';

test('a training record is stored apart: no journal entry, out of the counts and the snapshot', async () => {
  const store = await freshStore();
  await saveRecord(store, SITES, { id: 'reel', code_chantier: 'CHA-1' }, 'chef');
  const journalled = await latestJournal(store, 10);
  assert.equal(journalled.length, 1);
  await saveRecord(store, SITES, { id: 'essai', code_chantier: 'CHA-2' }, 'chef', 'formation');
  await saveRecord(store, 'outillage_caisse', { id: 'essai-caisse' }, 'paul', 'formation');

  assert.deepEqual(await latestJournal(store, 10), journalled, 'the training save added no journal entry');
  const stored = await readTable<StoredRecord>(store, SITES);
  assert.deepEqual(stored.map((row) => [row.id, row.est_formation]), [['essai', true], ['reel', false]]);
  assert.equal((await readCounts(store))['module1'], 1);
  assert.deepEqual(await countTrainingRecords(store),
    { module1: 1, module2: 0, module3: 0, module4: 0, module5: 1 });
  const snapshot = JSON.parse(await buildSnapshot(store.db, { invitations: [] })) as {
    tables: Record<string, { id: string }[]>;
  };
  assert.deepEqual(snapshot.tables[SITES]?.map((row) => row.id), ['reel']);
  assert.deepEqual(snapshot.tables['outillage_caisse'], []);
});

test('grading through the store: refused quiz stores nothing, a later failure keeps the pass', async () => {
  const store = await freshStore();
  const now = new Date(T0);
  const refused = gradeQuiz('module1', [0, 1, null, 0, 1], null, 'Awa', now);
  assert.deepEqual(refused, { refus: 'Répondez à l\'ensemble des 5 questions avant de valider votre évaluation.' });
  assert.deepEqual(await readLearnerResults(store, 'Awa'), []);

  const passed = gradeQuiz('module1', [0, 1, 1, 0, 0], null, 'Awa', now);
  assert.ok(!('refus' in passed));
  await storeResult(store, passed.resultat);
  const later = gradeQuiz('module1', [0, 0, 0, 0, 2], passed.resultat, 'Awa', new Date(T0 + 86_400_000));
  assert.ok(!('refus' in later));
  assert.equal(later.message,
    'Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.');
  await storeResult(store, later.resultat);
  await storeResult(store, { ...passed.resultat, id: 'Paul::module1', apprenant_id: 'Paul' });

  const [kept, ...others] = await readLearnerResults(store, 'Awa');
  assert.deepEqual(others, []);
  assert.equal(kept?.note, 16);
  assert.equal(kept?.etat, 'reussi');
  assert.equal(kept?.date_reussite, passed.resultat.date_reussite);
  assert.equal(kept?.reference, `CERT-BTV-MODULE1-${String(T0).slice(-4)}`);
});
