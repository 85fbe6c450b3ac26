// A status as a coloured badge (green, orange, red, grey or the neutral blue), and the
// grey sample badge.
import { badgeColour } from '../../core/fields';

export function StatusBadge({ status, small = false }: { status: string; small?: boolean }) {
  if (status === '') return null;
  return <span class={`badge-statut ${badgeColour(status)}${small ? ' petit' : ''}`}>{status}</span>;
}

export function SampleBadge({ short = false }: { short?: boolean }) {
  return <span class="badge-exemple">{short ? 'EX' : 'EXEMPLE'}</span>;
}
