// Wi-Fi sharing seen from a collaborator's browser: the owner's host starts the server
// through the bridge, and Chromium loads the page from it over plain HTTP on 127.0.0.1.
// Chromium also resolves the name "rebind.example" to 127.0.0.1, as a web page that
// rebinds its own domain name to the server's address would.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import type { BrowserContext } from 'playwright-core';
import { launchBrowser, startWebHost, temporaryFolder, type WebHost } from './harness';
import { waitForText } from './page_helpers';

const folders = temporaryFolder('wifi');
let host: WebHost;
let browser: { context: BrowserContext; close: () => Promise<void> };

async function hostCommand(command: string, args: Record<string, unknown>) {
  const response = await fetch(`${host.origin}/bridge`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Bridge-Token': host.token },
    body: JSON.stringify({ command, args }),
  });
  return await response.json() as { ok: boolean; result?: string; error?: string };
}

before(async () => {
  host = await startWebHost({ USERPROFILE: join(folders.path, 'profil'), LOCALAPPDATA: join(folders.path, 'local') });
  browser = await launchBrowser(['--host-resolver-rules=MAP rebind.example 127.0.0.1']);
});

after(async () => {
  await browser?.close();
  await host?.stop();
  folders.remove();
});

const wifiPort = 48000 + (process.pid % 1000);

test('a browser loads the shared page with the marker tag and finds no host bridge', async () => {
  const snapshot = JSON.stringify({ tables: {}, comptes: [], invitations: [] });
  const started = await hostCommand('demarrer_serveur_wifi', { port: wifiPort, snapshotJson: snapshot });
  assert.equal(started.ok, true, started.error);
  const status = JSON.parse(started.result as string) as { actif: boolean; port: number };
  assert.equal(status.actif, true);
  try {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${status.port}/`);
    const seen = await page.evaluate(() => ({
      marker: document.querySelector('meta[name="kolvar-wifi-host"]')?.getAttribute('content') ?? null,
      bridge: 'invoke' in ((window as unknown as { __KOLVAR_HOTE__?: object }).__KOLVAR_HOTE__ ?? {}),
    }));
    assert.deepEqual(seen, { marker: '1', bridge: false });
    const info = await page.evaluate(async () => (await fetch('/api/wifi/info')).status);
    assert.equal(info, 200);
  } finally {
    const stopped = await hostCommand('arreter_serveur_wifi', {});
    assert.equal(stopped.ok, true, stopped.error);
  }
});

test('a page reached through a rebound domain name is refused by both servers', async () => {
  const started = await hostCommand('demarrer_serveur_wifi', { port: wifiPort, snapshotJson: '{}' });
  assert.equal(started.ok, true, started.error);
  const { port } = JSON.parse(started.result as string) as { port: number };
  try {
    const page = await browser.context.newPage();
    const webPort = new URL(host.origin).port;
    for (const origin of [`http://rebind.example:${port}`, `http://rebind.example:${webPort}`]) {
      const refused = await page.goto(`${origin}/`);
      assert.equal(refused?.status(), 400, origin);
      await waitForText(page, 'body',
        "Adresse du serveur non reconnue : ouvrez l'application par l'adresse IP de l'appareil maître.");
    }
    const local = await page.goto(`http://localhost:${port}/`);
    assert.equal(local?.status(), 200);
    await page.waitForSelector('meta[name="kolvar-wifi-host"]', { state: 'attached' });
  } finally {
    const stopped = await hostCommand('arreter_serveur_wifi', {});
    assert.equal(stopped.ok, true, stopped.error);
  }
});
