// The page's one door into the C++ core (compiled to WebAssembly). Every call is
// synchronous once the core is loaded, so the store can use it inside an open
// IndexedDB transaction. Arguments and answers cross as JSON text, one call per
// user action.
import createBativaCore from 'bativa-core-wasm';
import type { BativaCoreOptions } from 'bativa-core-wasm';

export class CoreError extends Error {}

export interface CoreAnswer<T> {
  ok: boolean;
  valeur?: T;
  erreur?: string;
}

type CallFn = (command: string, argumentsJson: string) => string;
type SupplyFontFn = (name: string, bytes: Uint8Array) => boolean;

let callCore: CallFn | null = null;
let supplyFont: SupplyFontFn | null = null;

// Loads the core once; later calls return at once. In node, pass `wasmBinary`.
export async function loadCore(options: BativaCoreOptions = {}): Promise<void> {
  if (callCore) return;
  const module = await createBativaCore(options);
  callCore = (command, argumentsJson) => module.call(command, argumentsJson);
  supplyFont = (name, bytes) => module.supplyFontFile(name, bytes);
}

// Hands one font file of the PDF writer to the loaded core; false (nothing kept) for a
// name it does not use or bytes that are no font.
export function supplyFontFile(name: string, bytes: Uint8Array): boolean {
  if (!supplyFont) throw new CoreError('Le noyau de calcul n’est pas chargé.');
  return supplyFont(name, bytes);
}

export function isCoreLoaded(): boolean {
  return callCore !== null;
}

// Runs one core command and returns its answer as it stands ({ok, valeur} or {ok, erreur}).
export function callAnswer<T>(command: string, args: Record<string, unknown> = {}): CoreAnswer<T> {
  if (!callCore) throw new CoreError('Le noyau de calcul n’est pas chargé.');
  return JSON.parse(callCore(command, JSON.stringify(args))) as CoreAnswer<T>;
}

// Runs one core command; throws CoreError with the core's French message.
export function call<T>(command: string, args: Record<string, unknown> = {}): T {
  const answer = callAnswer<T>(command, args);
  if (!answer.ok) throw new CoreError(answer.erreur ?? 'Erreur inconnue du noyau.');
  return answer.valeur as T;
}
