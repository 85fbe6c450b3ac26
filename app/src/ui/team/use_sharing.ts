// The sharing state as a screen sees it: redrawn each time it changes.
import { useEffect, useState } from 'preact/hooks';
import type { HostSharing, SharingState } from '../../collab/host_sharing';

export function useSharingState(sharing: HostSharing): SharingState {
  const [state, setState] = useState(sharing.state);
  useEffect(() => {
    setState(sharing.state);
    return sharing.subscribe(setState);
  }, [sharing]);
  return state;
}
