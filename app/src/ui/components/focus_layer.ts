// Keyboard focus for what opens over the screen (dialogs, sheets, drawers, the
// calendar): focus moves into it when it opens, Tab stays inside it when asked,
// Escape closes the one on top, and focus goes back to what opened it.
import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

export interface FocusLayerOptions {
  // Escape on this layer, when it is the top one; nothing happens without it.
  onEscape?: () => void;
  // Keep Tab and Shift+Tab inside the layer (dialogs); drawers let focus leave.
  trap?: boolean;
  // The element that takes the focus on opening: this selector, else an element marked
  // `data-autofocus`, else the first focusable one, else the layer itself.
  initialFocus?: string;
}

interface Layer {
  container: () => HTMLElement | null;
  escape: () => boolean;
  trap: boolean;
}

// Open layers, the most recently opened last.
const layers: Layer[] = [];

const FOCUSABLE = [
  'a[href]', 'button:not([disabled])', 'input:not([disabled]):not([type="hidden"])', 'select:not([disabled])',
  'textarea:not([disabled])', '[tabindex]',
].join(', ');

// The elements of `container` that Tab reaches, in document order.
export function focusableIn(container: ParentNode): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE))
    .filter((element) => element.tabIndex >= 0 && element.getClientRects().length > 0);
}

function keepTabInside(event: KeyboardEvent, container: HTMLElement): void {
  const items = focusableIn(container);
  const first = items[0];
  const last = items[items.length - 1];
  if (!first || !last) {
    event.preventDefault();
    return;
  }
  const active = document.activeElement;
  const inside = active !== null && container.contains(active);
  if (event.shiftKey && (!inside || active === first)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault();
    first.focus();
  }
}

function onKeyDown(event: KeyboardEvent): void {
  const top = layers[layers.length - 1];
  if (!top) return;
  if (event.key === 'Escape') {
    if (top.escape()) event.preventDefault();
    return;
  }
  const container = top.container();
  if (event.key === 'Tab' && top.trap && container) keepTabInside(event, container);
}

// Gives the focus to `target`; a heading or a panel is made focusable by script first.
export function focusElement(target: HTMLElement | null | undefined): void {
  if (!target) return;
  if (target.tabIndex < 0 && !target.hasAttribute('tabindex')) target.setAttribute('tabindex', '-1');
  target.focus();
}

function initialTarget(container: HTMLElement, selector: string | undefined): HTMLElement {
  const chosen = selector ? container.querySelector<HTMLElement>(selector) : null;
  return chosen ?? container.querySelector<HTMLElement>('[data-autofocus]') ?? focusableIn(container)[0] ?? container;
}

// Makes the element of `ref` a focus layer while the calling component is mounted.
export function useFocusLayer(ref: RefObject<HTMLElement>, options: FocusLayerOptions = {}): void {
  const latest = useRef(options);
  latest.current = options;
  useLayoutEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const layer: Layer = {
      container: () => ref.current,
      escape: () => {
        const escape = latest.current.onEscape;
        if (!escape) return false;
        escape();
        return true;
      },
      trap: options.trap ?? true,
    };
    layers.push(layer);
    if (layers.length === 1) document.addEventListener('keydown', onKeyDown, true);
    const container = ref.current;
    if (container) focusElement(initialTarget(container, options.initialFocus));
    return () => {
      layers.splice(layers.indexOf(layer), 1);
      if (layers.length === 0) document.removeEventListener('keydown', onKeyDown, true);
      // Focus goes back to the opener unless the user has moved it elsewhere meanwhile.
      const active = document.activeElement;
      const focusWithin = active === null || active === document.body || (container?.contains(active) ?? false);
      if (focusWithin && opener?.isConnected) opener.focus({ preventScroll: true });
    };
    // Opening and closing are the mount and unmount of the layer; options are read live.
  }, []);
}
