// The screen's last message, with "Fermer".
export function InfoBar({ text, onClose }: { text: string; onClose: () => void }) {
  return (
    <div class="barre-info carte" role="status">
      <p>{text}</p>
      <button type="button" class="bouton petit" onClick={onClose}>Fermer</button>
    </div>
  );
}
