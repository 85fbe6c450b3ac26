import { test } from 'node:test';
import assert from 'node:assert/strict';
import { latestJournal, verifyJournal } from '../store/journal';
import { readTable } from '../store/records';
import { freshStore, loadTestCore } from '../store/store_fixture';
import type { TestStore } from '../store/store_fixture';
import type { Account } from '../types/store';
import { changeOwnPin, CHANGED_MEANWHILE } from './pin_change';

await loadTestCore();

const OLD_SALT = '00112233445566778899aabbccddeeff';
const NEW_SALT = 'ffeeddccbbaa99887766554433221100';
const fakeHash = async (secret: string, selHex: string) => `h(${secret},${selHex})`;

const owner: Account = {
  id: 'u-owner', identifiant: 'Chef', nom_affiche: 'Chef', nom_complet: 'Yao Koffi', role: 'proprietaire',
  sel_hex: OLD_SALT, pin_hash_hex: `h(123456,${OLD_SALT})`, actif: true, cree_le: '2026-11-01T00:00:00.000Z',
};

async function storeWith(account: Account): Promise<TestStore> {
  const store = await freshStore();
  await store.db.put('comptes', account);
  return store;
}

const change = (store: TestStore, currentPin: string, newPin: string, confirmation = newPin) =>
  changeOwnPin(store, 'u-owner', { currentPin, newPin, confirmation }, fakeHash, () => NEW_SALT);

test('a PIN change stores a new salt and hash with a journal entry that names no secret', async () => {
  const store = await storeWith(owner);
  const result = await change(store, '123456', '908172');
  const expected = { ...owner, sel_hex: NEW_SALT, pin_hash_hex: `h(908172,${NEW_SALT})` };
  assert.deepEqual(result, { ok: true, account: expected });
  assert.deepEqual(await readTable<Account>(store, 'comptes'), [expected]);
  const [entry] = await latestJournal(store, 5);
  assert.deepEqual([entry?.utilisateur, entry?.action, entry?.cible], ['Chef', 'MAJ_PIN', 'Chef']);
  for (const secret of ['123456', '908172', NEW_SALT, OLD_SALT]) {
    assert.ok(!JSON.stringify(entry).includes(secret), `the entry holds ${secret}`);
  }
  assert.equal((await verifyJournal(store)).intacte, true);
});

test('a refused PIN change writes nothing', async () => {
  const cases: [string, string, string, string][] = [
    ['12345', '654321', '654321', 'Saisissez votre code PIN actuel à 6 chiffres.'],
    ['123456', '6543', '6543', 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.'],
    ['123456', '654321', '654322', 'La confirmation du nouveau PIN ne correspond pas.'],
    ['123456', '123456', '123456', 'Choisissez un PIN personnel différent du PIN actuel.'],
    ['111111', '654321', '654321', 'Code PIN incorrect. Veuillez réessayer.'],
  ];
  for (const [current, next, confirmation, message] of cases) {
    const store = await storeWith(owner);
    assert.deepEqual(await change(store, current, next, confirmation), { ok: false, message }, message);
    assert.deepEqual(await readTable<Account>(store, 'comptes'), [owner], message);
    assert.deepEqual(await latestJournal(store, 5), [], message);
  }
});

test('an account with a password keeps the salt both hashes share', async () => {
  const collaborator = { ...owner, mot_de_passe_hash_hex: `h(motdepasse,${OLD_SALT})` };
  const store = await storeWith(collaborator);
  const result = await change(store, '123456', '908172');
  assert.ok(result.ok);
  assert.equal(result.account.sel_hex, OLD_SALT);
  assert.equal(result.account.pin_hash_hex, `h(908172,${OLD_SALT})`);
  assert.equal(result.account.mot_de_passe_hash_hex, collaborator.mot_de_passe_hash_hex);
});

test('the account and the entry are written together or not at all', async () => {
  // The journal append fails: an entry already holds the id the new one gets.
  const store = await storeWith(owner);
  await store.db.put('journal', { id: 'pris', horodatage: '2026-01-01T00:00:00.000Z' });
  store.nextUuid = () => 'pris';
  await assert.rejects(change(store, '123456', '908172'));
  assert.deepEqual(await readTable<Account>(store, 'comptes'), [owner]);

  // The PIN was changed elsewhere between the check and the write.
  const raced = await storeWith(owner);
  const slowHash = async (secret: string, selHex: string) => {
    if (secret === '908172') await raced.db.put('comptes', { ...owner, pin_hash_hex: 'autre' });
    return fakeHash(secret, selHex);
  };
  const result = await changeOwnPin(raced, 'u-owner', { currentPin: '123456', newPin: '908172', confirmation: '908172' },
    slowHash, () => NEW_SALT);
  assert.deepEqual(result, { ok: false, message: CHANGED_MEANWHILE });
  assert.equal((await readTable<Account>(raced, 'comptes'))[0]?.pin_hash_hex, 'autre');
  assert.deepEqual(await latestJournal(raced, 5), []);
});
