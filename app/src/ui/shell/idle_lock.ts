// The idle lock of a signed-in session: pointer and key presses mark activity, a
// check runs every 15 seconds, and a window hidden long enough locks when it shows
// again. It locks once, then stays quiet until a new one is started.
import {
  IDLE_CHECK_PERIOD_MS, idleTick, markActivity, startIdleWatch, windowHidden, windowVisible,
} from '../../access/idle_watch';
import type { IdleWatch } from '../../access/idle_watch';
import type { DeviceKind } from '../../core/accounts';

export class IdleLock {
  private watch: IdleWatch;
  private done = false;

  constructor(
    device: DeviceKind,
    private readonly now: () => number,
    private readonly lock: (message: string) => void,
  ) {
    this.watch = startIdleWatch(device, now());
  }

  activity(): void {
    this.watch = markActivity(this.watch, this.now());
  }

  // The periodic check. While the window is hidden the check waits: the time spent
  // hidden is judged when the window shows again, with its own message.
  tick(): void {
    if (this.done || this.watch.hiddenAtMs !== null) return;
    this.finish(idleTick(this.watch, this.now()));
  }

  hidden(): void {
    this.watch = windowHidden(this.watch, this.now());
  }

  visible(): void {
    const { watch, lockMessage } = windowVisible(this.watch, this.now());
    this.watch = watch;
    if (!this.done) this.finish(lockMessage);
  }

  private finish(message: string | null): void {
    if (message === null) return;
    this.done = true;
    this.lock(message);
  }
}

// Feeds the lock from the window: presses anywhere (seen before any screen handles
// them), the visibility of the document and a timer every 15 seconds. Returns the
// function that stops it all.
export function attachIdleLock(lock: IdleLock, win: Window): () => void {
  const onActivity = () => lock.activity();
  const onVisibility = () => (win.document.visibilityState === 'hidden' ? lock.hidden() : lock.visible());
  win.addEventListener('pointerdown', onActivity, true);
  win.addEventListener('keydown', onActivity, true);
  win.document.addEventListener('visibilitychange', onVisibility);
  const timer = win.setInterval(() => lock.tick(), IDLE_CHECK_PERIOD_MS);
  return () => {
    win.removeEventListener('pointerdown', onActivity, true);
    win.removeEventListener('keydown', onActivity, true);
    win.document.removeEventListener('visibilitychange', onVisibility);
    win.clearInterval(timer);
  };
}
