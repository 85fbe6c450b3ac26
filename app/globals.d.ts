// Build-time constants that the test bundler defines.
declare const BATIVA_ROOT: string;
declare const BATIVA_BUILD: string;

// The Emscripten ES-module loader of the core (resolved by the bundler).
declare module 'bativa-core-wasm' {
  export interface BativaCoreModule {
    call(command: string, argumentsJson: string): string;
    supplyFontFile(name: string, bytes: Uint8Array): boolean;
  }
  export interface BativaCoreOptions {
    wasmBinary?: ArrayBuffer | Uint8Array;
    locateFile?: (path: string, prefix: string) => string;
  }
  const createBativaCore: (options?: BativaCoreOptions) => Promise<BativaCoreModule>;
  export default createBativaCore;
}

// True only in the end-to-end bundle: the page hands its record port to the tests.
declare const BATIVA_E2E_HOOKS: boolean;
