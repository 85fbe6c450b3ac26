// The collaborator client against a small stand-in of the Wi-Fi host (same version
// rule, idempotence by op_uuid, 401 once revoked) reached through a fake fetch that can
// drop requests: sending, the offline queue, its flush, the copy and the conflicts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ConflictQueue } from '../backup/conflict_queue';
import { KeyValueStore } from '../platform/key_value_store';
import { memoryStorage } from '../platform/memory_storage';
import type { StoredRecord } from '../types/store';
import { OFFLINE_QUEUE_KEY, OfflineQueue } from './offline_queue';
import type { QueuedOperation } from './offline_queue';
import { CONFLICT_MESSAGE, OFFLINE_MESSAGE, WifiClient } from './wifi_client';

const SITES = 'chantiers_maconnerie';

interface Mutation {
  type: string; table: string; op_uuid: string; record?: StoredRecord; id?: string; base_version?: number;
  force?: boolean;
}

// The host's side: its tables, the applied op_uuids, what it received, and the
// network between: `down` drops every request, `dropNext` the next n, `answerLost`
// applies the next mutation and drops its answer.
class StandIn {
  tables: Record<string, StoredRecord[]> = { [SITES]: [] };
  applied = new Set<string>();
  received: string[] = [];
  revoked = false;
  down = false;
  dropNext = 0;
  answerLost = 0;
  refuseTables = new Set<string>();
  // Holds the answer of the next snapshot read (taken at once) until it resolves.
  holdNextSnapshot: Promise<void> | null = null;

  fetch = async (url: string, init: RequestInit = {}): Promise<Response> => {
    if (this.down || this.dropNext > 0) {
      this.dropNext = Math.max(0, this.dropNext - 1);
      throw new TypeError('Failed to fetch');
    }
    const reply = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
    if (url === '/api/wifi/logout') return reply(200, { ok: true });
    if (this.revoked) return reply(401, { ok: false, erreur: 'Session révoquée par le Propriétaire.' });
    if (url === '/api/wifi/snapshot') {
      const answer = reply(200, { ok: true, compte: { identifiant: 'paul', nom_complet: 'Paul', role: 'gestionnaire' },
        structure: { nomOrganisme: 'BTP' }, tables: structuredClone(this.tables) });
      const hold = this.holdNextSnapshot;
      this.holdNextSnapshot = null;
      if (hold) await hold;
      return answer;
    }
    const m = JSON.parse(String(init.body)) as Mutation;
    const answer = this.mutate(m);
    if (this.answerLost > 0) {
      this.answerLost -= 1;
      throw new TypeError('Failed to fetch');
    }
    return answer;
  };

  private mutate(m: Mutation): Response {
    const reply = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
    if (this.refuseTables.has(m.table)) return reply(400, { ok: false, erreur: 'Type de mutation inconnu.' });
    if (this.applied.has(m.op_uuid)) return reply(200, { ok: true, idempotent: true });
    const rows = this.tables[m.table] ?? (this.tables[m.table] = []);
    if (m.type === 'delete') {
      this.tables[m.table] = rows.filter((r) => r.id !== m.id);
    } else {
      const record = m.record as StoredRecord;
      const at = rows.findIndex((r) => r.id === record.id);
      const current = at >= 0 ? (rows[at] as StoredRecord).version_enregistrement : 0;
      const base = m.base_version;
      if (at >= 0 && base !== undefined && m.force !== true && base < current) {
        const erreur = 'Conflit de version : cette fiche a été modifiée ailleurs.';
        return reply(409, { ok: false, conflict: true, erreur, current: rows[at] });
      }
      const version = at < 0 ? 1 : Math.max(current, base ?? 0) + 1;
      const stored = { ...record, version_enregistrement: version, op_uuid: m.op_uuid };
      if (at >= 0) rows[at] = stored;
      else rows.push(stored);
    }
    this.applied.add(m.op_uuid);
    this.received.push(`${m.type} ${m.record?.['nom_chantier'] ?? m.id}`);
    return reply(200, { ok: true, record: m.type === 'upsert' ? rows.find((r) => r.id === m.record?.id) : undefined });
  }
}

let uuid = 0;
const memoryStore = () => {
  const storage = memoryStorage();
  return new KeyValueStore(() => storage);
};

function setUp(standIn = new StandIn(), preference = memoryStore()) {
  const session = memoryStore();
  const conflicts = new ConflictQueue();
  const client = new WifiClient({
    fetch: standIn.fetch, queue: new OfflineQueue(preference),
    token: { read: () => session.read('t') ?? '', write: (t) => (t ? session.write('t', t) : session.remove('t')) },
    conflicts, modules: [{ id: 'chantiers', table: SITES }], now: () => Date.UTC(2030, 0, 1),
    newUuid: () => `op-${++uuid}`,
  });
  const ended: string[] = [];
  client.onEnded((message) => ended.push(message));
  const compte = {
    identifiant: 'paul', nom_complet: 'Paul', role: 'gestionnaire', id: 'c-paul', nom_affiche: 'paul', actif: true,
    cree_le: '',
  };
  const signIn = () => client.signedIn({ token: 'jeton', compte });
  return { standIn, client, conflicts, preference, session, ended, signIn };
}

const site = (id: string, nom: string, version = 1) =>
  ({ id, nom_chantier: nom, version_enregistrement: version, op_uuid: `x-${id}`, cree_le: '', modifie_le: '',
    est_formation: false });
const queued = (preference: KeyValueStore) => (new OfflineQueue(preference)).read()
  .map((op) => `${op.identifiant} ${op.type} ${op.record?.['nom_chantier'] ?? op.id}`);
const names = async (client: WifiClient) =>
  (await client.readTable(SITES)).map((r) => `${r['nom_chantier']} v${r.version_enregistrement}`);

test('offline saves are queued and shown; a flush that fails again on the first keeps all three in order', async () => {
  const { standIn, client, preference, signIn } = setUp();
  await signIn();
  standIn.down = true;
  for (const nom of ['A', 'B', 'C']) {
    const outcome = await client.save(SITES, { nom_chantier: nom }, null);
    assert.deepEqual([outcome.kind, outcome.message], ['hors_ligne', OFFLINE_MESSAGE]);
  }
  assert.equal(client.online, false);
  assert.equal(client.waiting, 3);
  assert.deepEqual(await names(client), ['C v1', 'B v1', 'A v1'], 'the copy shows the queued records, newest first');

  standIn.down = false;
  standIn.dropNext = 1;
  await client.synchroniseNow();
  assert.deepEqual(queued(preference), ['paul upsert A', 'paul upsert B', 'paul upsert C']);
  assert.deepEqual(standIn.received, []);

  await client.synchroniseNow();
  assert.deepEqual(standIn.received, ['upsert A', 'upsert B', 'upsert C']);
  assert.deepEqual(queued(preference), []);
  assert.equal(client.online, true);
  assert.deepEqual((await names(client)).sort(), ['A v1', 'B v1', 'C v1']);
});

test('two offline edits of one record carry their versions in turn and are both accepted', async () => {
  const { standIn, client, conflicts, signIn } = setUp();
  standIn.tables[SITES] = [site('s1', 'Villa', 1)];
  await signIn();
  standIn.down = true;
  for (const nom of ['Villa R+1', 'Villa R+2']) {
    const [copy] = await client.readTable(SITES);
    await client.save(SITES, { id: 's1', nom_chantier: nom }, copy?.version_enregistrement ?? null);
  }
  assert.deepEqual(await names(client), ['Villa R+2 v3']);
  standIn.down = false;
  await client.synchroniseNow();
  assert.deepEqual(standIn.received, ['upsert Villa R+1', 'upsert Villa R+2']);
  assert.equal(conflicts.count, 0);
  assert.deepEqual(await names(client), ['Villa R+2 v3']);
});

test('a change whose answer was lost is queued, then answered as already applied, once', async () => {
  const { standIn, client, preference, signIn } = setUp();
  await signIn();
  standIn.answerLost = 1;
  const outcome = await client.save(SITES, { nom_chantier: 'Dalle' }, null);
  assert.equal(outcome.kind, 'hors_ligne');
  await client.synchroniseNow();
  assert.deepEqual(standIn.received, ['upsert Dalle']);
  assert.deepEqual(queued(preference), []);
  assert.deepEqual(client.counted, { sent: 2, queued: 1, replayed: 1, idempotent: 1, conflicts: 0 });
});

test('a snapshot asked for before a change does not take the change off the copy', async () => {
  const { standIn, client, signIn } = setUp();
  await signIn();
  let release = () => undefined as void;
  standIn.holdNextSnapshot = new Promise((resolve) => (release = resolve));
  const late = client.refresh();
  assert.equal((await client.save(SITES, { nom_chantier: 'Dalle' }, null)).kind, 'enregistre');
  release();
  await late;
  assert.deepEqual(await names(client), ['Dalle v1']);
});

test('a flush: refusals dropped, conflicts collected, revocation keeps everything, other accounts wait', async () => {
  const { standIn, client, conflicts, preference, ended, signIn } = setUp();
  standIn.tables[SITES] = [site('s1', 'Villa', 3)];
  await signIn();
  const op = (identifiant: string, table: string, id: string, nom: string, base?: number): QueuedOperation => ({
    op_uuid: `q-${nom}`, type: 'upsert', table, identifiant, cree_le: '', record: site(id, nom),
    ...(base !== undefined ? { base_version: base } : {}),
  });
  const queue = [
    op('marie', SITES, 's9', 'Marie'),
    op('paul', 'table_inconnue', 's8', 'Refusée'),
    op('paul', SITES, 's1', 'Villa ancienne', 1),
    op('paul', SITES, 's7', 'Garage'),
  ];

  preference.writeJson(OFFLINE_QUEUE_KEY, queue);
  standIn.revoked = true;
  await client.synchroniseNow();
  assert.deepEqual(preference.readJson(OFFLINE_QUEUE_KEY), queue, 'revoked: the queue is left as it was');
  assert.deepEqual(ended, ['Session révoquée par le Propriétaire.']);
  assert.equal(client.account, null);

  standIn.revoked = false;
  standIn.refuseTables.add('table_inconnue');
  await signIn();
  await client.synchroniseNow();
  assert.deepEqual(standIn.received, ['upsert Garage']);
  assert.deepEqual(queued(preference), ['marie upsert Marie'], "marie's change waits for her own session");
  assert.equal(conflicts.count, 1);
  const first = conflicts.first?.conflict;
  assert.deepEqual([first?.source, first?.id, first?.local['nom_chantier'], first?.distant['nom_chantier']],
    ['wifi', 's1', 'Villa ancienne', 'Villa']);
});

test('a conflict on a direct save, kept local (forced over the distant version) or taken from the host', async () => {
  for (const choice of ['local', 'distant'] as const) {
    const { standIn, client, conflicts, preference, signIn } = setUp();
    standIn.tables[SITES] = [site('s1', 'Villa', 4)];
    await signIn();
    const outcome = await client.save(SITES, { id: 's1', nom_chantier: 'Villa locale' }, 2);
    assert.deepEqual([outcome.kind, outcome.message], ['conflit', CONFLICT_MESSAGE]);
    // A queued edit of the same record goes with the resolution.
    new OfflineQueue(preference).add({ op_uuid: 'q', type: 'upsert', table: SITES, identifiant: 'paul', cree_le: '',
      record: site('s1', 'Villa brouillon') });
    await conflicts.settleFirst(choice);
    assert.equal(conflicts.count, 0);
    assert.deepEqual(queued(preference), []);
    assert.deepEqual(await names(client), [choice === 'local' ? 'Villa locale v5' : 'Villa v4'], choice);
  }
});

test('keeping the local version without a network leaves the conflict in the dialog', async () => {
  const { standIn, client, conflicts, signIn } = setUp();
  standIn.tables[SITES] = [site('s1', 'Villa', 4)];
  await signIn();
  await client.save(SITES, { id: 's1', nom_chantier: 'Villa locale' }, 2);
  standIn.down = true;
  await assert.rejects(conflicts.settleFirst('local'), /Réseau Wi-Fi temporairement inaccessible/);
  assert.equal(conflicts.count, 1);
});

test('start-up with a stored token: signed in again, or back to joining with the reason', async () => {
  for (const [revoked, expected] of [[false, { signedIn: true, message: '' }],
    [true, { signedIn: false, message: 'Session révoquée par le Propriétaire.' }]] as const) {
    const { standIn, client, session } = setUp();
    standIn.tables[SITES] = [site('s1', 'Villa')];
    standIn.revoked = revoked;
    session.write('t', 'jeton');
    assert.deepEqual(await client.resume(), expected);
    assert.equal(session.read('t'), revoked ? null : 'jeton');
    assert.deepEqual(await names(client), revoked ? [] : ['Villa v1']);
  }
});

test('a group deletion stops at the first refusal; a revocation keeps the queue', async () => {
  const { standIn, client, preference, session, signIn } = setUp();
  standIn.tables[SITES] = [site('s1', 'Villa'), site('s2', 'Garage')];
  await signIn();
  standIn.down = true;
  assert.deepEqual(await client.remove(SITES, ['s1']), { deleted: 1 });
  assert.deepEqual(await names(client), ['Garage v1']);
  standIn.down = false;
  standIn.revoked = true;
  const outcome = await client.remove(SITES, ['s2']);
  assert.deepEqual(outcome, { deleted: 0, refusal: 'Session révoquée par le Propriétaire.' });
  assert.equal(session.read('t'), null);
  assert.deepEqual(queued(preference), ['paul delete s1']);
});
