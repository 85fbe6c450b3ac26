// What the page fetches from bativa-web, watched in Chromium (the workers' requests
// included): a hash without WebCrypto loads the hash Worker's small module and never the
// page's main module a second time, with the same digits as the core; the PDF fonts are
// fetched at the first drawing only, once per page, and a PDF drawn while they arrive
// is byte-identical to one drawn later.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pbkdf2Sync } from 'node:crypto';
import { readFileSync } from 'node:fs';
import type { BrowserContext, Page } from 'playwright-core';
import {
  button, DESKTOP, eventually, hostForThisFile, openModule, openRecord, PHONE, rows, setUp, SITES, text,
  withoutWebCrypto,
} from './page_helpers';

const hosted = hostForThisFile('page-assets');

// The names of the files the context's pages and workers ask for, in order.
function fetchedFiles(context: BrowserContext): string[] {
  const files: string[] = [];
  context.on('request', (request) => files.push(new URL(request.url()).pathname.split('/').pop() ?? ''));
  return files;
}

const count = (files: string[], name: string) => files.filter((file) => file === name).length;

test('a hash without WebCrypto runs in the Worker\'s own module, never loading the main module again', async () => {
  const { page, context, errors } = await hosted.freshPage(PHONE);
  await withoutWebCrypto(context);
  const files = fetchedFiles(context);
  // The owner's PIN is hashed when the setup assistant creates the account.
  await setUp(page, hosted.host().url, { pin: '250413' });
  assert.equal(await page.evaluate(() => typeof crypto.subtle), 'undefined');
  await eventually(async () => count(files, 'bativa_crypto.wasm'), 1);
  assert.equal(count(files, 'hash_worker.js'), 1);
  assert.equal(count(files, 'bativa_core.wasm'), 1, files.join(' '));

  const [owner] = await rows<{ sel_hex: string; pin_hash_hex: string }>(page, 'comptes');
  assert.ok(owner);
  assert.equal(owner.pin_hash_hex, pbkdf2Sync('250413', Buffer.from(owner.sel_hex, 'hex'), 600000, 32, 'sha256')
    .toString('hex'));
  assert.deepEqual(errors, []);
});

// Exports the open record's sheet and answers the saved file's bytes.
async function exportSheet(page: Page): Promise<Buffer> {
  await button(page, 'Exporter PDF').click();
  await page.waitForFunction(() => document.querySelector('.barre-info p')?.textContent?.startsWith('Fichier enregistré'));
  const message = await text(page, '.barre-info p');
  const path = /^Fichier enregistré dans : (.+\.pdf) \(/.exec(message)?.[1];
  assert.ok(path, message);
  await page.locator('.barre-info').getByRole('button', { name: 'Fermer' }).click();
  await page.locator('.barre-info p').waitFor({ state: 'detached' });
  return readFileSync(path);
}

test('the PDF fonts arrive with the first drawing, which gives the same bytes as a later one', async () => {
  const { page, context, errors } = await hosted.freshPage(DESKTOP);
  const files = fetchedFiles(context);
  await setUp(page, hosted.host().url, { samples: true });
  await openModule(page, SITES);
  await openRecord(page, 0);
  assert.deepEqual(files.filter((file) => file.endsWith('.ttf')), []);

  const first = await exportSheet(page);
  const second = await exportSheet(page);
  assert.equal(first.subarray(0, 5).toString('latin1'), '%PDF-');
  assert.ok(first.equals(second), 'the first PDF differs from the next one');
  assert.deepEqual(files.filter((file) => file.endsWith('.ttf')).sort(),
    ['DejaVuSans.ttf', 'Roboto-Italic.ttf', 'Roboto-Medium.ttf', 'Roboto-MediumItalic.ttf', 'Roboto-Regular.ttf']);
  assert.deepEqual(errors, []);
});
