// A modal dialog over the screen: a title, its text and its buttons.
import type { ComponentChildren } from 'preact';

interface Props {
  title: string;
  children: ComponentChildren;
  actions: ComponentChildren;
}

export function Dialog({ title, children, actions }: Props) {
  return (
    <div class="voile" role="presentation">
      <div class="dialogue" role="dialog" aria-modal="true" aria-labelledby="titre-dialogue">
        <h2 id="titre-dialogue">{title}</h2>
        <div class="dialogue-texte">{children}</div>
        <div class="dialogue-actions">{actions}</div>
      </div>
    </div>
  );
}
