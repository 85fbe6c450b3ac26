import { test } from 'node:test';
import assert from 'node:assert/strict';
import { KeyValueStore } from '../../platform/key_value_store';
import { readTheme, storeTheme, THEME_KEY } from './theme';

test('the theme is read as sombre only when stored so, and written for the device and the account', () => {
  const map = new Map<string, string>();
  const store = new KeyValueStore(() => ({
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => void map.set(k, v),
    removeItem: (k: string) => void map.delete(k),
  }) as unknown as Storage);
  for (const [stored, theme] of [[null, 'clair'], ['sombre', 'sombre'], ['SOMBRE', 'clair'], ['bleu', 'clair']] as const) {
    if (stored === null) map.delete(THEME_KEY); else map.set(THEME_KEY, stored);
    assert.equal(readTheme(store), theme, String(stored));
  }
  storeTheme(store, 'sombre', null);
  assert.deepEqual([...map.entries()], [[THEME_KEY, 'sombre']]);
  storeTheme(store, 'clair', 'compte-1');
  assert.equal(map.get(THEME_KEY), 'clair');
  assert.equal(map.get('kolvar-theme-compte-1'), 'clair');
  const failing = new KeyValueStore(() => { throw new Error('interdit'); });
  assert.equal(readTheme(failing), 'clair');
  assert.doesNotThrow(() => storeTheme(failing, 'sombre', 'x'));
});
