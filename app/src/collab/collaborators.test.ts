import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pbkdf2Sync } from 'node:crypto';
import { credentialHash } from '../access/credential_hash';
import { latestJournal } from '../store/journal';
import { readTable } from '../store/records';
import { freshStore, loadTestCore, T0_ISO } from '../store/store_fixture';
import type { TestStore } from '../store/store_fixture';
import type { Account } from '../types/store';
import { ACCOUNTS_TABLE } from '../ui/shell/accounts_list';
import { createCollaborator, OWNER_KEPT, OWNER_OWN_PIN, resetAccess, setAccess } from './collaborators';
import type { NewCollaborator } from './collaborators';

await loadTestCore();

// A recognisable stand-in for PBKDF2 where the digits themselves are not under test.
const fakeHash = async (secret: string, sel: string) => `h(${secret},${sel})`;
const salts = (...values: string[]) => () => values.shift() ?? 'sel-de-trop';

const OWNER: Account = {
  id: 'o', identifiant: 'Chef', nom_affiche: 'Chef', nom_complet: 'Chef Mbemba', role: 'proprietaire',
  sel_hex: 's', pin_hash_hex: 'p', actif: true, cree_le: T0_ISO,
};

const paul: NewCollaborator = {
  nom_complet: '  Paul Ngoma ', identifiant: ' Paul ', mot_de_passe: 'chantier', pin: '246810',
  telephone_whatsapp: ' +242 06 123 45 67 ', role: 'operateur',
};

async function withOwner(): Promise<TestStore> {
  const store = await freshStore();
  await store.db.put(ACCOUNTS_TABLE, OWNER);
  return store;
}

const journalOf = async (store: TestStore) =>
  (await latestJournal(store, 20)).reverse().map((e) => `${e.utilisateur} ${e.action} ${e.cible} ${e.details}`);

test('a new collaborator is stored lower-cased, trimmed, to personalise, with hashes a phone reproduces', async () => {
  const store = await withOwner();
  const sel = '00112233445566778899aabbccddeeff';
  const result = await createCollaborator(store, paul, 'Chef', credentialHash, salts(sel));
  assert.equal(result.ok, true);
  const stored = (await store.db.get(ACCOUNTS_TABLE, 'id-0001')) as Account;
  const expected = (secret: string) => pbkdf2Sync(secret, Buffer.from(sel, 'hex'), 600000, 32, 'sha256').toString('hex');
  assert.deepEqual(stored, {
    id: 'id-0001', identifiant: 'paul', nom_affiche: 'paul', nom_complet: 'Paul Ngoma', role: 'operateur',
    sel_hex: sel, pin_hash_hex: expected('246810'), mot_de_passe_hash_hex: expected('chantier'), actif: true,
    premier_acces: true, telephone_whatsapp: '+242 06 123 45 67', cree_le: T0_ISO,
  });
  assert.deepEqual(await journalOf(store), ['Chef AJOUT_COLLABORATEUR paul operateur']);
});

test('a creation is refused with its message and writes nothing', async () => {
  const cases: [string, Partial<NewCollaborator>, string][] = [
    ['empty name', { nom_complet: '   ' },
      "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres."],
    ['short password', { mot_de_passe: 'abcde' },
      "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres."],
    ['five-digit PIN', { pin: '12345' },
      "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres."],
    ["the owner's identifiant in another case", { identifiant: 'CHEF' }, 'Cet identifiant existe déjà sur cet appareil.'],
  ];
  for (const [name, change, message] of cases) {
    const store = await withOwner();
    const result = await createCollaborator(store, { ...paul, ...change }, 'Chef', fakeHash, salts('s1'));
    assert.deepEqual(result, { ok: false, message }, name);
    assert.equal((await readTable(store, ACCOUNTS_TABLE)).length, 1, name);
    assert.deepEqual(await latestJournal(store, 5), [], name);
  }
});

test('two creations of one name typed at once store one account', async () => {
  const store = await withOwner();
  const results = await Promise.all([
    createCollaborator(store, paul, 'Chef', fakeHash, salts('s1')),
    createCollaborator(store, { ...paul, identifiant: 'PAUL' }, 'Chef', fakeHash, salts('s2')),
  ]);
  assert.deepEqual(results.map((r) => r.ok).sort(), [false, true]);
  assert.deepEqual((await readTable<Account>(store, ACCOUNTS_TABLE)).map((a) => a.identifiant).sort(), ['Chef', 'paul']);
});

test('revoking and restoring access flip actif with their journal entries; the owner cannot be revoked', async () => {
  const store = await withOwner();
  const created = await createCollaborator(store, { ...paul, role: 'gestionnaire' }, 'Chef', fakeHash, salts('s1'));
  assert.ok(created.ok);
  const id = created.account.id;
  assert.equal((await setAccess(store, id, false, 'Chef')).ok, true);
  assert.equal(((await store.db.get(ACCOUNTS_TABLE, id)) as Account).actif, false);
  assert.equal((await setAccess(store, id, true, 'Chef')).ok, true);
  assert.equal(((await store.db.get(ACCOUNTS_TABLE, id)) as Account).actif, true);
  assert.deepEqual(await setAccess(store, 'o', false, 'Chef'), { ok: false, message: OWNER_KEPT });
  assert.equal(((await store.db.get(ACCOUNTS_TABLE, 'o')) as Account).actif, true);
  assert.deepEqual((await journalOf(store)).slice(1), [
    'Chef REVOCATION_COLLAB paul gestionnaire',
    'Chef REACTIVATION_COLLAB paul gestionnaire',
  ]);
});

test('new initial credentials take a new salt and a first access to personalise again', async () => {
  const store = await withOwner();
  const created = await createCollaborator(store, paul, 'Chef', fakeHash, salts('s1'));
  assert.ok(created.ok);
  await store.db.put(ACCOUNTS_TABLE, { ...created.account, premier_acces: false, role: 'lecteur', actif: true });
  const refused = await resetAccess(store, created.account.id, { password: 'court', pin: '111111' }, 'Chef', fakeHash, salts('s2'));
  assert.equal(refused.ok, false);
  const done = await resetAccess(store, created.account.id, { password: 'nouveau1', pin: '135790' }, 'Chef', fakeHash, salts('s2'));
  assert.equal(done.ok, true);
  const stored = (await store.db.get(ACCOUNTS_TABLE, created.account.id)) as Account;
  assert.deepEqual([stored.sel_hex, stored.pin_hash_hex, stored.mot_de_passe_hash_hex, stored.premier_acces, stored.role],
    ['s2', 'h(135790,s2)', 'h(nouveau1,s2)', true, 'lecteur']);
  assert.deepEqual(await resetAccess(store, 'o', { password: 'nouveau1', pin: '135790' }, 'Chef', fakeHash, salts('s3')),
    { ok: false, message: OWNER_OWN_PIN });
  assert.deepEqual((await journalOf(store)).at(-1), 'Chef REINITIALISATION_ACCES paul lecteur');
});
