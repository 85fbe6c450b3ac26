import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadTestCore } from '../store/store_fixture';
import { idleTick, markActivity, startIdleWatch, windowHidden, windowVisible } from './idle_watch';

await loadTestCore();

const MINUTE = 60000;
const T = Date.UTC(2026, 10, 5, 9, 0, 0);

test('inactivity locks at the limit of the device, counted from the last activity', () => {
  let watch = startIdleWatch('hote', T);
  assert.equal(idleTick(watch, T + 14 * MINUTE), null);
  watch = markActivity(watch, T + 14 * MINUTE);
  assert.equal(idleTick(watch, T + 28 * MINUTE), null);
  assert.equal(idleTick(watch, T + 29 * MINUTE), 'Verrouillage automatique après 15 minutes d\'inactivité.');
  const phone = startIdleWatch('collaborateur', T);
  assert.equal(idleTick(phone, T + 5 * MINUTE - 1), null);
  assert.equal(idleTick(phone, T + 5 * MINUTE), 'Session Wi-Fi expirée après 5 minutes d\'inactivité.');
});

test('a window shown again after the limit in the background locks; a shorter absence is forgotten', () => {
  const hidden = windowHidden(startIdleWatch('hote', T), T + MINUTE);
  const long = windowVisible(hidden, T + 17 * MINUTE);
  assert.equal(long.lockMessage, 'Verrouillage automatique après 15 minutes en arrière-plan.');
  const short = windowVisible(hidden, T + 15 * MINUTE);
  assert.deepEqual([short.lockMessage, short.watch.hiddenAtMs], [null, null]);
  assert.equal(windowVisible(short.watch, T + 60 * MINUTE).lockMessage, null, 'nothing noted, nothing to check');
  const phone = windowVisible(windowHidden(startIdleWatch('collaborateur', T), T), T + 5 * MINUTE);
  assert.equal(phone.lockMessage, 'Session Wi-Fi fermée après 5 minutes d\'inactivité.');
});
