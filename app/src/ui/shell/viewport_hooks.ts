// The window's size class and the on-screen keyboard, followed as the window changes.
import { useEffect, useState } from 'preact/hooks';
import { classifyLayout, focusKindOf, keyboardOpen } from './responsive';
import type { Layout } from './responsive';

function currentLayout(): Layout {
  const coarse = typeof window.matchMedia === 'function' && window.matchMedia('(pointer: coarse)').matches;
  return classifyLayout({ width: window.innerWidth, height: window.innerHeight, coarsePointer: coarse });
}

// Re-evaluated on every resize and orientation change.
export function useLayout(): Layout {
  const [layout, setLayout] = useState(currentLayout);
  useEffect(() => {
    const update = () => {
      const next = currentLayout();
      setLayout((previous) =>
        previous.width === next.width && previous.phone === next.phone && previous.shortTouch === next.shortTouch
          ? previous : next);
    };
    window.addEventListener('resize', update);
    window.addEventListener('orientationchange', update);
    return () => {
      window.removeEventListener('resize', update);
      window.removeEventListener('orientationchange', update);
    };
  }, []);
  return layout;
}

function keyboardNow(): boolean {
  const visible = window.visualViewport?.height ?? window.innerHeight;
  const focused = document.activeElement as HTMLInputElement | null;
  return keyboardOpen(window.innerWidth, window.innerHeight, visible, focusKindOf(focused));
}

// Re-evaluated when the visible viewport changes, when the focus enters an input and
// 40 ms after it leaves one.
export function useKeyboardOpen(): boolean {
  const [open, setOpen] = useState(keyboardNow);
  useEffect(() => {
    const update = () => setOpen(keyboardNow());
    let pending: ReturnType<typeof setTimeout> | undefined;
    const later = () => {
      clearTimeout(pending);
      pending = setTimeout(update, 40);
    };
    window.visualViewport?.addEventListener('resize', update);
    window.addEventListener('resize', update);
    document.addEventListener('focusin', update);
    document.addEventListener('focusout', later);
    return () => {
      clearTimeout(pending);
      window.visualViewport?.removeEventListener('resize', update);
      window.removeEventListener('resize', update);
      document.removeEventListener('focusin', update);
      document.removeEventListener('focusout', later);
    };
  }, []);
  return open;
}
