// The header's title, the product name. In the phone layout its size and letter
// spacing shrink step by step until it fits its box.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { fitTitle } from './title_fit';

export function HeaderTitle({ text, fit, width }: { text: string; fit: boolean; width: number }) {
  const box = useRef<HTMLHeadingElement>(null);
  const line = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const boxElement = box.current;
    const lineElement = line.current;
    if (!boxElement || !lineElement) return;
    const apply = (sizePx: number | null, spacingEm: number | null) => {
      boxElement.style.fontSize = sizePx === null ? '' : `${sizePx}px`;
      boxElement.style.letterSpacing = spacingEm === null ? '' : `${spacingEm}em`;
    };
    if (!fit) {
      apply(null, null);
      return;
    }
    const final = fitTitle(boxElement.clientWidth, (style) => {
      apply(style.sizePx, style.spacingEm);
      return lineElement.getBoundingClientRect().width - boxElement.clientWidth;
    });
    apply(final.sizePx, final.spacingEm);
  }, [text, fit, width]);
  return (
    <h1 class="titre-entete" ref={box}>
      <span ref={line}>{text}</span>
    </h1>
  );
}
