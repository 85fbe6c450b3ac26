import { test } from 'node:test';
import assert from 'node:assert/strict';
import { memoryStorage } from '../platform/memory_storage';
import { loadTestCore } from '../store/store_fixture';
import type { Account } from '../types/store';
import { BAD_SALT, CredentialHashError } from './credential_hash';
import { endSession, SESSION_KEY, sessionAccount, startSession } from './session';
import { unlock } from './unlock';

await loadTestCore();

const fakeHash = async (secret: string, selHex: string) => {
  if (selHex === 'illisible') throw new CredentialHashError(BAD_SALT);
  return `h(${secret},${selHex})`;
};
const account = (id: string, identifiant: string, actif: boolean, pin: string, sel = `sel-${id}`): Account => ({
  id, identifiant, nom_affiche: identifiant, nom_complet: identifiant, role: 'operateur', sel_hex: sel,
  pin_hash_hex: `h(${pin},${sel})`, actif, cree_le: '2026-11-05T09:14:03.512Z',
});
const accounts = [
  account('u1', 'Alice', true, '111111'),
  account('u2', 'paul', false, '222222'),
  account('u3', 'awa', true, '333333', 'illisible'),
];

test('unlock refuses with the first failing check, in order, and opens no session', async () => {
  globalThis.sessionStorage = memoryStorage();
  const cases: [string, string, string, boolean][] = [
    ['   ', 'abc', 'Sélectionnez ou saisissez votre identifiant.', false],
    ['inconnu', '12345', 'Saisissez votre code PIN personnel à 6 chiffres.', false],
    ['alice', '１２３４５６', 'Saisissez votre code PIN personnel à 6 chiffres.', false],
    ['inconnu', '111111', 'Identifiant introuvable sur cet appareil.', false],
    ['Paul', '222222', 'Ce compte a été révoqué par le Propriétaire.', false],
    ['alice', '111112', 'Code PIN incorrect. Veuillez réessayer.', true],
    ['awa', '333333', 'Code PIN incorrect. Veuillez réessayer.', true],
  ];
  for (const [identifiant, pin, message, clearPin] of cases) {
    const result = await unlock(accounts, identifiant, pin, fakeHash);
    assert.deepEqual(result, { ok: false, message, clearPin }, `${identifiant} ${pin}`);
  }
  assert.equal(sessionStorage.length, 0);
});

test('the right PIN of an active account opens its session, whatever the case of the identifiant', async () => {
  globalThis.sessionStorage = memoryStorage();
  assert.deepEqual(await unlock(accounts, ' aLiCe ', '111111', fakeHash), { ok: true, account: accounts[0] });
  assert.equal(sessionStorage.getItem(SESSION_KEY), 'u1');
});

test('a hash that fails for another reason than the salt reaches the caller', async () => {
  await assert.rejects(unlock(accounts, 'alice', '111111', () => Promise.reject(new Error('worker perdu'))), /worker perdu/);
});

test('at start-up the session entry signs in only an active account it names', () => {
  globalThis.sessionStorage = memoryStorage();
  assert.equal(sessionAccount(accounts), null);
  for (const [uid, expected] of [['u1', accounts[0]], ['u2', null], ['u9', null], ['', null]] as const) {
    startSession(uid);
    assert.equal(sessionAccount(accounts), expected, uid);
  }
  startSession('u1');
  endSession();
  assert.equal(sessionStorage.getItem(SESSION_KEY), null);
  assert.equal(sessionAccount(accounts), null);
});
