// Benchmark of the Wi-Fi round trips in headless Chromium against bativa-web and its
// real Wi-Fi server on 127.0.0.1: the time from a collaborator's save (through the
// record port of the tests' build) to the record shown in the owner's register, over 50
// saves, and from the owner's save of a record (the form's "Mettre à jour") to the new
// value shown on the collaborator's phone, over 20 saves. Prints medians and 95th
// percentiles; asserts nothing about time.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { launchBrowser, startWebHost, temporaryFolder } from './harness';
import {
  button, collaboratorDevices, createCollaborator, openModule, openRecord, openTeam, PHONE, portSave, setUp, SITES,
  switchSharingOn, typeInto, wifiSignIn,
} from './page_helpers';

const SAVES_TO_OWNER = 50;
const SAVES_TO_PHONE = 20;
const TABLE = 'chantiers_maconnerie';

const percentile = (values: number[], p: number) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.ceil(p * values.length) - 1)] ?? NaN;
const line = (name: string, values: number[]) => console.log(`${name} : médiane ${percentile(values, 0.5).toFixed(0)} ms, `
  + `p95 ${percentile(values, 0.95).toFixed(0)} ms (${values.length} enregistrements)`);

const site = (code: string, quartier: string) => ({
  code_chantier: code, client_nom: `Client ${code}`, telephone: '+242 06 000 00 00', type_ouvrage: 'Maison parpaings',
  quartier, date_debut: '01/02/2026', date_fin_prevue: '01/06/2026', surface_m2: 100, montant_attendu: 500000,
  montant_verse: 100000, reste_a_payer: 400000, statut: 'En cours', observations: '', est_exemple: false,
});

const shows = (page: Page, selector: string, expected: string) => page.waitForFunction(
  ([s, t]) => (document.querySelector(s as string)?.textContent ?? '').includes(t as string),
  [selector, expected], { polling: 'raf', timeout: 30000 });

const work = temporaryFolder('banc-collaborateur');
const host = await startWebHost({ USERPROFILE: join(work.path, 'profil'), LOCALAPPDATA: join(work.path, 'local') });
const browser = await launchBrowser();
const devices = collaboratorDevices();
try {
  const owner = browser.context.pages()[0] ?? await browser.context.newPage();
  await owner.setViewportSize({ width: 1280, height: 800 });
  await setUp(owner, host.url);
  await openTeam(owner);
  const urlBase = await switchSharingOn(owner);
  const token = await wifiSignIn(urlBase, await createCollaborator(owner, 'Paul Ngoma', 'paul'), 'Banc');
  const { page: phone } = await devices.open(urlBase, token, PHONE);
  await openModule(owner, SITES);

  const toOwner: number[] = [];
  for (let k = 1; k <= SAVES_TO_OWNER; k++) {
    const code = `BANC-${String(k).padStart(3, '0')}`;
    const start = performance.now();
    const outcome = await portSave(phone, TABLE, code, site(code, 'Moungali'));
    if (!outcome.startsWith('enregistre')) throw new Error(`${code} : ${outcome}`);
    await shows(owner, '.tableau-liste', code);
    toOwner.push(performance.now() - start);
  }
  line('sauvegarde du collaborateur → registre du Propriétaire', toOwner);

  // Both show the last record sent, the phone its detail view.
  const last = `BANC-${String(SAVES_TO_OWNER).padStart(3, '0')}`;
  await openModule(phone, SITES);
  for (const page of [owner, phone]) {
    await page.getByPlaceholder('Rechercher…').fill(last);
    await page.waitForFunction(() => document.querySelectorAll('.tableau-liste tbody tr').length === 1);
  }
  await openRecord(phone, 0);
  const toPhone: number[] = [];
  for (let k = 1; k <= SAVES_TO_PHONE; k++) {
    const quartier = `Quartier ${k}`;
    await openRecord(owner, 0);
    await button(owner, 'Modifier').click();
    await typeInto(owner, 'Quartier / Site *', quartier);
    const start = performance.now();
    await button(owner, 'Mettre à jour').click();
    await shows(phone, '.fiche-detail', quartier);
    toPhone.push(performance.now() - start);
  }
  line('sauvegarde du Propriétaire → écran du collaborateur', toPhone);
} finally {
  await devices.close();
  await browser.close();
  await host.stop();
  work.remove();
}
