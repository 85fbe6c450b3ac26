// The phone layout's bar under the application header while a record or a form is
// open: "Retour", where the user is, and "Fermer" (or "Annuler" in the form).
export function PhoneViewBar({ title, closeLabel, onLeave }: { title: string; closeLabel: string; onLeave: () => void }) {
  return (
    <div class="barre-vue-telephone">
      <button type="button" class="bouton-contexte" onClick={onLeave}>Retour</button>
      <strong class="titre-vue-telephone">{title}</strong>
      <button type="button" class="bouton-contexte" onClick={onLeave}>{closeLabel}</button>
    </div>
  );
}
