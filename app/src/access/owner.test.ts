import { test } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage } from '../platform/memory_storage';
import { latestJournal, verifyJournal } from '../store/journal';
import { getParametre } from '../store/key_value';
import { readTable } from '../store/records';
import { freshStore, loadTestCore, T0_ISO } from '../store/store_fixture';
import type { Account } from '../types/store';
import { createOwner } from './owner';
import { SESSION_KEY } from './session';
import { unlock } from './unlock';

await loadTestCore();

const SALT = '00112233445566778899aabbccddeeff';
const fakeHash = async (secret: string, selHex: string) => `h(${secret},${selHex})`;
const structure = { nomOrganisme: 'Kolvar BTP', signataireNom: 'Jean Kouassi', villeSignature: 'Abidjan' };

test('owner creation stores the account, the identity and the first journal entry, then the session', async () => {
  globalThis.sessionStorage = memoryStorage();
  const store = await freshStore();
  const account = await createOwner(store, { identifiant: '  Alice ', pin: '123456', structure }, fakeHash, () => SALT);
  assert.deepEqual(account, {
    id: 'id-0001', identifiant: 'Alice', nom_affiche: 'Alice', nom_complet: 'Jean Kouassi', role: 'proprietaire',
    sel_hex: SALT, pin_hash_hex: `h(123456,${SALT})`, actif: true, cree_le: T0_ISO,
  });
  assert.deepEqual(await readTable<Account>(store, 'comptes'), [account]);
  assert.deepEqual(await getParametre(store, 'structure'), structure);
  const [entry] = await latestJournal(store, 5);
  assert.deepEqual(
    [entry?.utilisateur, entry?.action, entry?.cible, entry?.details, entry?.hash_precedent, entry?.horodatage],
    ['Alice', 'INITIALISATION', 'appareil_maitre', 'Kolvar BTP', '0'.repeat(64), T0_ISO],
  );
  assert.equal((await verifyJournal(store)).nombre, 1);
  assert.equal(sessionStorage.getItem(SESSION_KEY), 'id-0001');
});

test('the full name is the signatory name, else the identifiant', async () => {
  const names = [['Awa Traoré', 'Awa Traoré'], ['', 'chef'], ['   ', 'chef'], [undefined, 'chef']] as const;
  for (const [signataireNom, expected] of names) {
    const store = await freshStore();
    const input = { identifiant: 'chef', pin: '123456', structure: { nomOrganisme: '', signataireNom } };
    const account = await createOwner(store, input, fakeHash, () => SALT);
    assert.equal(account.nom_complet, expected, String(signataireNom));
    assert.equal((await latestJournal(store, 1))[0]?.details, '');
  }
});

test('a failed owner creation leaves no account, no identity, no entry and no session', async (t) => {
  type Store = Awaited<ReturnType<typeof freshStore>>;
  const failures: [string, (store: Store) => Promise<unknown>, typeof fakeHash][] = [
    ['the hash fails', async () => undefined, () => Promise.reject(new Error('calcul impossible'))],
    ['the journal append fails', async (store) => {
      // An entry already holds the id the new entry gets.
      await store.db.put('journal', { id: 'pris', horodatage: '2026-01-01T00:00:00.000Z' });
      store.nextUuid = () => 'pris';
    }, fakeHash],
  ];
  for (const [name, setUp, hash] of failures) {
    await t.test(name, async () => {
      globalThis.sessionStorage = memoryStorage();
      const store = await freshStore();
      await setUp(store);
      const journalBefore = await store.db.getAll('journal');
      await assert.rejects(createOwner(store, { identifiant: 'a', pin: '123456', structure }, hash, () => SALT));
      assert.deepEqual(await readTable(store, 'comptes'), []);
      assert.equal(await getParametre(store, 'structure'), undefined);
      assert.deepEqual(await store.db.getAll('journal'), journalBefore);
      assert.equal(sessionStorage.getItem(SESSION_KEY), null);
    });
  }
});

test('the owner unlocks with the identifiant in capitals and the PIN hashed by WebCrypto', async () => {
  globalThis.sessionStorage = memoryStorage();
  const store = await freshStore();
  const owner = await createOwner(store, { identifiant: 'Alice', pin: '482913', structure });
  assert.match(owner.sel_hex, /^[0-9a-f]{32}$/);
  assert.match(owner.pin_hash_hex, /^[0-9a-f]{64}$/);
  sessionStorage.clear();
  const accounts = await readTable<Account>(store, 'comptes');
  assert.deepEqual(await unlock(accounts, 'ALICE', '482914'),
    { ok: false, message: 'Code PIN incorrect. Veuillez réessayer.', clearPin: true });
  assert.deepEqual(await unlock(accounts, 'ALICE', '482913'), { ok: true, account: owner });
  assert.equal(sessionStorage.getItem(SESSION_KEY), owner.id);
});
