// Which device the page runs on, decided once before anything is shown. The Wi-Fi
// server marks the page it serves with <meta name="kolvar-wifi-host">, and a joining
// link opens "/rejoindre-equipe?invite=CODE"; the host's own window and its loopback
// host serve the page with the host bridge and without the mark. Only a page that may
// come from a Wi-Fi server asks it for its information.
import { isHostPresent } from '../platform/host-bridge';
import { readInfo } from './wifi_join_requests';
import type { Fetch } from './wifi_api';

export interface Detection {
  estSecondaire: boolean;
  // The `invite` parameter of the page address, trimmed; "" when absent.
  inviteParam: string;
  // From the Wi-Fi server's information, when it answered as one.
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
}

export interface DetectionInputs {
  address: string;
  document: Pick<Document, 'querySelector'>;
  hostBridge: boolean;
  fetch: Fetch;
}

const MARKER = 'meta[name="kolvar-wifi-host"]';

// The page's own inputs, for those a test does not give.
function pageInputs(given: Partial<DetectionInputs>): DetectionInputs {
  return {
    address: given.address ?? globalThis.location.href,
    document: given.document ?? globalThis.document,
    hostBridge: given.hostBridge ?? isHostPresent(),
    fetch: given.fetch ?? ((input, init) => globalThis.fetch(input, init)),
  };
}

function textOf(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

export async function detectStart(given: Partial<DetectionInputs> = {}): Promise<Detection> {
  const inputs = pageInputs(given);
  const address = new URL(inputs.address);
  const inviteParam = (address.searchParams.get('invite') ?? '').trim();
  const joining = address.pathname.includes('/rejoindre-equipe') || inviteParam !== '';
  const host: Detection = { estSecondaire: false, inviteParam };
  const byLink: Detection = { estSecondaire: joining, inviteParam };
  if (inputs.hostBridge && !joining) return host;
  if (!joining && !inputs.document.querySelector(MARKER)) return host;

  let info;
  try {
    info = await readInfo(inputs.fetch);
  } catch {
    return byLink;
  }
  if (info.status < 200 || info.status > 299) return byLink;
  if (!info.json) return host;
  if (info.body?.['mode_principal'] !== true) return byLink;
  const revision = info.body['revision'];
  return {
    estSecondaire: true, inviteParam,
    app_nom: textOf(info.body['app_nom']), app_version: textOf(info.body['app_version']),
    structure_nom: textOf(info.body['structure_nom']),
    revision: typeof revision === 'number' ? revision : undefined,
  };
}
