import { test } from 'node:test';
import assert from 'node:assert/strict';
import { defaultWifiStatus } from '../platform/host-bridge';
import type { PulledMutations, WifiStatus } from '../platform/host-bridge';
import { appendJournal, latestJournal } from '../store/journal';
import { getMeta } from '../store/key_value';
import { freshStore, loadTestCore, T0 } from '../store/store_fixture';
import type { TestStore } from '../store/store_fixture';
import type { Account } from '../types/store';
import { BROWSER_ONLY, HostSharing, STOPPED, startedMessage, TOGGLE_FAILED } from './host_sharing';
import type { SharingBridge } from './host_sharing';
import { INVITATIONS_KEY } from './invitations';

await loadTestCore();

const URL_BASE = 'http://192.168.1.20:47820';
const PAGE = 'http://127.0.0.1:5173';
(globalThis as { location?: { origin: string } }).location = { origin: PAGE };

const running = (sessions: unknown[] = []): WifiStatus =>
  ({ actif: true, ip: '192.168.1.20', port: 47820, url_base: URL_BASE, sessions, revision: 3 });

// A host bridge that records the commands it runs.
class FakeBridge implements SharingBridge {
  calls: string[] = [];
  hostPresent = true;
  failure: Error | null = null;
  status0: WifiStatus = defaultWifiStatus();
  pulls: Partial<PulledMutations>[] = [];
  // While set, a pull waits for it to resolve.
  pullGate: Promise<void> | null = null;

  present = () => this.hostPresent;
  start = async (snapshot: string) => {
    this.calls.push(`start ${snapshot}`);
    if (this.failure) throw this.failure;
    return running();
  };
  stop = async () => {
    this.calls.push('stop');
    if (this.failure) throw this.failure;
    return { ok: true };
  };
  status = async () => {
    this.calls.push('status');
    return this.status0;
  };
  push = async (snapshot: string) => {
    this.calls.push(`push ${snapshot}`);
    return { ok: true, revision: 4 };
  };
  pull = async () => {
    this.calls.push('pull');
    await this.pullGate;
    return { mutations: [], sessions: [], revision: 4, ...this.pulls.shift() };
  };
  revoke = async (token: string) => {
    this.calls.push(`revoke ${token}`);
    return { ok: true };
  };
}

const PAUL: Account = {
  id: 'p', identifiant: 'paul', nom_affiche: 'paul', nom_complet: 'Paul Ngoma', role: 'operateur', sel_hex: 's',
  pin_hash_hex: 'h', actif: true, premier_acces: true, telephone_whatsapp: '+242 06 123 45 67', cree_le: '',
};

async function sharingWith(bridge: FakeBridge): Promise<{ store: TestStore; sharing: HostSharing }> {
  const store = await freshStore();
  let built = 0;
  const sharing = new HostSharing(store, { bridge, buildSnapshot: async () => `snapshot-${++built}` });
  await sharing.load();
  return { store, sharing };
}

const journalOf = async (store: TestStore) =>
  (await latestJournal(store, 20)).reverse().map((e) => `${e.utilisateur} ${e.action} ${e.cible} ${e.details}`);

test('without a host bridge the switch only explains, and nothing is started or journalled', async () => {
  const bridge = new FakeBridge();
  bridge.hostPresent = false;
  const { store, sharing } = await sharingWith(bridge);
  assert.deepEqual(await sharing.toggle('Chef'), { text: BROWSER_ONLY, failed: true });
  assert.deepEqual(bridge.calls, []);
  assert.equal(sharing.sharing, false);
  assert.deepEqual(await journalOf(store), []);
});

test('the status is read once at start-up; a server still running keeps sharing on', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running([{ token: 't1' }]);
  const { sharing } = await sharingWith(bridge);
  assert.deepEqual(bridge.calls, ['status']);
  assert.equal(sharing.sharing, true);
  assert.equal(sharing.base, URL_BASE);
});

test('switching on starts with a snapshot, rebuilds the current link on url_base and journals; off goes back to the default', async () => {
  const bridge = new FakeBridge();
  const { store, sharing } = await sharingWith(bridge);
  const invitation = await sharing.invite(PAUL);
  assert.equal(invitation.lien_local, `${PAGE}/rejoindre-equipe?invite=${invitation.code}`);

  assert.deepEqual(await sharing.toggle('Chef'), { text: startedMessage(URL_BASE), failed: false });
  assert.equal(bridge.calls[1], 'start snapshot-1');
  assert.equal(sharing.state.current?.lien_local, `${URL_BASE}/rejoindre-equipe?invite=${invitation.code}`);
  assert.equal(sharing.state.status.url_base, URL_BASE);

  assert.deepEqual(await sharing.toggle('Chef'), { text: STOPPED, failed: false });
  assert.deepEqual(sharing.state.status, defaultWifiStatus());
  assert.deepEqual(await journalOf(store), [
    `Chef DEMARRAGE_WIFI_LOCAL ${URL_BASE} actif`,
    'Chef ARRET_WIFI_LOCAL serveur_lan arrete',
  ]);
});

test('a failed switch shows its reason and leaves the status as it was', async () => {
  const bridge = new FakeBridge();
  const { store, sharing } = await sharingWith(bridge);
  bridge.failure = new Error("Impossible d'ouvrir le port Wi-Fi local : Address in use");
  assert.deepEqual(await sharing.toggle('Chef'), {
    text: `${TOGGLE_FAILED}Impossible d'ouvrir le port Wi-Fi local : Address in use`, failed: true,
  });
  assert.deepEqual(sharing.state.status, defaultWifiStatus());
  assert.deepEqual(await journalOf(store), []);
});

test('an invitation is stored first; while sharing it is published by one cycle', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running();
  const { store, sharing } = await sharingWith(bridge);
  const first = await sharing.invite(PAUL);
  const second = await sharing.invite(PAUL);
  await sharing.publish();
  assert.notEqual(first.code, second.code);
  const stored = (await getMeta(store, INVITATIONS_KEY)) as { code: string; expire_le_ms: number }[];
  assert.deepEqual(stored.map((i) => i.code), [second.code, first.code]);
  assert.equal(stored[0]?.expire_le_ms, T0 + 900000);
  assert.deepEqual(sharing.state.current, second);
  assert.ok(bridge.calls.includes('push snapshot-1'));
});

test('revoking a device removes its row at once, keeps the same account on another device, and journals', async () => {
  const bridge = new FakeBridge();
  const token = 'a1b2c3d4e5f60718293a4b5c6d7e8f90';
  const phone = { token, identifiant: 'paul', device_label: 'Android Chrome' };
  const tablet = { token: 'ffff', identifiant: 'paul', device_label: 'Tablette' };
  bridge.status0 = running([phone, tablet]);
  const { store, sharing } = await sharingWith(bridge);
  assert.equal(await sharing.revokeDevice(phone, 'Chef'), 'Appareil « paul (Android Chrome) » déconnecté et révoqué immédiatement.');
  assert.deepEqual(sharing.state.status.sessions, [tablet]);
  assert.deepEqual(bridge.calls.slice(1), [`revoke ${token}`]);
  assert.deepEqual(await journalOf(store), ['Chef REVOCATION_APPAREIL_WIFI paul (Android Chrome) a1b2c3d4e5']);
});

test('one cycle at a time: a tick during a cycle does nothing; a change published meanwhile gets a cycle after it', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running();
  const { sharing } = await sharingWith(bridge);
  let open = () => undefined as void;
  bridge.pullGate = new Promise((resolve) => { open = resolve; });
  const firstTick = sharing.tick();
  await sharing.tick();
  const published = sharing.publish();
  bridge.pullGate = null;
  open();
  await Promise.all([firstTick, published]);
  // The change came before the first snapshot was built: that push carries it.
  assert.deepEqual(bridge.calls.filter((c) => c !== 'status'), ['pull', 'push snapshot-1', 'pull']);
});

test('switching on again waits for the cycle still running from before the stop', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running();
  const { sharing } = await sharingWith(bridge);
  let open = () => undefined as void;
  bridge.pullGate = new Promise((resolve) => { open = resolve; });
  const cycle = sharing.tick();
  await sharing.toggle('Chef');
  const started = sharing.toggle('Chef');
  bridge.pullGate = null;
  open();
  await Promise.all([cycle, started]);
  assert.deepEqual(bridge.calls.filter((c) => c !== 'status'), ['pull', 'stop', 'push snapshot-1', 'start snapshot-2']);
});

test('a change published while a snapshot is being pushed is pushed again by the next cycle', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running();
  const { sharing } = await sharingWith(bridge);
  const push = bridge.push;
  let later: Promise<void> = Promise.resolve();
  bridge.push = async (snapshot) => {
    bridge.push = push;
    later = sharing.publish();
    return push(snapshot);
  };
  await sharing.tick();
  await later;
  assert.deepEqual(bridge.calls.filter((c) => c !== 'status'), ['pull', 'push snapshot-1', 'pull', 'push snapshot-2']);
});

test('a quiet cycle only pulls; a local change, a journal entry or a pulled batch brings a push back', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running();
  const { store, sharing } = await sharingWith(bridge);
  const pushes = () => bridge.calls.filter((c) => c.startsWith('push'));
  await sharing.tick();
  await sharing.tick();
  assert.deepEqual(pushes(), ['push snapshot-1']);
  await sharing.publish();
  assert.deepEqual(pushes(), ['push snapshot-1', 'push snapshot-2']);
  await appendJournal(store, { utilisateur: 'Chef', action: 'MAJ_PARAMETRES', cible: 'structure', details: 'X' });
  await sharing.tick();
  await sharing.tick();
  bridge.pulls.push({ invitations_maj: [] });
  await sharing.tick();
  assert.deepEqual(pushes(), ['push snapshot-1', 'push snapshot-2', 'push snapshot-3', 'push snapshot-4']);
});

test('a push that fails is tried again at the next cycle', async () => {
  const bridge = new FakeBridge();
  bridge.status0 = running();
  const { sharing } = await sharingWith(bridge);
  const push = bridge.push;
  bridge.push = async () => { throw new Error('Hôte occupé'); };
  await sharing.tick();
  bridge.push = push;
  await sharing.tick();
  await sharing.tick();
  assert.deepEqual(bridge.calls.filter((c) => c.startsWith('push')), ['push snapshot-2']);
});

test('a cycle takes the sessions and revision it pulls, and does nothing while sharing is off', async () => {
  const bridge = new FakeBridge();
  const { sharing } = await sharingWith(bridge);
  await sharing.tick();
  assert.deepEqual(bridge.calls, ['status']);
  await sharing.toggle('Chef');
  bridge.pulls.push({ sessions: [{ token: 't9' }], revision: 12 });
  await sharing.tick();
  assert.deepEqual([sharing.state.status.sessions, sharing.state.status.revision], [[{ token: 't9' }], 12]);
});
