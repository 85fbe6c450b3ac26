import { test, type TestContext } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { loadCore } from '../core/core';
import {
  HostError, hostEntryPointName, isHostPresent, openWhatsApp, pullMutations, pushSnapshot,
  readSharingStatus, revokeSession, saveFile, saveFolderName, startSharing, stopSharing,
  textToBase64, bytesToBase64, base64ToBytes, whatsAppLink,
} from './host-bridge';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

interface Call {
  command: string;
  args: Record<string, unknown>;
}

type Answer = unknown | Error;

// Puts a fake entry point into the global scope for one test: each command answers
// from `answers` (an Error rejects with it), and every call is recorded.
function fakeHost(t: TestContext, answers: Record<string, Answer>): Call[] {
  const calls: Call[] = [];
  const globals = globalThis as Record<string, unknown>;
  globals[hostEntryPointName] = {
    invoke: async (command: string, args: Record<string, unknown>) => {
      calls.push({ command, args });
      const answer = answers[command];
      if (answer instanceof Error) throw answer;
      return answer;
    },
  };
  t.after(() => { delete globals[hostEntryPointName]; });
  return calls;
}

// A minimal document, object URLs and window.open that record what the page does.
function fakeBrowser(t: TestContext) {
  const seen = {
    clicked: [] as { href: string; download: string; rel: string }[],
    blobs: new Map<string, Blob>(),
    revoked: [] as string[],
    opened: [] as unknown[][],
  };
  const globals = globalThis as Record<string, unknown>;
  const saved = {
    create: URL.createObjectURL, revoke: URL.revokeObjectURL,
    document: globals['document'], open: globals['open'], location: globals['location'],
  };
  let next = 0;
  URL.createObjectURL = (blob: Blob) => {
    const url = `blob:essai/${next += 1}`;
    seen.blobs.set(url, blob);
    return url;
  };
  URL.revokeObjectURL = (url: string) => { seen.revoked.push(url); };
  globals['document'] = {
    body: { appendChild: () => undefined },
    createElement: () => {
      const link = {
        href: '', download: '', rel: '', style: { display: '' },
        click: () => seen.clicked.push({ href: link.href, download: link.download, rel: link.rel }),
        remove: () => undefined,
      };
      return link;
    },
  };
  globals['open'] = (...args: unknown[]) => { seen.opened.push(args); return null; };
  globals['location'] = { origin: 'http://192.168.1.20:47820' };
  t.after(() => {
    URL.createObjectURL = saved.create;
    URL.revokeObjectURL = saved.revoke;
    globals['document'] = saved.document;
    globals['open'] = saved.open;
    globals['location'] = saved.location;
  });
  return seen;
}

test('the host is detected by its entry point only', (t) => {
  assert.equal(isHostPresent(), false);
  (globalThis as Record<string, unknown>)[hostEntryPointName] = { invoke: 'pas une fonction' };
  assert.equal(isHostPresent(), false);
  fakeHost(t, {});
  assert.equal(isHostPresent(), true);
});

test('texts are handed over as the Base64 of their UTF-8 bytes, without a byte-order mark', () => {
  assert.equal(textToBase64(''), '');
  assert.equal(textToBase64('é'), 'w6k=');
  const text = 'Reçu 1 500 FCFA €';
  assert.equal(textToBase64(text), Buffer.from(text, 'utf8').toString('base64'));
  const large = new Uint8Array(100_000).map((_, i) => (i * 31) % 256);
  assert.equal(bytesToBase64(large), Buffer.from(large).toString('base64'));
  assert.deepEqual(base64ToBytes(bytesToBase64(large)), large);
});

test('the save folder comes from the product name without accents or symbols', () => {
  const cases: [string, string][] = [
    ['KOLVAR Bativa', 'KOLVAR Bativa'],
    ['Société Générale', 'Societe Generale'],
    ['  Ça & Là !  ', 'Ca  La'],
    ['Maçonnerie_Sud-2', 'Maconnerie_Sud-2'],
    ['!!!', 'KOLVAR'],
    ['', 'KOLVAR'],
  ];
  for (const [name, folder] of cases) assert.equal(saveFolderName(name), folder, name);
});

test('with the host a file is saved through enregistrer_fichier_local, with no fallback on failure', async (t) => {
  const seen = fakeBrowser(t);
  const calls = fakeHost(t, { enregistrer_fichier_local: '/home/m/Documents/KOLVAR Bativa/devis.pdf' });
  const saved = await saveFile('devis.pdf', 'application/pdf', 'JVBERi0=', true);
  assert.deepEqual(saved, {
    ok: true,
    chemin: '/home/m/Documents/KOLVAR Bativa/devis.pdf',
    message: 'Fichier enregistré dans : /home/m/Documents/KOLVAR Bativa/devis.pdf',
  });
  assert.deepEqual(calls, [{
    command: 'enregistrer_fichier_local',
    args: { dossierApp: 'KOLVAR Bativa', nomFichier: 'devis.pdf', contenuBase64: 'JVBERi0=', ouvrirApres: true },
  }]);

  fakeHost(t, { enregistrer_fichier_local: new Error('Caractère base64 invalide') });
  const refused = await saveFile('devis.pdf', 'application/pdf', '%%%');
  assert.deepEqual(refused,
    { ok: false, message: "Échec d'enregistrement Windows : Caractère base64 invalide" });
  assert.deepEqual(seen.clicked, [], 'nothing is downloaded after a host failure');
});

test('without the host a file is downloaded and its object address released after 1500 ms', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const seen = fakeBrowser(t);
  const name = 'chantiers-05-12-2026.csv';
  const saved = await saveFile(name, 'text/csv;charset=utf-8', textToBase64('Code;Client\n'));
  assert.deepEqual(saved, {
    ok: true, chemin: 'chantiers-05-12-2026.csv', message: 'Fichier « chantiers-05-12-2026.csv » téléchargé.',
  });
  assert.deepEqual(seen.clicked, [{ href: 'blob:essai/1', download: name, rel: 'noopener' }]);
  const blob = seen.blobs.get('blob:essai/1');
  assert.equal(blob?.type, 'text/csv;charset=utf-8');
  assert.equal(await blob?.text(), 'Code;Client\n');
  t.mock.timers.tick(1499);
  assert.deepEqual(seen.revoked, []);
  t.mock.timers.tick(1);
  assert.deepEqual(seen.revoked, ['blob:essai/1']);

  const broken = await saveFile('x.pdf', 'application/pdf', 'pas du base64 !');
  assert.equal(broken.ok, false);
  assert.match(broken.message, /^Échec du téléchargement : ./);
  assert.equal(broken.chemin, undefined);
});

test('the WhatsApp link keeps only the digits and encodes the message as a URI component', () => {
  assert.equal(
    whatsAppLink("Devis n°12 : 1 500 000 FCFA, l'équipe (dalle) ~ *ok* ! 100%", '+242 06.500.47.82'),
    'https://wa.me/242065004782?text=Devis%20n%C2%B012%20%3A%201%20500%20000%20FCFA%2C%20l\'%C3%A9quipe%20' +
      '(dalle)%20~%20*ok*%20!%20100%25',
  );
  // No digit: the link names no one, and WhatsApp lets the user choose the contact.
  assert.equal(whatsAppLink('a&b=c', ''), 'https://wa.me/?text=a%26b%3Dc');
  assert.equal(whatsAppLink('x', 'pas de numéro'), 'https://wa.me/?text=x');
  assert.equal(whatsAppLink('coupé \uD83D', '1'), 'https://wa.me/1?text=coup%C3%A9%20%EF%BF%BD');
});

test('WhatsApp opens through the host, else (no host, or refused) in a new browsing context', async (t) => {
  const seen = fakeBrowser(t);
  const message = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";
  const url = 'https://wa.me/242?text=Bonjour';

  assert.deepEqual(await openWhatsApp('Bonjour', '242'), { ok: true, url, message });
  assert.deepEqual(seen.opened, [[url, '_blank', 'noopener,noreferrer']]);

  const calls = fakeHost(t, { ouvrir_url_externe: null });
  assert.deepEqual(await openWhatsApp('Bonjour', '242'), { ok: true, url, message });
  assert.deepEqual(calls, [{ command: 'ouvrir_url_externe', args: { url } }]);
  assert.equal(seen.opened.length, 1);

  fakeHost(t, { ouvrir_url_externe: new Error('Ouverture refusée') });
  assert.deepEqual(await openWhatsApp('Bonjour', '242'), { ok: true, url, message });
  assert.equal(seen.opened.length, 2);
});

test('without the host the Wi-Fi wrappers answer their defaults', async (t) => {
  fakeBrowser(t);
  const status = { actif: false, ip: '127.0.0.1', port: 47820, url_base: '', sessions: [], revision: 0 };
  assert.deepEqual(await startSharing('{}'), { ...status, url_base: 'http://192.168.1.20:47820' });
  assert.deepEqual(await stopSharing(), { ok: true });
  assert.deepEqual(await readSharingStatus(), status);
  assert.deepEqual(await pushSnapshot('{}'), { ok: false, revision: 0 });
  assert.deepEqual(await pullMutations(), { mutations: [], sessions: [], revision: 0 });
  assert.deepEqual(await revokeSession('abc'), { ok: true });
});

test('with the host the Wi-Fi wrappers parse the answers and let errors through, except the status', async (t) => {
  const running = { actif: true, ip: '192.168.1.20', port: 47821, url_base: 'http://192.168.1.20:47821',
    sessions: [], revision: 3 };
  const calls = fakeHost(t, {
    demarrer_serveur_wifi: JSON.stringify(running),
    arreter_serveur_wifi: null,
    etat_serveur_wifi: JSON.stringify(running),
    maj_snapshot_wifi: '{"ok":true,"revision":4}',
    tirer_mutations_wifi: '{"mutations":[{"op_uuid":"u"}],"sessions":[],"revision":4}',
    revoquer_session_wifi: null,
  });
  assert.deepEqual(await startSharing('{"tables":{}}'), running);
  assert.deepEqual(await startSharing('{}', 47821), running);
  assert.deepEqual(await stopSharing(), { ok: true });
  assert.deepEqual(await readSharingStatus(), running);
  assert.deepEqual(await pushSnapshot('{}'), { ok: true, revision: 4 });
  assert.deepEqual((await pullMutations()).mutations, [{ op_uuid: 'u' }]);
  assert.deepEqual(await revokeSession('jeton'), { ok: true });
  assert.deepEqual(calls.map((c) => [c.command, c.args]), [
    ['demarrer_serveur_wifi', { port: 47820, snapshotJson: '{"tables":{}}' }],
    ['demarrer_serveur_wifi', { port: 47821, snapshotJson: '{}' }],
    ['arreter_serveur_wifi', {}],
    ['etat_serveur_wifi', {}],
    ['maj_snapshot_wifi', { snapshotJson: '{}' }],
    ['tirer_mutations_wifi', {}],
    ['revoquer_session_wifi', { token: 'jeton' }],
  ]);

  const failure = new Error("Impossible d'ouvrir le port Wi-Fi local : Address already in use (erreur 98)");
  fakeHost(t, {
    demarrer_serveur_wifi: failure, etat_serveur_wifi: new Error('x'),
    maj_snapshot_wifi: new Error('Snapshot JSON invalide : y'),
  });
  await assert.rejects(startSharing('{}'), new HostError(failure.message));
  await assert.rejects(pushSnapshot('{'), new HostError('Snapshot JSON invalide : y'));
  assert.deepEqual(await readSharingStatus(),
    { actif: false, ip: '127.0.0.1', port: 47820, url_base: '', sessions: [], revision: 0 });
});
