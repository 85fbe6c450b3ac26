// Three collaborators' phones and the owner's desktop on one bativa-web, under a flaky
// network: each phone makes 100 changes to its own sites (most through the record port,
// some through the form) while its requests are cut at random, before the server gets
// them or after it answered, and while the owner stops and restarts sharing once. Once
// the network is back the queues must drain, and the owner's register must hold exactly
// what the changes imply: each change applied once, versions as counted, the journal
// naming each collaborator. Then ten same-record edits by two phones each end in the
// conflict dialog. The randomness is seeded (BATIVA_CHAOS_SEED replays a run).
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import type { BrowserContext, Page, Route } from 'playwright-core';
import {
  button, collaboratorDevices, createCollaborator, DESKTOP, eventually, hostForThisFile, openModule, openRecord,
  openTeam, PHONE, portSave, rows, setUp, SITES, switchSharingOff, switchSharingOn, typeInto, wifiSignIn,
} from './page_helpers';

const hosted = hostForThisFile('chaos');
const devices = collaboratorDevices();
after(() => devices.close());

const TABLE = 'chantiers_maconnerie';
const CHANGES = 100;
const SEED = Number(process.env['BATIVA_CHAOS_SEED'] ?? Date.now() % 2147483647);

// A small seeded generator (mulberry32): numbers in [0, 1).
function generator(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// The cuts of one phone's network: its requests to the Wi-Fi API fail before reaching
// the server ("avant"), or reach it and lose their answer ("apres").
class Network {
  mode: 'ouvert' | 'avant' | 'apres' = 'ouvert';
  cutMs = 0;

  async install(context: BrowserContext): Promise<void> {
    await context.route('**/api/wifi/**', (route) => this.handle(route));
  }

  private async handle(route: Route): Promise<void> {
    try {
      if (this.mode === 'avant') return await route.abort('internetdisconnected');
      if (this.mode === 'apres') {
        await route.fetch().catch(() => undefined);
        return await route.abort('connectionreset');
      }
      await route.continue();
    } catch {
      // The page went on without this request.
    }
  }

  // Cuts at random moments, 0.5 to 5 s each, never more than 30 % of the time so far.
  async cutWhile(running: () => boolean, random: () => number): Promise<void> {
    const start = Date.now();
    while (running()) {
      await pause(3000 + random() * 7000);
      const span = 500 + random() * 4500;
      if (!running() || (this.cutMs + span) / (Date.now() - start + span) > 0.3) continue;
      this.mode = random() < 0.5 ? 'avant' : 'apres';
      await pause(span);
      this.cutMs += span;
      this.mode = 'ouvert';
    }
  }
}

interface Expected { quartier: string; observations: string; upserts: number }

interface Phone {
  name: string;
  identifiant: string;
  page: Page;
  network: Network;
  random: () => number;
  // The live records this phone made, by id, and how many deletions it made.
  records: Map<string, Expected>;
  deletions: number;
  throughForm: number;
}

interface Counted { sent: number; queued: number; replayed: number; idempotent: number; conflicts: number }

const site = (code: string, quartier: string, observations: string) => ({
  code_chantier: code, client_nom: `Client ${code}`, telephone: '+242 06 000 00 00', type_ouvrage: 'Maison parpaings',
  quartier, date_debut: '01/02/2026', date_fin_prevue: '01/06/2026', surface_m2: 100, montant_attendu: 500000,
  montant_verse: 100000, reste_a_payer: 400000, statut: 'En cours', observations, est_exemple: false,
});

async function portDelete(page: Page, id: string): Promise<string> {
  return page.evaluate(async ([table, recordId]) => {
    const client = (window as unknown as { kolvarWifiClient: {
      remove(t: string, ids: string[]): Promise<{ deleted: number; refusal?: string }>;
    } }).kolvarWifiClient;
    const outcome = await client.remove(table as string, [recordId as string]);
    return outcome.refusal ?? `deleted ${outcome.deleted}`;
  }, [TABLE, id] as const);
}

// An edit of the quartier through the form, the record found by its code.
async function formEdit(page: Page, code: string, quartier: string): Promise<void> {
  await page.getByPlaceholder('Rechercher…').fill(code);
  await page.waitForFunction((wanted) => {
    const lines = document.querySelectorAll('.tableau-liste tbody tr');
    return lines.length === 1 && (lines[0]?.textContent ?? '').includes(wanted);
  }, code);
  await openRecord(page, 0);
  await button(page, 'Modifier').click();
  await typeInto(page, 'Quartier / Site *', quartier);
  await button(page, 'Mettre à jour').click();
  await page.locator('.formulaire-fiche').waitFor({ state: 'detached' });
  await page.waitForFunction(() => {
    const info = document.querySelector('.barre-info p')?.textContent ?? '';
    return info === 'Modifications enregistrées.' || info.startsWith('Hors ligne :');
  });
}

// One phone's hundred changes on its own sites.
async function makeChanges(phone: Phone, progress: () => void): Promise<void> {
  const { page, random, records } = phone;
  let made = 0;
  for (let n = 1; n <= CHANGES; n++) {
    if (n % 10 === 0) await page.keyboard.press('Shift');  // a person at work: no idle end
    const live = [...records.keys()];
    const roll = random();
    const kind = live.length < 2 || roll < 0.35 ? 'creation' : roll < 0.85 ? 'edit' : 'delete';
    if (kind === 'creation') {
      const id = `${phone.identifiant}-c${String(++made).padStart(3, '0')}`;
      const expected = { quartier: `Q-${phone.identifiant}-${n}`, observations: `${phone.identifiant} ${n}`, upserts: 1 };
      const outcome = await portSave(page, TABLE, id, site(id, expected.quartier, expected.observations));
      assert.match(outcome, /^(enregistre|hors_ligne)/, `${id}: ${outcome}`);
      records.set(id, expected);
    } else {
      const id = live[Math.floor(random() * live.length)] as string;
      const expected = records.get(id) as Expected;
      if (kind === 'delete') {
        assert.equal(await portDelete(page, id), 'deleted 1', id);
        records.delete(id);
        phone.deletions += 1;
      } else if (random() < 0.2) {
        expected.quartier = `Formulaire-${phone.identifiant}-${n}`;
        await formEdit(page, id, expected.quartier);
        expected.upserts += 1;
        phone.throughForm += 1;
      } else {
        expected.quartier = `Q-${phone.identifiant}-${n}`;
        expected.observations = `${phone.identifiant} ${n}`;
        const outcome = await portSave(page, TABLE, id, site(id, expected.quartier, expected.observations));
        assert.match(outcome, /^(enregistre|hors_ligne)/, `${id}: ${outcome}`);
        expected.upserts += 1;
      }
    }
    progress();
  }
}

const counted = (page: Page) => page.evaluate(() =>
  ({ ...(window as unknown as { kolvarWifiClient: { counted: Counted } }).kolvarWifiClient.counted }));

interface HostRow { id: string; quartier: string; observations: string; version_enregistrement: number }
interface JournalRow { utilisateur: string; action: string; cible: string }

test('three phones under a flaky network and a sharing restart: every change reaches the owner once', {
  timeout: 12 * 60 * 1000,
}, async () => {
  console.log(`graine du test de chaos : ${SEED} (BATIVA_CHAOS_SEED=${SEED} pour rejouer)`);
  const { page: owner, errors: ownerErrors } = await hosted.freshPage(DESKTOP);
  await setUp(owner, hosted.host().url);
  await openTeam(owner);
  const urlBase = await switchSharingOn(owner);
  const phones: Phone[] = [];
  for (const [i, [name, identifiant]] of [['Paul Ngoma', 'paul'], ['Awa Loemba', 'awa'], ['Koffi Mabiala', 'koffi']].entries()) {
    const who = await createCollaborator(owner, name as string, identifiant as string);
    const token = await wifiSignIn(urlBase, who, `Téléphone ${i + 1}`);
    const { page, context } = await devices.open(urlBase, token, PHONE);
    const network = new Network();
    await network.install(context);
    await openModule(page, SITES);
    phones.push({ name: name as string, identifiant: identifiant as string, page, network,
      random: generator(SEED + i), records: new Map(), deletions: 0, throughForm: 0 });
  }

  // The changes, the cuts, and one stop and restart of sharing when a third is done.
  let running = true;
  let done = 0;
  let restarted!: () => void;
  const third = new Promise<void>((resolve) => (restarted = resolve));
  const progress = () => {
    done += 1;
    if (done === CHANGES) restarted();
  };
  const started = Date.now();
  const cuts = phones.map((phone, i) => phone.network.cutWhile(() => running, generator(SEED + 100 + i)));
  const restart = third.then(async () => {
    await switchSharingOff(owner);
    await pause(3000);
    assert.equal(await switchSharingOn(owner), urlBase, 'sharing comes back on the same address');
  });
  try {
    await Promise.all([...phones.map((phone) => makeChanges(phone, progress)), restart]);
  } catch (failure) {
    // What each phone shows helps to replay the seed: an unexpected conflict, mostly.
    for (const phone of phones) {
      const dialog = await phone.page.locator('.dialogue-conflit').allTextContents();
      console.log(`${phone.identifiant} : ${JSON.stringify(await counted(phone.page))} ${dialog.join(' ')}`);
    }
    throw failure;
  } finally {
    running = false;
  }
  await Promise.all(cuts);
  const runMs = Date.now() - started;
  for (const phone of phones) phone.network.mode = 'ouvert';

  // The queues drain within 60 s once the network is back.
  for (const phone of phones) {
    await phone.page.waitForFunction(
      () => (window as unknown as { kolvarWifiClient: { waiting: number } }).kolvarWifiClient.waiting === 0,
      null, { timeout: 60000 });
  }
  const totals = { sent: 0, queued: 0, replayed: 0, idempotent: 0, conflicts: 0 };
  for (const phone of phones) {
    const c = await counted(phone.page);
    for (const key of Object.keys(totals) as (keyof Counted)[]) totals[key] += c[key];
    console.log(`${phone.identifiant} : ${JSON.stringify(c)}, coupures ${(phone.network.cutMs / 1000).toFixed(1)} s `
      + `sur ${(runMs / 1000).toFixed(1)} s, ${phone.throughForm} par le formulaire`);
  }
  console.log(`chaos : ${JSON.stringify(totals)}`);
  assert.equal(totals.conflicts, 0, 'a phone never conflicts with its own changes');

  // The owner's register holds exactly what the changes imply.
  const expectedRows = phones.flatMap((phone) => [...phone.records].map(([id, e]) =>
    `${id} ${e.quartier} | ${e.observations} | v${e.upserts}`)).sort();
  const hostRows = async () => (await rows<HostRow>(owner, TABLE))
    .map((r) => `${r.id} ${r.quartier} | ${r.observations} | v${r.version_enregistrement}`).sort();
  await eventually(hostRows, expectedRows, 30000);

  // Each change journalled once, under its collaborator's name.
  const entries = await rows<JournalRow>(owner, 'journal');
  for (const phone of phones) {
    const mine = entries.filter((e) => e.utilisateur === phone.identifiant);
    for (const [id, e] of phone.records) {
      const changes = mine.filter((entry) => entry.cible === `${TABLE}:${id}`).map((entry) => entry.action).sort();
      assert.deepEqual(changes, ['CREATION', ...Array<string>(e.upserts - 1).fill('MODIFICATION')], id);
    }
    assert.equal(mine.filter((entry) => entry.action === 'SUPPRESSION_GROUPEE').length, phone.deletions,
      `${phone.identifiant}: deletions`);
  }

  await sameRecordEdits(owner, phones[0] as Phone, phones[1] as Phone);
  const conflicts = (await counted((phones[1] as Phone).page)).conflicts;
  console.log(`conflits voulus (deux téléphones, même fiche) : ${conflicts}`);
  assert.equal(conflicts, 10);
  assert.deepEqual(ownerErrors, []);
});

// Ten sites of the first phone, seen by the second; each edited by the first, then by the
// second from the older copy: a conflict dialog on the second phone every time, resolved
// one way or the other, never a silent overwrite.
async function sameRecordEdits(owner: Page, first: Phone, second: Phone): Promise<void> {
  const ids = Array.from({ length: 10 }, (_, k) => `partage-${k + 1}`);
  for (const id of ids) {
    assert.match(await portSave(first.page, TABLE, id, site(id, 'Commun', 'origine')), /^enregistre/);
  }
  await second.page.waitForFunction(async (wanted) => {
    const client = (window as unknown as { kolvarWifiClient: { readTable(t: string): Promise<{ id: string }[]> } })
      .kolvarWifiClient;
    const seen = new Set((await client.readTable('chantiers_maconnerie')).map((record) => record.id));
    return wanted.every((id) => seen.has(id));
  }, ids, { timeout: 15000 });

  const dialog = second.page.locator('.dialogue-conflit');
  const expected: string[] = [];
  for (const [k, id] of ids.entries()) {
    assert.match(await portSave(first.page, TABLE, id, site(id, `Commun ${first.identifiant}`, 'premier')), /^enregistre/);
    const outcome = await portSave(second.page, TABLE, id, site(id, `Commun ${second.identifiant}`, 'second'), 1);
    assert.equal(outcome, 'conflit Conflit de version détecté (HTTP 409) : choisissez la version à conserver.');
    await dialog.locator('.badge-conflit', { hasText: 'Conflit Wi-Fi (HTTP 409)' }).waitFor();
    const keepLocal = k % 2 === 0;
    await button(second.page, keepLocal ? 'Garder ma version locale' : 'Prendre la version distante').click();
    await dialog.waitFor({ state: 'detached' });
    expected.push(keepLocal ? `${id} Commun ${second.identifiant} | second | v3` : `${id} Commun ${first.identifiant} | premier | v2`);
  }
  await eventually(async () => (await rows<HostRow>(owner, TABLE)).filter((r) => r.id.startsWith('partage-'))
    .map((r) => `${r.id} ${r.quartier} | ${r.observations} | v${r.version_enregistrement}`).sort(), expected.sort(), 20000);
}
