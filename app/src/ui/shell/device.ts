// Which device the page runs on. The Wi-Fi server marks the page it serves to
// collaborators with <meta name="kolvar-wifi-host" content="1" />; the host's own
// window and its loopback host serve it without the mark.
export type Device = 'hote' | 'collaborateur';

export function detectDevice(doc: Pick<Document, 'querySelector'>): Device {
  return doc.querySelector('meta[name="kolvar-wifi-host"]') ? 'collaborateur' : 'hote';
}
