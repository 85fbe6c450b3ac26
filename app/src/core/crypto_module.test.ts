import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, createHmac, pbkdf2Sync } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { BAD_SALT, loadCryptoModule, MODULE_UNREACHABLE, MODULE_UNREADABLE } from './crypto_module';

const bytes = readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_crypto.wasm'));
const wasmResponse = (body: BodyInit, status = 200) =>
  new Response(body, { status, headers: { 'Content-Type': 'application/wasm' } });

test('the module digests as node\'s OpenSSL does, across block and key-size boundaries', async () => {
  const module = await loadCryptoModule(bytes);
  const text = (size: number) => Uint8Array.from({ length: size }, (_, i) => (i * 7 + 3) & 0xff);
  for (const size of [0, 55, 56, 64, 65, 1000, 200_000]) {
    const data = text(size);
    assert.equal(Buffer.from(module.sha256(data)).toString('hex'), createHash('sha256').update(data).digest('hex'), `${size}`);
  }
  // Keys shorter than, equal to and longer than one block (the last is hashed first).
  for (const keySize of [0, 20, 64, 65, 300]) {
    const key = text(keySize);
    const message = text(100);
    assert.equal(Buffer.from(module.hmacSha256(key, message)).toString('hex'),
      createHmac('sha256', key).update(message).digest('hex'), `${keySize}`);
  }
  // Derived keys of one, part of one and several blocks, in chunks that cut the iterations unevenly.
  const runs: [number, number, number][] = [[1, 32, 4096], [1000, 20, 7], [2500, 100, 1000], [4096, 64, 4096]];
  for (const [iterations, length, chunk] of runs) {
    const expected = pbkdf2Sync(text(9), text(16), iterations, length, 'sha256').toString('hex');
    const pauses: number[] = [];
    const derived = await module.pbkdf2(text(9), text(16), iterations, length, async () => {
      pauses.push(1);
    }, chunk);
    assert.equal(Buffer.from(derived).toString('hex'), expected, `${iterations}/${length}/${chunk}`);
    assert.equal(pauses.length, Math.ceil((iterations * Math.ceil(length / 32)) / chunk) - 1);
  }
});

test('the credential hash takes the UTF-8 secret and either case of sel_hex, and refuses a bad sel_hex', async () => {
  const module = await loadCryptoModule(Promise.resolve(wasmResponse(bytes)));
  const salt = '00112233445566778899aabbccddeeff';
  const known = 'b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec';
  assert.equal(await module.credentialHash('123456', salt.toUpperCase()), known);
  assert.equal(await module.credentialHash('Maçon €', salt),
    pbkdf2Sync(Buffer.from('Maçon €'), Buffer.from(salt, 'hex'), 600000, 32, 'sha256').toString('hex'));
  for (const bad of ['', '0011', 'zz112233445566778899aabbccddeeff', `${salt}00`, ` ${salt.slice(1)}`]) {
    await assert.rejects(module.credentialHash('123456', bad), { message: BAD_SALT }, JSON.stringify(bad));
  }
  // The module stays usable after refusals: their memory was given back.
  assert.equal(await module.credentialHash('123456', salt), known);
});

test('a module that cannot be fetched or read fails with a French message instead of hanging', async () => {
  const emptyModule = Uint8Array.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
  const cases: [string, Parameters<typeof loadCryptoModule>[0], string][] = [
    ['network failure', Promise.reject(new TypeError('Failed to fetch')), MODULE_UNREACHABLE],
    ['missing file', Promise.resolve(new Response('Not Found', { status: 404 })), MODULE_UNREACHABLE],
    ['HTML in place of the module', Promise.resolve(new Response('<!doctype html>')), MODULE_UNREADABLE],
    ['cut module, streamed', Promise.resolve(wasmResponse(bytes.subarray(0, 4000))), MODULE_UNREADABLE],
    ['another module, without the exports', emptyModule, MODULE_UNREADABLE],
  ];
  for (const [name, source, message] of cases) {
    await assert.rejects(loadCryptoModule(source), { message }, name);
  }
});
