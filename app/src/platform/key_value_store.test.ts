import { test } from 'node:test';
import assert from 'node:assert/strict';
import { KeyValueStore } from './key_value_store';
import { memoryStorage } from './memory_storage';

test('texts and JSON values round-trip; removal and unreadable JSON read as absent', () => {
  const storage = memoryStorage();
  const store = new KeyValueStore(() => storage);
  assert.equal(store.read('kolvar-theme'), null);
  store.write('kolvar-theme', 'sombre');
  assert.equal(store.read('kolvar-theme'), 'sombre');
  store.writeJson('kolvar-wifi-offline-queue', [{ op: 'upsert', valeurs: { a: 1 } }]);
  assert.deepEqual(store.readJson('kolvar-wifi-offline-queue'), [{ op: 'upsert', valeurs: { a: 1 } }]);
  store.remove('kolvar-theme');
  assert.equal(store.read('kolvar-theme'), null);
  storage.setItem('kolvar-assistant-draft-v1', '{pas du json');
  assert.equal(store.readJson('kolvar-assistant-draft-v1'), null);
  const cycle: Record<string, unknown> = {};
  cycle['self'] = cycle;
  store.writeJson('kolvar-draft-module1-op', cycle);
  store.writeJson('kolvar-draft-module1-form', undefined);
  assert.equal(storage.length, 2, 'values JSON cannot write are not written');
});

test('a store that cannot be reached, read or written reads as empty and ignores writes', () => {
  const refusing = {
    getItem: () => { throw new Error('SecurityError'); },
    setItem: () => { throw new Error('QuotaExceededError'); },
    removeItem: () => { throw new Error('SecurityError'); },
  } as unknown as Storage;
  const stores = [
    new KeyValueStore(() => refusing),
    new KeyValueStore(() => { throw new Error('localStorage interdit'); }),
    new KeyValueStore(() => undefined),
  ];
  for (const store of stores) {
    assert.equal(store.read('k'), null);
    assert.equal(store.readJson('k'), null);
    assert.doesNotThrow(() => store.write('k', 'v'));
    assert.doesNotThrow(() => store.writeJson('k', [1]));
    assert.doesNotThrow(() => store.remove('k'));
  }
});
