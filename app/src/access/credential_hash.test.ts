import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { coreCredentialHash } from '../core/accounts';
import { loadCryptoModule } from '../core/crypto_module';
import { loadTestCore } from '../store/store_fixture';
import {
  BAD_SALT, CredentialHashError, credentialHash, hashOnPageThread, HashWorker, webCryptoHash,
} from './credential_hash';
import { answerHashRequest } from './hash_worker_protocol';
import type { HashReply, HashRequest } from './hash_worker_protocol';

await loadTestCore();
const subtle = globalThis.crypto.subtle;
// The hashing worker's own module, as the worker loads it.
const cryptoModule = await loadCryptoModule(readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_crypto.wasm')));
const loadModule = async () => cryptoModule;

test('WebCrypto, the worker\'s crypto module and the core give the same 64 hexadecimal characters', async () => {
  // Expected digest from Python's hashlib.pbkdf2_hmac('sha256', b'123456', salt, 600000).
  const known = 'b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec';
  assert.equal(await webCryptoHash(subtle, '123456', '00112233445566778899aabbccddeeff'), known);
  const request = { id: 7, secret: '123456', sel_hex: '00112233445566778899AABBCCDDEEFF' };
  assert.deepEqual(await answerHashRequest(request, loadModule), { id: 7, valeur: known });

  // A password with non-ASCII characters, through the page-thread fallback.
  const secret = 'Maçon €2026';
  const salt = 'a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5';
  const web = await credentialHash(secret, salt);
  assert.match(web, /^[0-9a-f]{64}$/);
  assert.equal(await hashOnPageThread(secret, salt), web);
  assert.equal(await cryptoModule.credentialHash(secret, salt), web);
});

test('a salt that is not 32 hexadecimal characters is refused on every path', async () => {
  const salts = ['', '0011', 'zz112233445566778899aabbccddeeff', '00112233445566778899aabbccddeeff00',
    ' 0112233445566778899aabbccddeeff'];
  for (const salt of salts) {
    await assert.rejects(credentialHash('123456', salt), new CredentialHashError(BAD_SALT), JSON.stringify(salt));
    await assert.rejects(hashOnPageThread('123456', salt), new CredentialHashError(BAD_SALT));
    await assert.rejects(coreCredentialHash('123456', salt), { message: BAD_SALT });
    const reply = await answerHashRequest({ id: 1, secret: '123456', sel_hex: salt }, loadModule);
    assert.deepEqual(reply, { id: 1, erreur: BAD_SALT });
  }
});

test('a worker whose module cannot load answers with the failure', async () => {
  const failingLoad = () => Promise.reject(new Error('wasm absent'));
  const reply = await answerHashRequest({ id: 2, secret: '1', sel_hex: '0'.repeat(32) }, failingLoad);
  assert.deepEqual(reply, { id: 2, erreur: 'wasm absent' });
});

test('the hashing worker answers each request by id after its preparation, and a worker that cannot start leaves the page thread', async () => {
  const known = 'b6579bd51794353d1c7e3ddad2e44147ca2e049455c4813a62acc57c100565ec';
  const salt = '00112233445566778899aabbccddeeff';
  // A stand-in worker answering through the real protocol, on a later turn.
  class AnsweringWorker {
    onmessage: ((event: { data: HashReply }) => void) | null = null;
    onerror: (() => void) | null = null;
    postMessage(request: HashRequest) {
      setTimeout(async () => this.onmessage?.({ data: await answerHashRequest(request, loadModule) }), 0);
    }
    terminate() {}
  }
  class BrokenWorker extends AnsweringWorker {
    override postMessage() {
      setTimeout(() => this.onerror?.(), 0);
    }
  }
  const answering = new HashWorker(() => new AnsweringWorker() as unknown as Worker);
  // The preparation asked as a form opens goes first and changes no answer.
  const [, a, b] = await Promise.all([
    answering.prepare(), answering.hash('123456', salt), answering.hash('654321', salt),
  ]);
  assert.equal(a, known);
  assert.notEqual(b, known);
  const broken = new HashWorker(() => new BrokenWorker() as unknown as Worker);
  await broken.prepare();
  assert.equal(await broken.hash('123456', salt), known);
  await assert.rejects(broken.hash('123456', 'xyz'), new CredentialHashError(BAD_SALT));
});
