// The module's indicator cards over the shown records.
export interface IndicatorCard {
  libelle: string;
  texte: string;
}

export function IndicatorCards({ cards }: { cards: readonly IndicatorCard[] }) {
  return (
    <div class="cartes-indicateurs">
      {cards.map((card) => (
        <div key={card.libelle} class="carte carte-indicateur">
          <span class="libelle-indicateur">{card.libelle}</span>
          <strong class="valeur-carte">{card.texte}</strong>
        </div>
      ))}
    </div>
  );
}
