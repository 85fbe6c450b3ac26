// The screen of one register. For now it shows the register's title.
import type { ModuleScreenProps } from '../shell/module_screen_port';

export function ModuleScreen({ module }: ModuleScreenProps) {
  return (
    <section class="ecran-module">
      <h2 class="titre-ecran">{module.nom}</h2>
    </section>
  );
}
