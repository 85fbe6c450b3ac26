// The dashboard's reminder to make a backup when the last one is more than 7 days old
// (or none was made on a device holding records), with the button that makes one and
// the sentence the backup leaves.
import { useEffect, useState } from 'preact/hooks';
import { readBackupReminder } from '../../backup/backup_reminder';
import type { LocalStore } from '../../store/database';
import { MessageStrip } from '../components/MessageStrip';
import type { Say, ScreenMessage } from '../components/MessageStrip';

interface Props {
  store: LocalStore;
  // Records on this device (the reminder of a backup never made waits for the first).
  records: number;
  onBackup: (say: Say) => void;
}

export function BackupReminder({ store, records, onBackup }: Props) {
  const [reminder, setReminder] = useState('');
  const [message, setMessage] = useState<ScreenMessage | null>(null);
  // Read again after a backup.
  const [made, setMade] = useState(0);
  useEffect(() => {
    let current = true;
    readBackupReminder(store, records).then((text) => {
      if (current) setReminder(text);
    }, () => {
      // An unreadable time shows no reminder: the dashboard stays usable.
    });
    return () => {
      current = false;
    };
  }, [store, records, made]);
  const say: Say = (text, alert = false) => {
    setMessage({ text, alert });
    setMade((count) => count + 1);
  };

  if (!reminder && !message) return null;
  return (
    <div class="rappel-sauvegarde">
      {reminder && (
        <div class="carte carte-rappel">
          <p>{reminder}</p>
          <button type="button" class="bouton primaire" onClick={() => onBackup(say)}>Faire une sauvegarde</button>
        </div>
      )}
      <MessageStrip message={message} onClose={() => setMessage(null)} />
    </div>
  );
}
