// What a backup file holds against what this device holds, shown before a restore
// replaces anything: the export date, the records of each register and the journal.
import type { RestorePreview } from './backup_file';

// The export time as the device's local "JJ/MM/AAAA à HH:MM"; null when unreadable.
export function exportDate(iso: string): string | null {
  const time = Date.parse(iso);
  if (iso === '' || Number.isNaN(time)) return null;
  const date = new Date(time);
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(date.getDate())}/${two(date.getMonth() + 1)}/${date.getFullYear()} à `
    + `${two(date.getHours())}:${two(date.getMinutes())}`;
}

function fileJournalText(journal: RestorePreview['fileJournal']): string {
  if (!journal) return 'absent (ancienne sauvegarde)';
  if (journal.brokenAt === null) return `${journal.entries} entrée(s), chaîne intacte`;
  return `${journal.entries} entrée(s), anomalie à l'index ${journal.brokenAt} : non repris`;
}

export function RestorePreviewTable({ preview }: { preview: RestorePreview }) {
  const date = exportDate(preview.exportedAt);
  return (
    <div class="apercu-restauration">
      <p><strong>{date ? `Sauvegarde du ${date}` : "Sauvegarde sans date d'export"}</strong></p>
      <div class="table-conflit-cadre">
        <table class="table-conflit">
          <thead>
            <tr>
              <th scope="col">Registre</th><th scope="col">Dans le fichier</th><th scope="col">Sur cet appareil</th>
            </tr>
          </thead>
          <tbody>
            {preview.registers.map((register) => (
              <tr key={register.nom} class={register.fichier !== null && register.fichier !== register.appareil
                ? 'different' : undefined}>
                <th scope="row">{register.nom}</th>
                <td>{register.fichier === null ? 'absent (conservé)' : `${register.fichier} fiche(s)`}</td>
                <td>{`${register.appareil} fiche(s)`}</td>
              </tr>
            ))}
            <tr>
              <th scope="row">Journal d'audit</th>
              <td>{fileJournalText(preview.fileJournal)}</td>
              <td>{`${preview.deviceJournal} entrée(s)`}</td>
            </tr>
          </tbody>
        </table>
      </div>
    </div>
  );
}
