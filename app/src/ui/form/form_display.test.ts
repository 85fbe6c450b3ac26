// The form display preference: what each stored text reads as, in which layout and
// for which account; the phone rewrite; writing, the user's mark and the sign-in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { KeyValueStore } from '../../platform/key_value_store';
import { memoryStorage } from '../../platform/memory_storage';
import { formDisplayForSignIn, readFormDisplay, writeFormDisplay } from './form_display';

const DEVICE = 'kolvar-form-affichage';
const PHONE = 'kolvar-form-affichage-android';

function memoryStore(entries: Record<string, string> = {}) {
  const storage = memoryStorage();
  for (const [key, value] of Object.entries(entries)) storage.setItem(key, value);
  return { storage, store: new KeyValueStore(() => storage) };
}

const entry = (height: unknown, gap: unknown, extra: Record<string, unknown> = {}) =>
  JSON.stringify({ hauteurChampPx: height, espacementLibellePx: gap, ...extra });

test('each stored entry reads as its height and gap', () => {
  interface Case { name: string; stored: Record<string, string>; phone: boolean; account: string | null; read: [number, number] }
  const cases: Case[] = [
    { name: 'nothing stored, normal layout', stored: {}, phone: false, account: null, read: [44, 8] },
    { name: 'nothing stored, phone layout', stored: {}, phone: true, account: 'a1', read: [40, 2] },
    { name: 'zero and text take the defaults', stored: { [DEVICE]: entry(0, 'huit') }, phone: false, account: null, read: [44, 8] },
    { name: 'out of range is brought in', stored: { [DEVICE]: entry(80, 1) }, phone: false, account: null, read: [56, 2] },
    { name: 'a negative height is brought in', stored: { [DEVICE]: entry(-3, 40) }, phone: false, account: null, read: [40, 16] },
    { name: 'not JSON', stored: { [DEVICE]: '{pas du json' }, phone: false, account: null, read: [44, 8] },
    { name: 'JSON but not an object', stored: { [DEVICE]: '[48, 4]' }, phone: false, account: null, read: [44, 8] },
    { name: 'phone 44/8 not chosen reads as 40/2', stored: { [PHONE]: entry(44, 8) }, phone: true, account: null, read: [40, 2] },
    { name: 'phone 45/8 stays', stored: { [PHONE]: entry(45, 8) }, phone: true, account: null, read: [45, 8] },
    {
      name: 'phone 44/8 chosen by the user stays',
      stored: { [PHONE]: entry(44, 8, { personnaliseParUtilisateur: true }) }, phone: true, account: null, read: [44, 8],
    },
    { name: 'the layouts keep their own keys', stored: { [DEVICE]: entry(50, 10) }, phone: true, account: null, read: [40, 2] },
    {
      name: 'the account\'s entry wins over the device\'s',
      stored: { [DEVICE]: entry(50, 10), [`${DEVICE}-a1`]: entry(48, 4) }, phone: false, account: 'a1', read: [48, 4],
    },
    {
      name: 'without an entry of its own the account reads the device\'s',
      stored: { [DEVICE]: entry(50, 10), [`${DEVICE}-a2`]: entry(48, 4) }, phone: false, account: 'a1', read: [50, 10],
    },
    {
      name: 'before any sign-in the device\'s entry is used',
      stored: { [DEVICE]: entry(50, 10), [`${DEVICE}-a1`]: entry(48, 4) }, phone: false, account: null, read: [50, 10],
    },
  ];
  for (const c of cases) {
    const { store } = memoryStore(c.stored);
    const display = readFormDisplay(store, c.phone, c.account);
    assert.deepEqual([display.fieldHeight, display.labelGap], c.read, c.name);
  }
});

test('the phone rewrite stores the phone defaults for the device and the account', () => {
  const { storage, store } = memoryStore({ [`${PHONE}-a1`]: entry(44, 8, { personnaliseParUtilisateur: false }) });
  readFormDisplay(store, true, 'a1');
  const rewritten = { hauteurChampPx: 40, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 };
  assert.deepEqual(JSON.parse(storage.getItem(PHONE) ?? 'null'), rewritten);
  assert.deepEqual(JSON.parse(storage.getItem(`${PHONE}-a1`) ?? 'null'), rewritten);
  assert.equal(storage.getItem(DEVICE), null, 'the normal layout is left alone');
});

test('writing brings the values into range and keeps or sets the user\'s mark', () => {
  const { storage, store } = memoryStore();
  assert.deepEqual(writeFormDisplay(store, false, 'a1', { fieldHeight: 99, labelGap: 0 }), { fieldHeight: 56, labelGap: 2 });
  const stored = () => JSON.parse(storage.getItem(`${DEVICE}-a1`) ?? 'null') as Record<string, unknown>;
  assert.deepEqual(stored(), { hauteurChampPx: 56, espacementLibellePx: 2, personnaliseParUtilisateur: false, versionSchema: 2 });
  assert.equal(storage.getItem(DEVICE), storage.getItem(`${DEVICE}-a1`), 'written for the device too');

  writeFormDisplay(store, false, 'a1', { fieldHeight: 50, labelGap: 6 }, true);
  writeFormDisplay(store, false, 'a1', { fieldHeight: 51, labelGap: 6 });
  assert.equal(stored()['personnaliseParUtilisateur'], true, 'a write without a mark keeps the stored one');
  writeFormDisplay(store, false, 'a1', { fieldHeight: 44, labelGap: 8 }, false);
  assert.equal(stored()['personnaliseParUtilisateur'], false);

  // A phone user's own 44/8 survives the next read; the same values from a reset do not.
  writeFormDisplay(store, true, null, { fieldHeight: 44, labelGap: 8 }, true);
  assert.deepEqual(readFormDisplay(store, true, null), { fieldHeight: 44, labelGap: 8 });
  writeFormDisplay(store, true, null, { fieldHeight: 44, labelGap: 8 }, false);
  assert.deepEqual(readFormDisplay(store, true, null), { fieldHeight: 40, labelGap: 2 });
});

test('an account that signs in keeps the values shown before, under its own key', () => {
  const { storage, store } = memoryStore({
    [DEVICE]: entry(50, 12), [`${DEVICE}-a1`]: entry(42, 3),
    [PHONE]: entry(44, 8, { personnaliseParUtilisateur: true }), [`${PHONE}-a1`]: entry(41, 3),
  });
  assert.deepEqual(formDisplayForSignIn(store, false, 'a1'), { fieldHeight: 50, labelGap: 12 });
  assert.deepEqual(readFormDisplay(store, false, 'a1'), { fieldHeight: 50, labelGap: 12 });
  // The phone user's own 44/8 goes with the values, so the rewrite leaves it.
  assert.deepEqual(formDisplayForSignIn(store, true, 'a1'), { fieldHeight: 44, labelGap: 8 });
  assert.equal(JSON.parse(storage.getItem(PHONE) ?? 'null').personnaliseParUtilisateur, true);
});

test('a store that cannot be read or written gives the defaults', () => {
  const broken = new KeyValueStore(() => {
    throw new Error('stockage interdit');
  });
  assert.deepEqual(readFormDisplay(broken, true, 'a1'), { fieldHeight: 40, labelGap: 2 });
  assert.deepEqual(writeFormDisplay(broken, false, 'a1', { fieldHeight: 48, labelGap: 4 }), { fieldHeight: 48, labelGap: 4 });
  assert.deepEqual(formDisplayForSignIn(broken, false, 'a1'), { fieldHeight: 44, labelGap: 8 });
});
