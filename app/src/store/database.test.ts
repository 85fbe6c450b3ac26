import { test } from 'node:test';
import assert from 'node:assert/strict';
import { databaseName, openStore } from './database';
import { getMeta, getParametre, putMeta, putParametre } from './key_value';
import { freshStore, loadTestCore } from './store_fixture';

await loadTestCore();

test('the database is named after the package identifier', () => {
  assert.equal(databaseName('com.kolvar.bativa'), 'kolvar_com_kolvar_bativa');
  assert.equal(databaseName('a-b c_é9'), 'kolvar_a_b_c__9');
});

test('the first open creates every table with its key and indexes, at layout version 1', async () => {
  const store = await freshStore();
  assert.equal(store.db.name, 'kolvar_com_kolvar_bativa');
  assert.equal(store.db.version, 1);
  const envelope = ['cree_le', 'est_exemple', 'est_formation'];
  const expected: Record<string, [string, string[]]> = {
    comptes: ['id', ['identifiant', 'role', 'actif']],
    parametres: ['cle', []],
    journal: ['id', ['horodatage', 'action', 'cible']],
    meta: ['cle', []],
    formation: ['id', ['apprenant_id', 'module_id', 'etat']],
    chantiers_maconnerie: ['id', [...envelope, 'code_chantier', 'client_nom', 'type_ouvrage', 'quartier']],
    devis_encaissements: ['id', [...envelope, 'numero_piece', 'date_piece', 'code_chantier', 'designation']],
    materiaux_chantier: ['id', [...envelope, 'reference_bon', 'date_achat', 'code_chantier', 'materiau']],
    equipe_manoeuvres: ['id', [...envelope, 'reference_paie', 'date_paie', 'nom_complet', 'poste']],
    outillage_caisse: ['id', [...envelope, 'reference_mvt', 'date_mvt', 'type_mouvement', 'designation']],
  };
  assert.deepEqual([...store.db.objectStoreNames].sort(), Object.keys(expected).sort());
  const tx = store.db.transaction([...store.db.objectStoreNames]);
  for (const [name, [key, indexes]] of Object.entries(expected)) {
    const table = tx.objectStore(name);
    assert.equal(table.keyPath, key, name);
    assert.equal(table.autoIncrement, false, name);
    assert.deepEqual([...table.indexNames], [...indexes].sort(), name);
    for (const index of indexes) assert.equal(table.index(index).keyPath, index, `${name}.${index}`);
  }
});

test('parametres and meta keep values by cle across a reopening', async () => {
  const store = await freshStore();
  assert.equal(await getParametre(store, 'structure'), undefined);
  await putParametre(store, 'structure', { nomOrganisme: 'Kolvar BTP', niveaux: ['A', 'B'] });
  await putMeta(store, 'invitations_equipe', [{ code: '123456' }]);
  await putMeta(store, 'invitations_equipe', []);
  store.db.close();
  const reopened = await openStore();
  assert.deepEqual(await getParametre(reopened, 'structure'), { nomOrganisme: 'Kolvar BTP', niveaux: ['A', 'B'] });
  assert.deepEqual(await getMeta(reopened, 'invitations_equipe'), []);
  assert.deepEqual(await reopened.db.getAll('meta'), [{ cle: 'invitations_equipe', valeur: [] }]);
});
