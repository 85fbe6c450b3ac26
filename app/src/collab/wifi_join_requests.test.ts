import { test } from 'node:test';
import assert from 'node:assert/strict';
import { joinWithCode, readSalt, signInRequest } from './wifi_join_requests';
import type { Fetch } from './wifi_api';
import type { SignInRequest } from './wifi_join_requests';

// A fake server answering every request with `answer`, writing down what was asked.
function fake(answer: (() => Response) | 'injoignable') {
  const asked: { url: string; method: string; body: unknown; cache: string | undefined }[] = [];
  const fetch: Fetch = async (url, init) => {
    asked.push({
      url, method: init?.method ?? 'GET', body: init?.body ? JSON.parse(String(init.body)) : null, cache: init?.cache,
    });
    if (answer === 'injoignable') throw new TypeError('Failed to fetch');
    return answer();
  };
  return { asked, fetch };
}

test('the join requests go to their routes and give the body whatever the status', async () => {
  const refused = () => new Response(JSON.stringify({ ok: false, erreur: 'Code PIN incorrect.' }), { status: 401 });
  const salt = fake(refused);
  assert.deepEqual(await readSalt('  Élodie N\'Guessan ', salt.fetch),
    { reached: true, body: { ok: false, erreur: 'Code PIN incorrect.' } });
  assert.deepEqual(salt.asked, [{
    url: "/api/wifi/salt?identifiant=%C3%A9lodie%20n'guessan", method: 'GET', body: null, cache: 'no-store',
  }]);

  const join = fake(() => new Response('<!doctype html>', { status: 502 }));
  assert.deepEqual(await joinWithCode(' 004217 ', 'iPhone / iPad', join.fetch), { reached: true, body: {} });
  assert.deepEqual(join.asked, [{
    url: '/api/wifi/rejoindre', method: 'POST', body: { code: '004217', device_label: 'iPhone / iPad' }, cache: 'no-store',
  }]);

  const request = { identifiant: 'paul', pin_hash_hex: 'a' } as SignInRequest;
  const login = fake('injoignable');
  assert.deepEqual(await signInRequest(request, login.fetch), { reached: false });
  assert.deepEqual(login.asked.map((a) => [a.url, a.method, a.body]), [['/api/wifi/login', 'POST', request]]);

  const list = fake(() => new Response('[1, 2]', { status: 200 }));
  assert.deepEqual(await signInRequest(request, list.fetch), { reached: true, body: {} });
});
