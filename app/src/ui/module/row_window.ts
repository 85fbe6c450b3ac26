// How many rows a long list draws: a first window, grown as the user scrolls near its
// end, back to the first window whenever the list itself changes (a keystroke, a sort).
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

export const FIRST_ROWS = 16;
const MORE_ROWS = 100;

export function useRowWindow(list: unknown, first: number): { limit: number; sentinel: (node: Element | null) => void } {
  const [state, setState] = useState({ list, limit: first });
  const limit = state.list === list ? state.limit : first;
  const current = useRef({ list, limit });
  current.current = { list, limit };
  const observer = useRef<IntersectionObserver | null>(null);

  useEffect(() => () => observer.current?.disconnect(), []);

  // A stable ref callback for the element after the last drawn row.
  const sentinel = useCallback((node: Element | null) => {
    observer.current?.disconnect();
    observer.current = null;
    if (!node || typeof IntersectionObserver === 'undefined') return;
    observer.current = new IntersectionObserver((entries) => {
      if (!entries.some((entry) => entry.isIntersecting)) return;
      const shown = current.current;
      setState({ list: shown.list, limit: shown.limit + MORE_ROWS });
    }, { rootMargin: '0px' });
    observer.current.observe(node);
  }, []);
  return { limit, sentinel };
}
