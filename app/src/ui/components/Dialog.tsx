// A modal dialog over the screen: a title, its text and its buttons. The focus moves
// into it (to the button marked `data-autofocus`, else the first one), Tab stays
// inside, Escape answers `onEscape` (the dialog's cancel), and the focus goes back to
// what opened it when it closes.
import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { useFocusLayer } from './focus_layer';

interface Props {
  title: string;
  children: ComponentChildren;
  actions: ComponentChildren;
  onEscape: () => void;
  // A class added to the box (a wider dialog, for instance).
  extraClass?: string;
}

export function Dialog({ title, children, actions, onEscape, extraClass }: Props) {
  const box = useRef<HTMLDivElement>(null);
  useFocusLayer(box, { onEscape });
  return (
    <div class="voile" role="presentation">
      <div ref={box} class={extraClass ? `dialogue ${extraClass}` : 'dialogue'} role="dialog" aria-modal="true"
        aria-labelledby="titre-dialogue" aria-describedby="texte-dialogue">
        <h2 id="titre-dialogue">{title}</h2>
        <div id="texte-dialogue" class="dialogue-texte">{children}</div>
        <div class="dialogue-actions">{actions}</div>
      </div>
    </div>
  );
}
