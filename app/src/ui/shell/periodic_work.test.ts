import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { HostSharing, SharingState } from '../../collab/host_sharing';
import type { IntakeOutcome } from '../../collab/intake_cycle';
import { INTAKE_INTERVAL_MS, PeriodicWork } from './periodic_work';
import type { Timers } from './periodic_work';

// Timers the test fires by hand.
class ManualTimers implements Timers {
  tasks = new Map<number, { task: () => void; ms: number }>();
  private next = 1;
  setInterval(task: () => void, ms: number) {
    this.tasks.set(this.next, { task, ms });
    return this.next++;
  }
  clearInterval(id: unknown) {
    this.tasks.delete(id as number);
  }
  fire() {
    for (const { task } of this.tasks.values()) task();
  }
}

// The parts of HostSharing the shell's work uses.
class FakeSharing {
  sharing = false;
  ticks = 0;
  publishes = 0;
  private listeners = new Set<(state: SharingState) => void>();
  private intake = new Set<(outcome: IntakeOutcome) => void>();
  subscribe(listener: (state: SharingState) => void) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
  onTakenIn(listener: (outcome: IntakeOutcome) => void) {
    this.intake.add(listener);
    return () => this.intake.delete(listener);
  }
  switchTo(on: boolean) {
    this.sharing = on;
    for (const listener of this.listeners) listener({} as SharingState);
  }
  takeIn(applied: number) {
    for (const listener of this.intake) listener({ batch: applied > 0, applied, accountsChanged: false, invitations: null });
  }
  tick = async () => { this.ticks += 1; };
  publish = async () => { this.publishes += 1; };
}

function setUp() {
  const timers = new ManualTimers();
  const refreshed: string[] = [];
  const work = new PeriodicWork({ counts: () => refreshed.push('counts'), screens: () => refreshed.push('screens') }, timers);
  const sharing = new FakeSharing();
  const detach = work.followSharing(sharing as unknown as HostSharing);
  return { timers, refreshed, work, sharing, detach };
}

test('the intake ticks every 2 seconds only while sharing is on, and stops when detached', () => {
  const { timers, sharing, detach } = setUp();
  assert.equal(timers.tasks.size, 0);
  sharing.switchTo(true);
  sharing.switchTo(true);
  assert.deepEqual([...timers.tasks.values()].map((t) => t.ms), [INTAKE_INTERVAL_MS]);
  timers.fire();
  timers.fire();
  assert.equal(sharing.ticks, 2);
  sharing.switchTo(false);
  assert.equal(timers.tasks.size, 0);
  sharing.switchTo(true);
  detach();
  assert.equal(timers.tasks.size, 0);
});

test('a local change refreshes the counts and is published; changes taken in redraw the screens', () => {
  const { refreshed, work, sharing } = setUp();
  work.dataChanged('local');
  assert.deepEqual([refreshed, sharing.publishes], [['counts'], 1]);
  sharing.takeIn(0);
  assert.deepEqual(refreshed, ['counts']);
  sharing.takeIn(3);
  assert.deepEqual([refreshed, sharing.publishes], [['counts', 'counts', 'screens'], 1]);
});
