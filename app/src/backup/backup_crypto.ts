// The backup's cipher through WebCrypto: the key is PBKDF2-HMAC-SHA-256 of the UTF-8
// passphrase (32 bytes), the cipher AES-256-GCM with a 128-bit tag appended to the
// encrypted bytes and no additional data. The host page is a secure context.
export const BACKUP_ITERATIONS = 600000;

export class NoWebCrypto extends Error {}

function subtle(): SubtleCrypto {
  const found = globalThis.crypto?.subtle;
  if (!found) throw new NoWebCrypto('Chiffrement indisponible : ouvrez l’application sur l’appareil principal.');
  return found;
}

export async function deriveBackupKey(
  passphrase: string, salt: Uint8Array<ArrayBuffer>, iterations: number, usage: 'encrypt' | 'decrypt',
): Promise<CryptoKey> {
  const crypto = subtle();
  const base = await crypto.importKey('raw', new TextEncoder().encode(passphrase), 'PBKDF2', false, ['deriveKey']);
  return crypto.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt, iterations }, base, { name: 'AES-GCM', length: 256 }, false, [usage],
  );
}

// The encrypted bytes followed by the tag.
export async function encryptBytes(
  key: CryptoKey, iv: Uint8Array<ArrayBuffer>, plain: Uint8Array<ArrayBuffer>,
): Promise<Uint8Array> {
  return new Uint8Array(await subtle().encrypt({ name: 'AES-GCM', iv, tagLength: 128 }, key, plain));
}

// Rejects when the tag does not match (wrong key or altered bytes).
export async function decryptBytes(
  key: CryptoKey, iv: Uint8Array<ArrayBuffer>, data: Uint8Array<ArrayBuffer>,
): Promise<Uint8Array> {
  return new Uint8Array(await subtle().decrypt({ name: 'AES-GCM', iv, tagLength: 128 }, key, data));
}
