// Test support shared with the end-to-end tests: backup files made by node's own crypto
// (PBKDF2-SHA-256 and AES-256-GCM), an independent maker of what the page reads.
import { createCipheriv, pbkdf2Sync, randomBytes } from 'node:crypto';

// A backup file of `payload` made with node's crypto (few iterations, for speed).
export function nodeBackup(payload: unknown, passphrase: string, iterations = 1000): string {
  const sel = randomBytes(16);
  const iv = randomBytes(12);
  const key = pbkdf2Sync(passphrase, sel, iterations, 32, 'sha256');
  const cipher = createCipheriv('aes-256-gcm', key, iv);
  const donnees = Buffer.concat([cipher.update(JSON.stringify(payload), 'utf8'), cipher.final(), cipher.getAuthTag()]);
  return JSON.stringify({
    version: 1, algorithme: 'AES-256-GCM', kdf: 'PBKDF2-SHA-256', iterations, sel: [...sel], iv: [...iv],
    donnees: [...donnees],
  }, null, 2);
}
