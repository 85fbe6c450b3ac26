// A screen's message strip: the last thing done or refused, kept in view under the
// header while the screen scrolls, with "Fermer" to clear it.
// What a screen's parts report: a sentence, shown as a failure when `alert`.
export type Say = (text: string, alert?: boolean) => void;

export interface ScreenMessage {
  text: string;
  alert: boolean;
}

interface Props {
  message: ScreenMessage | null;
  onClose: () => void;
}

export function MessageStrip({ message, onClose }: Props) {
  if (!message) return null;
  return (
    <div class={`bandeau-message boite-info ${message.alert ? 'alerte' : 'succes'}`}
      role={message.alert ? 'alert' : 'status'}>
      <span>{message.text}</span>
      <button type="button" class="bouton petit" onClick={onClose}>Fermer</button>
    </div>
  );
}
