// One action at a time: while one runs, `busy` is true (its buttons are
// disabled) and a second call, a double click for instance, is ignored.
import { useRef, useState } from 'preact/hooks';

export function useOneAtATime(): [boolean, (work: () => Promise<void>) => Promise<void>] {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const run = async (work: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await work();
    } finally {
      running.current = false;
      setBusy(false);
    }
  };
  return [busy, run];
}
