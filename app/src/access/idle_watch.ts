// The idle watch of a signed-in session as plain state and times in milliseconds;
// the shell feeds it its 15-second timer, pointer and key presses and visibility
// changes, and locks (removing the session entry) with the message it returns.
import { backgroundLockMessage, idleLockMessage } from '../core/accounts';
import type { DeviceKind } from '../core/accounts';

export const IDLE_CHECK_PERIOD_MS = 15000;

export interface IdleWatch {
  device: DeviceKind;
  lastActivityMs: number;
  hiddenAtMs: number | null;  // when the window was hidden, while it is
}

// At sign-in: the activity clock starts now.
export function startIdleWatch(device: DeviceKind, nowMs: number): IdleWatch {
  return { device, lastActivityMs: nowMs, hiddenAtMs: null };
}

// A pointer or key press anywhere in the window.
export function markActivity(watch: IdleWatch, nowMs: number): IdleWatch {
  return { ...watch, lastActivityMs: nowMs };
}

// The periodic check: the lock message once the inactivity limit has passed, else null.
export function idleTick(watch: IdleWatch, nowMs: number): string | null {
  return idleLockMessage(watch.device, watch.lastActivityMs, nowMs);
}

export function windowHidden(watch: IdleWatch, nowMs: number): IdleWatch {
  return { ...watch, hiddenAtMs: nowMs };
}

// The window is visible again: the lock message when it was hidden for the limit or
// more; the noted time is forgotten either way.
export function windowVisible(watch: IdleWatch, nowMs: number): { watch: IdleWatch; lockMessage: string | null } {
  const lockMessage = watch.hiddenAtMs === null ? null : backgroundLockMessage(watch.device, watch.hiddenAtMs, nowMs);
  return { watch: { ...watch, hiddenAtMs: null }, lockMessage };
}
