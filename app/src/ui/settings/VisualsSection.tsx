// Logo, signature and stamp of the A4 documents: each imported from an image file
// (which also puts it on documents), shown or not through its check box, with its
// preview; and the return to hand signatures.
import { useRef } from 'preact/hooks';
import { ACCEPTED_IMAGES, imageForDocuments, UnreadableImage } from '../../platform/image_reduction';
import type { Structure } from '../organisation/organisation_identity';
import {
  backToHandwriting, HANDWRITING_BACK, VISUAL_FIELDS, VISUAL_IMPORTED, VISUAL_UNREADABLE, withVisual, withVisualFlag,
} from './identity_actions';
import type { Visual } from './identity_actions';
import { useOneAtATime } from '../components/one_at_a_time';
import type { Say, SaveWith } from './SettingsScreen';
import { failureText } from './SettingsScreen';

interface Props {
  identity: Structure;
  save: SaveWith;
  say: Say;
}

interface VisualRow {
  visual: Visual;
  importLabel: string;
  flagLabel: string;
  previewLabel: string;
}

const ROWS: VisualRow[] = [
  { visual: 'logo', importLabel: 'Importer mon logo', flagLabel: 'Afficher mon logo sur les PDF', previewLabel: 'Aperçu logo' },
  {
    visual: 'signature', importLabel: 'Importer ma signature', flagLabel: 'Apposer ma signature',
    previewLabel: 'Aperçu signature',
  },
  { visual: 'cachet', importLabel: 'Importer mon cachet', flagLabel: 'Apposer mon cachet', previewLabel: 'Aperçu cachet' },
];

export function VisualsSection({ identity, save, say }: Props) {
  const [busy, run] = useOneAtATime();
  const pickers = useRef<Partial<Record<Visual, HTMLInputElement | null>>>({});

  const imported = (visual: Visual) => (event: Event) => {
    const picker = event.currentTarget as HTMLInputElement;
    const file = picker.files?.[0];
    // Cleared after each choice, so that the same file can be chosen again.
    picker.value = '';
    if (!file) return;
    void run(async () => {
      let dataUrl: string;
      try {
        dataUrl = await imageForDocuments(file);
      } catch (failure) {
        say(failure instanceof UnreadableImage ? VISUAL_UNREADABLE : failureText(failure), true);
        return;
      }
      await save((current) => withVisual(current, visual, dataUrl), VISUAL_IMPORTED);
    });
  };

  return (
    <section id="parametres-visuels" class="carte section-parametres">
      <h2 class="titre-section-parametres">Logo, signature et cachet client sur vos documents A4 (UNI-17)</h2>
      {ROWS.map((row) => {
        const { image, flag } = VISUAL_FIELDS[row.visual];
        const dataUrl = identity[image];
        return (
          <div key={row.visual} class="ligne-visuel">
            <button type="button" class="bouton" disabled={busy} onClick={() => pickers.current[row.visual]?.click()}>
              {row.importLabel}
            </button>
            <input type="file" accept={ACCEPTED_IMAGES} hidden aria-label={row.importLabel}
              ref={(element) => {
                pickers.current[row.visual] = element;
              }} onChange={imported(row.visual)} />
            <label class="case-visuel">
              <input type="checkbox" checked={identity[flag] === true} disabled={busy}
                onChange={(event) => {
                  const on = event.currentTarget.checked;
                  void run(() => save((current) => withVisualFlag(current, row.visual, on)));
                }} />
              <span>{row.flagLabel}</span>
            </label>
            {typeof dataUrl === 'string' && dataUrl !== '' && (
              <img class={`apercu-visuel apercu-${row.visual}`} src={dataUrl} alt={row.previewLabel} />
            )}
          </div>
        );
      })}
      <div class="actions-carte">
        <button type="button" class="bouton" disabled={busy}
          onClick={() => void run(() => save(backToHandwriting, HANDWRITING_BACK))}>
          Retour au manuscrit
        </button>
      </div>
    </section>
  );
}
