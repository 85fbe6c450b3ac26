// Shown above the header while training mode is on.
export function TrainingBanner({ onLeave }: { onLeave: () => void }) {
  return (
    <div class="banniere banniere-formation" role="status">
      <span>Mode formation — Données fictives isolées</span>
      <button type="button" class="bouton petit" onClick={onLeave}>Revenir au mode opérationnel</button>
    </div>
  );
}
