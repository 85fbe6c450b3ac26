import { test } from 'node:test';
import assert from 'node:assert/strict';
import { latestJournal, verifyJournal } from '../../store/journal';
import { getParametre } from '../../store/key_value';
import { freshStore, loadTestCore } from '../../store/store_fixture';
import { overDefaults } from './organisation_identity';
import { storeIdentity } from './save_identity';

await loadTestCore();

test('saving the identity stores it whole and journals MAJ_PARAMETRES by the user', async () => {
  const store = await freshStore();
  const identity = { ...overDefaults({ nomOrganisme: 'BTP Mabiala', ancien: 3 }), apposerCachet: true };
  await storeIdentity(store, identity, 'Chef');
  await storeIdentity(store, { ...identity, nomOrganisme: '' }, null);
  assert.deepEqual(await getParametre(store, 'structure'), { ...identity, nomOrganisme: '' });
  const entries = (await latestJournal(store, 5)).map((e) => [e.utilisateur, e.action, e.cible, e.details]);
  assert.deepEqual(entries, [
    ['proprietaire', 'MAJ_PARAMETRES', 'structure', ''],
    ['Chef', 'MAJ_PARAMETRES', 'structure', 'BTP Mabiala'],
  ]);
  assert.equal((await verifyJournal(store)).intacte, true);
});

test('a failed journal entry leaves the stored identity as it was', async () => {
  const store = await freshStore();
  await storeIdentity(store, overDefaults({ nomOrganisme: 'Avant' }), 'Chef');
  await store.db.put('journal', { id: 'pris', horodatage: '2026-01-01T00:00:00.000Z' });
  store.nextUuid = () => 'pris';
  await assert.rejects(storeIdentity(store, overDefaults({ nomOrganisme: 'Après' }), 'Chef'));
  assert.equal((await getParametre(store, 'structure') as { nomOrganisme: string }).nomOrganisme, 'Avant');
});
