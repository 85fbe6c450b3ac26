// About the application: logos, name, public version and purpose.
import type { ProductConfiguration } from '../../types/catalogue';
import { ApplicationLogo } from '../components/ApplicationLogo';
import { BrandBadge } from '../components/BrandBadge';

export function AboutScreen({ product }: { product: ProductConfiguration }) {
  return (
    <section class="ecran-apropos">
      <div class="carte carte-apropos">
        <div class="logos-apropos">
          <ApplicationLogo size={58} />
          <BrandBadge />
        </div>
        <h2 class="titre-ecran">{`À propos — ${product.nom}`}</h2>
        <p class="texte-discret">{`Version publique ${product.version}`}</p>
        <p class="finalite">{product.finalite}</p>
        <p><strong>Version publique :</strong>{` ${product.version}`}</p>
      </div>
    </section>
  );
}
