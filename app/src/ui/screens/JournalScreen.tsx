// The activity journal: the chain check and the 80 most recent entries.
import { useEffect, useState } from 'preact/hooks';
import type { LocalStore } from '../../store/database';
import { latestJournal, verifyJournal } from '../../store/journal';
import type { JournalEntry } from '../../types/store';

export const JOURNAL_SCREEN_ENTRIES = 80;

// "2026-11-05T09:14:03.512Z" → "2026-11-05 09:14:03".
export function journalTime(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

interface Props {
  store: LocalStore;
  // Grows when entries were added elsewhere (collaborators' changes taken in).
  changedElsewhere?: number;
}

export function JournalScreen({ store, changedElsewhere }: Props) {
  const [entries, setEntries] = useState<JournalEntry[] | null>(null);
  const [result, setResult] = useState<{ text: string; intact: boolean } | null>(null);
  const [checking, setChecking] = useState(false);

  useEffect(() => {
    let live = true;
    latestJournal(store, JOURNAL_SCREEN_ENTRIES).then(
      (read) => live && setEntries(read),
      () => live && setEntries([]),
    );
    return () => {
      live = false;
    };
  }, [store, changedElsewhere]);

  const verify = async () => {
    setChecking(true);
    try {
      const verification = await verifyJournal(store);
      setResult({ text: verification.message, intact: verification.intacte });
    } catch (failure) {
      setResult({ text: failure instanceof Error ? failure.message : String(failure), intact: false });
    } finally {
      setChecking(false);
    }
  };

  return (
    <section class="ecran-journal">
      <div class="tete-ecran">
        <h2 class="titre-ecran">Journal d'audit chaîné (SHA-256)</h2>
        <div class="actions-ecran">
          <button type="button" class="bouton primaire" disabled={checking} onClick={verify}>
            Vérifier l'intégrité SHA-256
          </button>
        </div>
      </div>
      {result && <p class={`boite-info ${result.intact ? 'succes' : 'alerte'}`} role="status">{result.text}</p>}
      <div class="carte tableau-defilant">
        <table class="tableau">
          <thead>
            <tr>
              <th>Horodatage UTC</th>
              <th>Utilisateur</th>
              <th>Action</th>
              <th>Cible</th>
              <th>Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {(entries ?? []).map((entry) => (
              <tr key={entry.id}>
                <td class="nowrap" data-libelle="Horodatage UTC">{journalTime(entry.horodatage)}</td>
                <td data-libelle="Utilisateur">{entry.utilisateur}</td>
                <td class="code-action" data-libelle="Action">{entry.action}</td>
                <td data-libelle="Cible">{entry.cible}</td>
                <td class="empreinte" data-libelle="Empreinte">{entry.hash_courant.slice(0, 12)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
