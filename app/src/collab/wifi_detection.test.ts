import { test } from 'node:test';
import assert from 'node:assert/strict';
import { detectStart } from './wifi_detection';
import type { Detection } from './wifi_detection';
import type { Fetch } from './wifi_api';

const marked = { querySelector: (selector: string) => (selector.includes('kolvar-wifi-host') ? {} as Element : null) };
const unmarked = { querySelector: () => null };

const INFO = { mode_principal: true, app_nom: 'KOLVAR Bativa', app_version: '1.0.1', structure_nom: 'BTP Mabiala', revision: 7 };
const fromServer = { app_nom: 'KOLVAR Bativa', app_version: '1.0.1', structure_nom: 'BTP Mabiala', revision: 7 };

type Server = { status: number; type: string; body: string } | 'injoignable';
const json = (body: unknown, status = 200): Server => ({ status, type: 'application/json; charset=utf-8', body: JSON.stringify(body) });

// A fake server that counts the information requests and checks how they are asked.
function server(answer: Server) {
  const calls: string[] = [];
  const fetch: Fetch = async (input, init) => {
    calls.push(input);
    assert.equal(new Headers(init?.headers).get('Accept'), 'application/json');
    assert.equal(init?.cache, 'no-store');
    if (answer === 'injoignable') throw new TypeError('Failed to fetch');
    return new Response(answer.body, { status: answer.status, headers: { 'Content-Type': answer.type } });
  };
  return { calls, fetch };
}

test('detection decides the device in order and asks the server only when the page may come from it', async () => {
  const cases: [string, { address: string; hostBridge: boolean; document: typeof marked }, Server, Detection, number][] = [
    ['host bridge, no join path or invite',
      { address: 'http://127.0.0.1:5000/#jeton=x', hostBridge: true, document: marked }, json(INFO),
      { estSecondaire: false, inviteParam: '' }, 0],
    ['host bridge but a joining link',
      { address: 'http://127.0.0.1:5000/rejoindre-equipe?invite=123456', hostBridge: true, document: unmarked },
      json(INFO), { estSecondaire: true, inviteParam: '123456', ...fromServer }, 1],
    ['unmarked page without bridge', { address: 'http://192.168.1.20/', hostBridge: false, document: unmarked },
      json(INFO), { estSecondaire: false, inviteParam: '' }, 0],
    ['marked page', { address: 'http://192.168.1.20:47820/', hostBridge: false, document: marked }, json(INFO),
      { estSecondaire: true, inviteParam: '', ...fromServer }, 1],
    ['join path with a trimmed invite', { address: 'http://h/rejoindre-equipe?invite=%20042117%20', hostBridge: false, document: unmarked },
      json(INFO), { estSecondaire: true, inviteParam: '042117', ...fromServer }, 1],
    ['join path, info status 404', { address: 'http://h/rejoindre-equipe/', hostBridge: false, document: unmarked },
      json({ ok: false }, 404), { estSecondaire: true, inviteParam: '' }, 1],
    ['marked page, info status 500', { address: 'http://h/', hostBridge: false, document: marked },
      json(INFO, 500), { estSecondaire: false, inviteParam: '' }, 1],
    ['invite, answer that is not JSON', { address: 'http://h/?invite=123456', hostBridge: false, document: marked },
      { status: 200, type: 'text/html', body: '<!doctype html>' }, { estSecondaire: false, inviteParam: '123456' }, 1],
    ['invite, JSON without mode_principal', { address: 'http://h/?invite=123456', hostBridge: false, document: unmarked },
      json({ mode_principal: 'true' }), { estSecondaire: true, inviteParam: '123456' }, 1],
    ['marked page, JSON without mode_principal', { address: 'http://h/', hostBridge: false, document: marked },
      json({ app_nom: 'X' }), { estSecondaire: false, inviteParam: '' }, 1],
    ['marked page, JSON type but unreadable body', { address: 'http://h/', hostBridge: false, document: marked },
      { status: 200, type: 'application/json', body: '{' }, { estSecondaire: false, inviteParam: '' }, 1],
    ['join path, network failure', { address: 'http://h/rejoindre-equipe', hostBridge: false, document: unmarked },
      'injoignable', { estSecondaire: true, inviteParam: '' }, 1],
    ['marked page, network failure', { address: 'http://h/', hostBridge: false, document: marked },
      'injoignable', { estSecondaire: false, inviteParam: '' }, 1],
  ];
  for (const [name, inputs, answer, expected, requests] of cases) {
    const fake = server(answer);
    assert.deepEqual(await detectStart({ ...inputs, fetch: fake.fetch }), expected, name);
    assert.deepEqual(fake.calls, Array(requests).fill('/api/wifi/info'), name);
  }
});
