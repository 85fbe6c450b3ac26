// The page side of the host bridge. Inside the desktop host (the window, or bativa-web
// for a browser on the same machine) the host injects an invoke entry point into the
// page's global scope; the page bundle never defines it, so a collaborator's browser
// served by the Wi-Fi server finds none. Each wrapper decides per call: with the
// entry point it calls the host command, without it it falls back on the browser.
import { productName } from '../core/catalogue';

// The global name under which the host injects `{ invoke(command, args) }`.
export const hostEntryPointName = '__KOLVAR_HOTE__';

interface HostEntryPoint {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
}

// A host command's refusal, carrying the host's French text.
export class HostError extends Error {}

function entryPoint(): HostEntryPoint | null {
  const candidate = (globalThis as Record<string, unknown>)[hostEntryPointName] as
    Partial<HostEntryPoint> | null | undefined;
  if (candidate && typeof candidate.invoke === 'function') return candidate as HostEntryPoint;
  return null;
}

// True inside the desktop host (window or bativa-web), false in a plain browser.
export function isHostPresent(): boolean {
  return entryPoint() !== null;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// Runs one host command; rejects with HostError(the host's text). Only call it when
// isHostPresent() is true.
export async function invokeHost<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const host = entryPoint();
  if (!host) throw new HostError(`Hôte absent : commande ${command} indisponible`);
  try {
    return (await host.invoke(command, args)) as T;
  } catch (error) {
    throw new HostError(errorText(error));
  }
}

// ---------------------------------------------------------------- Base64

// Standard alphabet with "=" padding. Encoded in parts of whole 3-byte groups, which
// join into the same text: megabytes go several times faster than through one btoa.
export function bytesToBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  const chunk = 3 * 8192;  // also keeps String.fromCharCode's argument list small
  for (let i = 0; i < bytes.length; i += chunk) {
    parts.push(btoa(String.fromCharCode(...bytes.subarray(i, i + chunk))));
  }
  return parts.join('');
}

// The text's UTF-8 bytes (no byte-order mark) in Base64.
export function textToBase64(text: string): string {
  return bytesToBase64(new TextEncoder().encode(text));
}

// Throws on a character outside the alphabet.
export function base64ToBytes(base64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// ---------------------------------------------------------------- Saving a file

export interface SaveResult {
  ok: boolean;
  chemin?: string;  // full path written; in browser mode the file name; absent on failure
  message: string;
}

// The save folder's name from the product name: accents removed, only ASCII letters,
// digits, spaces, "_" and "-" kept, ends trimmed; "KOLVAR" when nothing is left.
export function saveFolderName(name: string): string {
  const plain = name.normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/[^A-Za-z0-9 _-]/g, '').trim();
  return plain === '' ? 'KOLVAR' : plain;
}

const objectUrlLifetimeMs = 1500;

function download(fileName: string, mediaType: string, base64: string): void {
  const blob = new Blob([base64ToBytes(base64)], { type: mediaType });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), objectUrlLifetimeMs);
}

// Saves `base64` (the file's bytes) as `fileName`: through the host into the user's
// Documents folder (opened afterwards when asked), or as a browser download.
export async function saveFile(fileName: string, mediaType: string, base64: string,
  openAfter = false): Promise<SaveResult> {
  if (isHostPresent()) {
    try {
      const path = await invokeHost<string>('enregistrer_fichier_local', {
        dossierApp: saveFolderName(productName()),
        nomFichier: fileName,
        contenuBase64: base64,
        ouvrirApres: openAfter,
      });
      return { ok: true, chemin: path, message: `Fichier enregistré dans : ${path}` };
    } catch (error) {
      // No download after a host failure: the user reads why the file was not saved.
      return { ok: false, message: `Échec d'enregistrement Windows : ${errorText(error)}` };
    }
  }
  try {
    download(fileName, mediaType, base64);
    return { ok: true, chemin: fileName, message: `Fichier « ${fileName} » téléchargé.` };
  } catch (error) {
    return { ok: false, message: `Échec du téléchargement : ${errorText(error)}` };
  }
}

// ---------------------------------------------------------------- WhatsApp

export const whatsAppPrefix = 'https://wa.me/';

export interface WhatsAppResult {
  ok: true;
  url: string;
  message: string;
}

// Lone UTF-16 surrogates (a cut emoji) become U+FFFD, which has UTF-8 bytes; the
// URI encoding would throw on them.
function wellFormed(text: string): string {
  return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
}

// The click-to-chat link: the recipient's digits (none: WhatsApp lets the user pick the
// contact) and the message as a URI component.
export function whatsAppLink(message: string, recipient: string): string {
  const digits = recipient.replace(/\D/g, '');
  return `${whatsAppPrefix}${digits}?text=${encodeURIComponent(wellFormed(message))}`;
}

function openInNewBrowsingContext(url: string): void {
  try {
    globalThis.open?.(url, '_blank', 'noopener,noreferrer');
  } catch {
    // A blocked pop-up: the link is still in the result for the screen to show.
  }
}

// Opens WhatsApp on `message` for `recipient`: through the host, else (no host, or the
// host refused) in a new browsing context of the page.
export async function openWhatsApp(message: string, recipient: string): Promise<WhatsAppResult> {
  const url = whatsAppLink(message, recipient);
  let opened = false;
  if (isHostPresent()) {
    try {
      await invokeHost('ouvrir_url_externe', { url });
      opened = true;
    } catch {
      // The host refused the link or could not start its handler: the page opens it.
    }
  }
  if (!opened) openInNewBrowsingContext(url);
  const text = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";
  return { ok: true, url, message: text };
}

// ---------------------------------------------------------------- Wi-Fi server

export const defaultWifiPort = 47820;

// The Wi-Fi server's status record.
export interface WifiStatus {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: unknown[];
  revision: number;
  [key: string]: unknown;
}

export interface SnapshotAnswer {
  ok: boolean;
  revision: number;
}

export interface PulledMutations {
  mutations: unknown[];
  sessions: unknown[];
  revision: number;
  [key: string]: unknown;
}

export function defaultWifiStatus(): WifiStatus {
  return { actif: false, ip: '127.0.0.1', port: defaultWifiPort, url_base: '', sessions: [], revision: 0 };
}

function pageOrigin(): string {
  return globalThis.location?.origin ?? '';
}

// Starts sharing; without the host, the default status with the page's own origin.
// A host error rejects (HostError).
export async function startSharing(snapshotJson: string, port = defaultWifiPort): Promise<WifiStatus> {
  if (!isHostPresent()) return { ...defaultWifiStatus(), url_base: pageOrigin() };
  return JSON.parse(await invokeHost<string>('demarrer_serveur_wifi', { port, snapshotJson })) as WifiStatus;
}

export async function stopSharing(): Promise<{ ok: true }> {
  if (isHostPresent()) await invokeHost('arreter_serveur_wifi');
  return { ok: true };
}

// The server's status; the default status record without the host or on any error.
export async function readSharingStatus(): Promise<WifiStatus> {
  if (!isHostPresent()) return defaultWifiStatus();
  try {
    return JSON.parse(await invokeHost<string>('etat_serveur_wifi')) as WifiStatus;
  } catch {
    return defaultWifiStatus();
  }
}

export async function pushSnapshot(snapshotJson: string): Promise<SnapshotAnswer> {
  if (!isHostPresent()) return { ok: false, revision: 0 };
  return JSON.parse(await invokeHost<string>('maj_snapshot_wifi', { snapshotJson })) as SnapshotAnswer;
}

export async function pullMutations(): Promise<PulledMutations> {
  if (!isHostPresent()) return { mutations: [], sessions: [], revision: 0 };
  return JSON.parse(await invokeHost<string>('tirer_mutations_wifi')) as PulledMutations;
}

export async function revokeSession(token: string): Promise<{ ok: true }> {
  if (isHostPresent()) await invokeHost('revoquer_session_wifi', { token });
  return { ok: true };
}
