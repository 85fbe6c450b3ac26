import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from '../../core/core';
import { IdleLock } from './idle_lock';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

const MINUTE = 60_000;
const INACTIVE = "Verrouillage automatique après 15 minutes d'inactivité.";
const BACKGROUND = 'Verrouillage automatique après 15 minutes en arrière-plan.';

// An idle lock on a clock that the test moves, ticking every 15 seconds like the shell.
function watch(device: 'hote' | 'collaborateur' = 'hote') {
  let now = 1_000_000;
  const messages: string[] = [];
  const lock = new IdleLock(device, () => now, (message) => messages.push(message));
  const wait = (ms: number) => {
    for (const end = now + ms; now < end;) {
      now = Math.min(end, now + 15_000);
      lock.tick();
    }
  };
  return { lock, messages, wait };
}

test('fourteen minutes idle keep the session; the tick after fifteen locks once', () => {
  const { lock, messages, wait } = watch();
  wait(14 * MINUTE);
  assert.deepEqual(messages, []);
  lock.activity();
  wait(14 * MINUTE + 45_000);
  assert.deepEqual(messages, [], 'activity restarts the count');
  wait(15_000);
  assert.deepEqual(messages, [INACTIVE]);
  wait(30 * MINUTE);
  lock.visible();
  assert.deepEqual(messages, [INACTIVE], 'a lock happens once');
});

test('a window hidden for fifteen minutes or more locks with the background message when shown', () => {
  const long = watch();
  long.lock.hidden();
  long.wait(16 * MINUTE);
  assert.deepEqual(long.messages, [], 'no inactivity lock while hidden');
  long.lock.visible();
  assert.deepEqual(long.messages, [BACKGROUND]);

  const short = watch();
  short.wait(5 * MINUTE);
  short.lock.hidden();
  short.wait(9 * MINUTE);
  short.lock.visible();
  assert.deepEqual(short.messages, [], 'hidden less than fifteen minutes');
  // The idle time before and during the hiding still counts for the periodic check.
  short.wait(MINUTE + 15_000);
  assert.deepEqual(short.messages, [INACTIVE]);
});

test('a collaborator device watches five minutes with its own messages', () => {
  const { messages, wait } = watch('collaborateur');
  wait(5 * MINUTE);
  assert.deepEqual(messages, ['Session Wi-Fi expirée après 5 minutes d\'inactivité.']);
  const hidden = watch('collaborateur');
  hidden.lock.hidden();
  hidden.wait(6 * MINUTE);
  hidden.lock.visible();
  assert.deepEqual(hidden.messages, ['Session Wi-Fi fermée après 5 minutes d\'inactivité.']);
});
