// The header of the setup assistant, the sign-in screen and the join screen: the
// logo, on wide screens the brand badge, and the product name.
import { ApplicationLogo } from '../components/ApplicationLogo';
import { BrandBadge } from '../components/BrandBadge';
import { HeaderTitle } from './HeaderTitle';
import type { Layout } from './responsive';

export function MinimalHeader({ productName, layout }: { productName: string; layout: Layout }) {
  const wide = !layout.phone && layout.widthClass === 'bureau';
  return (
    <header class="entete entete-minimale">
      <div class="entete-gauche">
        <ApplicationLogo size={layout.width <= 359 ? 26 : 34} />
        {wide && <BrandBadge />}
        <HeaderTitle text={productName} fit={layout.phone} width={layout.width} />
      </div>
    </header>
  );
}
