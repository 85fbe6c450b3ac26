// Checking an invitation code by hand on the host device.
import { useState } from 'preact/hooks';
import { keepPinDigits } from '../../core/accounts';
import { useOneAtATime } from '../components/one_at_a_time';

interface Props {
  // Checks the code; true when it was validated (the input is then emptied).
  onCheck: (code: string) => Promise<boolean>;
}

export function CodeCheckCard({ onCheck }: Props) {
  const [code, setCode] = useState('');
  const [checking, run] = useOneAtATime();
  const submit = (event: Event) => {
    event.preventDefault();
    void run(async () => {
      if (await onCheck(code)) setCode('');
    });
  };
  return (
    <form class="carte section-equipe" onSubmit={submit} noValidate aria-labelledby="titre-code">
      <h2 id="titre-code" class="titre-section-equipe">Vérifier un code d'invitation (15 minutes)</h2>
      <div class="ligne-code">
        <input type="text" inputMode="numeric" autoComplete="off" placeholder="Code à 6 chiffres"
          aria-label="Code d'invitation" value={code}
          onInput={(event) => {
            const input = event.currentTarget;
            const digits = keepPinDigits(input.value);
            input.value = digits;
            setCode(digits);
          }} />
        <button type="submit" class="bouton primaire" disabled={checking}>Valider l'invitation</button>
      </div>
    </form>
  );
}
