// bativa-web driven by Chromium: the page loads and runs the core, the bridge works
// for the browser that has the token and for nobody else.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { BrowserContext } from 'playwright-core';
import {
  bridgeChecksSource, launchBrowser, startWebHost, temporaryFolder, type BridgeReport, type WebHost,
} from './harness';

const folders = temporaryFolder('web');
const profile = join(folders.path, 'profil');
const saveFolder = join(profile, 'Documents', 'KOLVAR Bativa');
const openerRecord = join(folders.path, 'ouvertures.txt');
let host: WebHost;
let browser: { context: BrowserContext; close: () => Promise<void> };

before(async () => {
  // A fake system opener records what the host hands it, instead of starting a browser.
  const bin = join(folders.path, 'bin');
  mkdirSync(bin);
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${openerRecord}'\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);
  host = await startWebHost({
    USERPROFILE: profile,
    LOCALAPPDATA: join(folders.path, 'local'),
    PATH: `${bin}:${process.env['PATH'] ?? '/usr/bin:/bin'}`,
  });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  const status = await host?.stop();
  folders.remove();
  assert.equal(status, 0, 'bativa-web stops cleanly on SIGTERM');
});

async function bridgeCall(token: string | null, body: unknown) {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token !== null) headers['X-Bridge-Token'] = token;
  const response = await fetch(`${host.origin}/bridge`, { method: 'POST', headers, body: JSON.stringify(body) });
  const answer = await response.json() as Record<string, unknown>;
  return { status: response.status, headers: response.headers, answer };
}

function saveArgs(name: string, text: string) {
  return {
    dossierApp: 'KOLVAR Bativa', nomFichier: name, contenuBase64: Buffer.from(text).toString('base64'),
    ouvrirApres: false,
  };
}

test('the page loads from bativa-web, the core answers, the bridge saves into Documents', async () => {
  const page = await browser.context.newPage();
  const problems: string[] = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(host.url);
  const params = { fichier: 'essai-pont.txt', contenu: 'Reçu n°5 : 1 500 000 FCFA\n', appels: 200 };
  const report = await page.evaluate(`(${bridgeChecksSource()})(${JSON.stringify(params)})`) as BridgeReport;

  assert.equal(report.hote, true);
  assert.equal(report.rendu, true, 'the application is drawn once the core has answered');
  assert.equal(report.titre, 'KOLVAR Bativa');
  assert.equal(report.adresse, `${host.origin}/`, 'the token is removed from the address bar');
  assert.equal(report.localStorage, true);
  assert.equal(report.indexedDB, true);
  assert.equal(report.webCrypto, true);
  assert.deepEqual(report.erreurs, {
    argumentManquant: 'Argument « nomFichier » manquant pour la commande enregistrer_fichier_local',
    mauvaisType: 'Argument « url » invalide pour la commande ouvrir_url_externe : texte attendu',
    lienRefuse: "Ouverture refusée : seule l'ouverture volontaire de WhatsApp est autorisée",
    commandeInconnue: 'Commande hôte inconnue : commande_inexistante',
    base64: 'Caractère base64 invalide',
  });
  assert.equal(report.chemin, join(saveFolder, 'essai-pont.txt'));
  assert.equal(readFileSync(join(saveFolder, 'essai-pont.txt'), 'utf8'), 'Reçu n°5 : 1 500 000 FCFA\n');
  assert.equal(statSync(join(saveFolder, 'essai-pont.txt')).mode & 0o777, 0o600);
  assert.equal(existsSync(join(saveFolder, 'jamais.txt')), false);
  assert.deepEqual(problems, []);
  console.log(`bativa-web : 200 allers-retours du pont en ${report.allerRetourMs?.total.toFixed(1)} ms ` +
    `(médiane ${report.allerRetourMs?.mediane.toFixed(2)} ms)`);

  // The token stays in the session store: a reload keeps the bridge.
  await page.reload();
  assert.equal(await page.evaluate('typeof window.__KOLVAR_HOTE__?.invoke'), 'function');
  await page.close();
});

test('a page opened without the token finds no host and falls back on the browser', async () => {
  const page = await browser.context.newPage();
  await page.goto(`${host.origin}/`);
  await page.waitForFunction(() => (document.getElementById('app')?.children.length ?? 0) > 0);
  assert.equal(await page.evaluate('window.__KOLVAR_HOTE__'), undefined);
  await page.close();
});

test('calls without the right token are refused with 401 and run nothing', async () => {
  const cases: [string, string | null][] = [
    ['sans jeton', null],
    ['jeton vide', ''],
    ['mauvais jeton', 'f'.repeat(64)],
    ['jeton tronqué', host.token.slice(0, 63)],
    ['jeton en majuscules', host.token.toUpperCase()],
    ['jeton allongé', `${host.token}0`],
  ];
  for (const [name, token] of cases) {
    const request = { command: 'enregistrer_fichier_local', args: saveArgs(`${name}.txt`, 'x') };
    const { status, answer } = await bridgeCall(token, request);
    assert.equal(status, 401, name);
    assert.equal(answer['ok'], false, name);
  }
  const written = readdirSync(saveFolder);
  for (const [name] of cases) assert.ok(!written.includes(`${name}.txt`), name);

  // From a page too: the same-origin page without the token cannot borrow the bridge.
  const page = await browser.context.newPage();
  await page.goto(`${host.origin}/`);
  const status = await page.evaluate(`fetch('/bridge', { method: 'POST', headers: { 'X-Bridge-Token': 'devine' },
    body: JSON.stringify({ command: 'etat_serveur_wifi', args: {} }) }).then((r) => r.status)`);
  assert.equal(status, 401);
  await page.close();

  const good = await bridgeCall(host.token, {
    command: 'enregistrer_fichier_local', args: saveArgs('bon.txt', 'ok'),
  });
  assert.deepEqual(good.answer, { ok: true, result: join(saveFolder, 'bon.txt') });
  assert.equal(good.headers.get('access-control-allow-origin'), null, 'no CORS header');
});

test('an allowed WhatsApp link is handed to the system opener as it stands; others are refused', async () => {
  const link = "https://wa.me/242065004782?text=Bonjour%20l'%C3%A9quipe&x=$(id);y";
  const allowed = await bridgeCall(host.token, { command: 'ouvrir_url_externe', args: { url: link } });
  assert.deepEqual(allowed.answer, { ok: true, result: null });
  for (const url of ['https://WA.ME/1', 'http://wa.me/1', 'https://wa.me', 'file:///etc/passwd']) {
    const refused = await bridgeCall(host.token, { command: 'ouvrir_url_externe', args: { url } });
    assert.equal(refused.answer['ok'], false, url);
  }
  let recorded = '';
  for (let i = 0; i < 100 && recorded === ''; i += 1) {
    if (existsSync(openerRecord)) recorded = readFileSync(openerRecord, 'utf8');
    else await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.equal(recorded, `${link}\n`);
});

test('the Wi-Fi commands answer through the bridge, their arguments checked first', async () => {
  const status = await bridgeCall(host.token, { command: 'etat_serveur_wifi', args: {} });
  assert.equal(status.answer['ok'], true);
  assert.equal(JSON.parse(status.answer['result'] as string).actif, false);
  const refused = await bridgeCall(host.token, {
    command: 'demarrer_serveur_wifi', args: { port: 70000, snapshotJson: '{}' },
  });
  assert.deepEqual(refused.answer, {
    ok: false,
    error: 'Argument « port » invalide pour la commande demarrer_serveur_wifi : entier de 0 à 65535 attendu',
  });
  const missing = await bridgeCall(host.token, { command: 'demarrer_serveur_wifi', args: { port: 47820 } });
  assert.equal(missing.answer['error'],
    'Argument « snapshotJson » manquant pour la commande demarrer_serveur_wifi');
});

test('the page and its files are served with the security headers and nothing else is', async () => {
  const index = await fetch(`${host.origin}/`);
  assert.match(index.headers.get('content-security-policy') ?? '', /connect-src 'self'.*http:\/\/127\.0\.0\.1:\*/);
  assert.match(index.headers.get('content-security-policy') ?? '', /'wasm-unsafe-eval'/);
  const html = await index.text();
  assert.ok(!html.includes(host.token), 'the token is never written into the page');
  const wasm = await fetch(`${host.origin}/bativa_core.wasm`);
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');
  for (const path of ['/absent.js', '/..%2F..%2Fetc%2Fpasswd', '/icones/..%2F..%2Fx']) {
    const status = (await fetch(`${host.origin}${path}`)).status;
    assert.ok(status === 404 || status === 400, `${path}: ${status}`);
  }
  assert.equal((await fetch(`${host.origin}/index.html`, { method: 'POST' })).status, 405);
  assert.equal((await fetch(`${host.origin}/bridge/x`)).status, 401, 'below /bridge the token comes first');
  const withToken = { headers: { 'X-Bridge-Token': host.token } };
  assert.equal((await fetch(`${host.origin}/bridge/x`, withToken)).status, 404);
  assert.equal((await fetch(`${host.origin}/bridge`, withToken)).status, 405);
});
