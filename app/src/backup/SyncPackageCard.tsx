// The synchronisation packages on the Équipe screen: the export, and the import of a
// chosen JSON file (read at once). An import's conflicts go to the shell's conflict
// dialog, resolved on this device.
import { useRef } from 'preact/hooks';
import type { LocalStore } from '../store/database';
import type { Say } from '../ui/components/MessageStrip';
import { useOneAtATime } from '../ui/components/one_at_a_time';
import { conflictQueue } from './conflict_queue';
import { hostConflictResolver } from './conflict_resolution';
import { exportPackage, importPackage } from './sync_package';

interface Props {
  store: LocalStore;
  user: string;
  say: Say;
  // Records were written in bulk: the counts refresh and sharing publishes.
  onDataChanged: () => void;
}

export function SyncPackageCard({ store, user, say, onDataChanged }: Props) {
  const picker = useRef<HTMLInputElement>(null);
  const [busy, run] = useOneAtATime();

  const attempt = (work: () => Promise<void>) => run(async () => {
    try {
      await work();
    } catch (failure) {
      say(failure instanceof Error ? failure.message : String(failure), true);
    }
  });

  const chosen = (event: Event) => {
    const input = event.currentTarget as HTMLInputElement;
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    void attempt(async () => {
      const outcome = await importPackage(store, await file.text(), user);
      say(outcome.message, outcome.failed);
      if (outcome.failed) return;
      onDataChanged();
      conflictQueue.add(outcome.conflicts, hostConflictResolver(store, user, onDataChanged));
    });
  };

  return (
    <section class="carte section-equipe" aria-labelledby="titre-paquets">
      <h2 id="titre-paquets" class="titre-section-equipe">Paquets de synchronisation (.json)</h2>
      <div class="actions-carte">
        <button type="button" class="bouton" disabled={busy} onClick={() => void attempt(async () => {
          const outcome = await exportPackage(store);
          say(outcome.message, outcome.failed);
        })}>
          Exporter paquet sync (.json)
        </button>
        <button type="button" class="bouton" disabled={busy} onClick={() => picker.current?.click()}>
          Importer paquet sync (.json)
        </button>
        <input ref={picker} type="file" accept="application/json,.json" hidden
          aria-label="Importer paquet sync (.json)" onChange={chosen} />
      </div>
    </section>
  );
}
