import { test } from 'node:test';
import assert from 'node:assert/strict';
import type { Invitation } from '../core/collab';
import type { PulledMutations } from '../platform/host-bridge';
import { latestJournal, verifyJournal } from '../store/journal';
import { getMeta, putMeta } from '../store/key_value';
import { readTable } from '../store/records';
import { freshStore, loadTestCore, T0 } from '../store/store_fixture';
import type { TestStore } from '../store/store_fixture';
import type { Account, StoredRecord } from '../types/store';
import { ACCOUNTS_TABLE } from '../ui/shell/accounts_list';
import { ATTEMPTS_LIMIT, runIntakeCycle } from './intake_cycle';
import { INVITATIONS_KEY } from './invitations';
import { keepPulled, PENDING_INTAKE_KEY } from './pending_intake';

await loadTestCore();

const SITES = 'chantiers_maconnerie';

interface Harness {
  store: TestStore;
  pulls: Partial<PulledMutations>[];   // what the next pulls answer, in order (then nothing)
  pushed: string[];
}

async function harness(): Promise<Harness> {
  return { store: await freshStore(), pulls: [], pushed: [] };
}

function cycle(h: Harness) {
  return runIntakeCycle({
    store: h.store,
    pull: async () => ({ mutations: [], sessions: [], revision: 0, ...h.pulls.shift() }),
    publish: async (outcome) => {
      h.pushed.push(`snapshot ${h.pushed.length + 1}${outcome.batch ? '' : ' (rien tiré)'}`);
    },
  });
}

const upsert = (op: string, record: Record<string, unknown>, utilisateur = 'paul', table = SITES) =>
  ({ op_uuid: op, type: 'upsert', table, record: { op_uuid: op, ...record }, utilisateur });
const remove = (op: string, id: string, utilisateur = 'paul') => ({ op_uuid: op, type: 'delete', table: SITES, id, utilisateur });

const journalOf = async (store: TestStore) =>
  (await latestJournal(store, 100)).reverse().map((e) => `${e.utilisateur} ${e.action} ${e.cible}`);
const pendingOf = async (store: TestStore) => getMeta(store, PENDING_INTAKE_KEY);

test('pulled changes are applied in the server order, each journalled by its sender', async () => {
  const h = await harness();
  h.pulls.push({
    mutations: [
      upsert('op-1', { id: 'c1', nom_chantier: 'Villa Mbemba' }, 'paul'),
      upsert('op-2', { id: 'c2', nom_chantier: 'Clôture Ngoma' }, 'marie'),
      upsert('op-3', { id: 'c1', nom_chantier: 'Villa Mbemba R+1' }, 'marie'),
      remove('op-4', 'c2', ''),
    ],
    sessions: [{ token: 't1' }],
    revision: 9,
  });
  const outcome = await cycle(h);
  assert.deepEqual([outcome.applied, outcome.sessions, outcome.revision], [4, [{ token: 't1' }], 9]);
  const records = await readTable(h.store, SITES);
  assert.deepEqual(records.map((r) => [r.id, r['nom_chantier'], r.version_enregistrement]), [['c1', 'Villa Mbemba R+1', 2]]);
  assert.deepEqual(await journalOf(h.store), [
    `paul CREATION ${SITES}:c1`,
    `marie CREATION ${SITES}:c2`,
    `marie MODIFICATION ${SITES}:c1`,
    `collab_wifi SUPPRESSION_GROUPEE ${SITES}`,
  ]);
  assert.deepEqual(h.pushed, ['snapshot 1']);
  assert.deepEqual(await pendingOf(h.store), { mutations: [], comptes_maj: null, invitations_maj: null });
  assert.equal((await verifyJournal(h.store)).intacte, true);
});

test('a cycle with nothing pulled says so to the publication and writes nothing', async () => {
  const h = await harness();
  const outcome = await cycle(h);
  assert.deepEqual([outcome.batch, outcome.applied, outcome.accountsChanged, outcome.invitations], [false, 0, false, null]);
  assert.deepEqual(h.pushed, ['snapshot 1 (rien tiré)']);
  assert.deepEqual(await latestJournal(h.store, 10), []);
});

test('a change pulled twice is applied once (the store recognises its op_uuid)', async () => {
  const h = await harness();
  const change = upsert('op-1', { id: 'c1', nom_chantier: 'Villa' });
  h.pulls.push({ mutations: [change] }, { mutations: [change] });
  await cycle(h);
  await cycle(h);
  assert.deepEqual((await readTable(h.store, SITES)).map((r) => r.version_enregistrement), [1]);
  assert.deepEqual(await journalOf(h.store), [`paul CREATION ${SITES}:c1`]);
});

test('changes aimed at accounts, settings or unknown tables, or unreadable, are skipped with a journal entry', async () => {
  const h = await harness();
  const intruder = { id: 'x', identifiant: 'pirate', role: 'proprietaire', actif: true };
  h.pulls.push({
    mutations: [
      upsert('op-1', intruder, 'paul', 'comptes'),
      upsert('op-2', { cle: 'structure', valeur: { nomOrganisme: 'Pirate' } }, 'paul', 'parametres'),
      { op_uuid: 'op-3', type: 'delete', table: 'journal', id: 'j1', utilisateur: 'paul' },
      { op_uuid: 'op-4', type: 'renommer', table: SITES, utilisateur: 'paul' },
      'illisible',
      upsert('op-5', { id: 'c1', nom_chantier: 'Villa' }),
    ],
  });
  const outcome = await cycle(h);
  assert.equal(outcome.applied, 1);
  assert.deepEqual(await readTable(h.store, ACCOUNTS_TABLE), []);
  assert.equal(await h.store.db.get('parametres', 'structure'), undefined);
  const journal = await journalOf(h.store);
  assert.deepEqual(journal, [
    'paul MUTATION_WIFI_IGNOREE comptes:x',
    'paul MUTATION_WIFI_IGNOREE parametres',
    'paul MUTATION_WIFI_IGNOREE journal:j1',
    `paul MUTATION_WIFI_IGNOREE ${SITES}`,
    'collab_wifi MUTATION_WIFI_IGNOREE (aucune table)',
    `paul CREATION ${SITES}:c1`,
  ]);
});

test('a batch kept before the page closed is applied after the restart, once', async () => {
  const h = await harness();
  // The pull happened, the batch was kept, then the page went away before applying it.
  await keepPulled(h.store, { mutations: [upsert('op-1', { id: 'c1', nom_chantier: 'Villa' }), remove('op-2', 'c9')] });
  assert.deepEqual(await readTable(h.store, SITES), []);
  const outcome = await cycle(h);   // the server's queue is empty now
  assert.equal(outcome.applied, 2);
  await cycle(h);
  assert.deepEqual(await journalOf(h.store), [`paul CREATION ${SITES}:c1`, `paul SUPPRESSION_GROUPEE ${SITES}`]);
});

// Makes every write transaction over `table` fail while `failing` says so.
function failWritesTo(store: TestStore, table: string): { failing: boolean } {
  const control = { failing: true };
  const db = store.db;
  store.db = new Proxy(db, {
    get(target, key) {
      if (key === 'transaction') {
        return (tables: string | string[], mode?: IDBTransactionMode) => {
          const names = Array.isArray(tables) ? tables : [tables];
          if (control.failing && mode === 'readwrite' && names.includes(table)) throw new Error('Disque plein');
          return target.transaction(tables as string[], mode);
        };
      }
      const value = Reflect.get(target, key) as unknown;
      return typeof value === 'function' ? (value as (...args: unknown[]) => unknown).bind(target) : value;
    },
  });
  return control;
}

test('a store failure part-way stops the cycle; the rest waits and is applied next cycle, none twice', async () => {
  const h = await harness();
  h.pulls.push({
    mutations: [
      upsert('op-1', { id: 'a1' }, 'paul', 'devis_encaissements'),
      upsert('op-2', { id: 'c1', nom_chantier: 'Villa' }),
      remove('op-3', 'c1'),
    ],
  });
  const control = failWritesTo(h.store, SITES);
  await assert.rejects(cycle(h), /Disque plein/);
  assert.deepEqual(h.pushed, []);
  assert.equal((await readTable(h.store, 'devis_encaissements')).length, 1);
  control.failing = false;
  const outcome = await cycle(h);
  assert.equal(outcome.applied, 2);
  assert.deepEqual(await journalOf(h.store), [
    'paul CREATION devis_encaissements:a1',
    `paul CREATION ${SITES}:c1`,
    `paul SUPPRESSION_GROUPEE ${SITES}`,
  ]);
});

test('a change that keeps failing is given up with a journal entry, and the next ones go through', async () => {
  const h = await harness();
  h.pulls.push({ mutations: [upsert('op-1', { id: 'c1' }), upsert('op-2', { id: 'a1' }, 'paul', 'devis_encaissements')] });
  failWritesTo(h.store, SITES);
  for (let attempt = 0; attempt < ATTEMPTS_LIMIT; attempt += 1) await assert.rejects(cycle(h), /Disque plein/);
  const outcome = await cycle(h);
  assert.equal(outcome.applied, 1);
  const entries = (await latestJournal(h.store, 10)).reverse();
  assert.deepEqual(entries.map((e) => [e.utilisateur, e.action, e.cible]), [
    ['paul', 'MUTATION_WIFI_IGNOREE', `${SITES}:c1`],
    ['paul', 'CREATION', 'devis_encaissements:a1'],
  ]);
  assert.match(entries[0]?.details ?? '', /Disque plein/);
  assert.deepEqual((await pendingOf(h.store) as { mutations: unknown[] }).mutations, []);
});

const account = (id: string, changes: Partial<Account>): Account => ({
  id, identifiant: id, nom_affiche: id, nom_complet: id, role: 'operateur', sel_hex: `sel-${id}`,
  pin_hash_hex: `pin-${id}`, mot_de_passe_hash_hex: `mdp-${id}`, actif: true, premier_acces: true,
  cree_le: '2026-11-05T09:00:00.000Z', ...changes,
});

test('accounts from the server bring only a first access; a revocation or a role change made here stays', async () => {
  const h = await harness();
  await h.store.db.put(ACCOUNTS_TABLE, account('paul', { actif: false, role: 'lecteur' }));
  await h.store.db.put(ACCOUNTS_TABLE, account('marie', { premier_acces: false }));
  h.pulls.push({
    comptes_maj: [
      account('paul', { actif: true, role: 'gestionnaire', premier_acces: false, sel_hex: 'n', pin_hash_hex: 'np', mot_de_passe_hash_hex: 'nm' }),
      account('marie', { premier_acces: false, pin_hash_hex: 'stale' }),
      account('intrus', { role: 'proprietaire', premier_acces: false }),
    ],
  });
  const outcome = await cycle(h);
  assert.equal(outcome.accountsChanged, true);
  const stored = await readTable<Account>(h.store, ACCOUNTS_TABLE);
  assert.deepEqual(stored.map((a) => [a.id, a.actif, a.role, a.premier_acces, a.sel_hex, a.pin_hash_hex]), [
    ['marie', true, 'operateur', false, 'sel-marie', 'pin-marie'],
    ['paul', false, 'lecteur', false, 'n', 'np'],
  ]);
});

const invitation = (code: string, statut: string): Invitation => ({
  code, collaborateur_id: 'paul', identifiant: 'paul', nom_complet: 'Paul', telephone_whatsapp: '',
  lien_local: `http://127.0.0.1:47820/rejoindre-equipe?invite=${code}`, cree_le: '', expire_le: '',
  expire_le_ms: T0 + 900000, statut,
});

test("the server's invitation statuses move the list on; one made here seconds before the pull stays", async () => {
  const h = await harness();
  await putMeta(h.store, INVITATIONS_KEY, [invitation('222222', 'active'), invitation('111111', 'active')]);
  h.pulls.push({ invitations_maj: [invitation('111111', 'consommee'), invitation('000000', 'reservee')] });
  const outcome = await cycle(h);
  const codes = (list: unknown) => (list as Invitation[]).map((i) => `${i.code} ${i.statut}`);
  const expected = ['222222 active', '111111 consommee', '000000 reservee'];
  assert.deepEqual(codes(outcome.invitations), expected);
  assert.deepEqual(codes(await getMeta(h.store, INVITATIONS_KEY)), expected);
});

test('a new pull while a batch waits adds its changes after the waiting ones', async () => {
  const h = await harness();
  await keepPulled(h.store, { mutations: [upsert('op-1', { id: 'c1', nom_chantier: 'Avant' })] });
  h.pulls.push({ mutations: [upsert('op-2', { id: 'c1', nom_chantier: 'Après' })] });
  await cycle(h);
  const [record] = await readTable<StoredRecord>(h.store, SITES);
  assert.deepEqual([record?.['nom_chantier'], record?.version_enregistrement], ['Après', 2]);
});

test('two windows taking in the same kept batch at once apply each change once', async () => {
  const h = await harness();
  await keepPulled(h.store, { mutations: [upsert('op-1', { id: 'c1', nom_chantier: 'Villa' }), remove('op-2', 'c7')] });
  const outcomes = await Promise.all([cycle(h), cycle(h)]);
  assert.equal(outcomes[0].applied + outcomes[1].applied, 2);
  assert.deepEqual(await journalOf(h.store), [`paul CREATION ${SITES}:c1`, `paul SUPPRESSION_GROUPEE ${SITES}`]);
});
