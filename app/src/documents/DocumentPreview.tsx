// The A4 document preview: a full-window dialog showing one page of the document at a
// time (16 body rows in portrait, 10 in landscape; totals and signature on the last page),
// with its orientation buttons, zoom, page buttons and the document's actions.
import type { ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { DocumentDefinition, Orientation } from '../core/documents';
import { useFocusLayer } from '../ui/components/focus_layer';
import { Icon } from '../ui/components/Icon';
import { useOneAtATime } from '../ui/components/one_at_a_time';
import { orientationLabel } from './orientation';
import {
  applyFit, fitZoom, pageCount, pageRows, sheetSize, stepZoom, zoomText,
} from './preview_layout';
import type { Size, ZoomMode } from './preview_layout';
import './documents.css';

export interface PreviewActions {
  print: () => Promise<void>;
  save: () => Promise<void>;
  share: () => Promise<void>;
  external: () => Promise<void>;
}

interface Props {
  definition: DocumentDefinition;
  // A record sheet: its "Rubrique" columns are drawn bold on a light background.
  recordSheet: boolean;
  // The screen's last message, shown when no action runs.
  status: string;
  actions: PreviewActions;
  onOrientation: (orientation: Orientation) => void;
  onClose: () => void;
}

type Horizontal = 'left' | 'center' | 'right';
interface CellSettings {
  h?: Horizontal;
  v?: 'top' | 'middle' | 'bottom';
  pad?: 'compact' | 'normal' | 'confort';
}

const texts = (value: unknown): string[] => (Array.isArray(value) ? value.map((item) => cellText(item)) : []);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

// A cell as the definition gives it: a text, a number, or an object holding `text`.
function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'object') {
    const cell = value as Record<string, unknown>;
    return cellText(cell['text'] ?? cell['texte']);
  }
  return String(value);
}

function settings(value: unknown): CellSettings {
  return value !== null && typeof value === 'object' ? value as CellSettings : {};
}

function text(structure: Record<string, unknown>, key: string): string {
  const value = structure[key];
  return typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value);
}

// An image address the sheet may show: only `data:image/…` addresses.
function image(structure: Record<string, unknown>, flag: string, key: string): string | null {
  const address = text(structure, key);
  return structure[flag] === true && address.startsWith('data:image/') ? address : null;
}

function cellClass(own: CellSettings, column: Horizontal | undefined, density: string): string {
  return `h-${own.h ?? column ?? 'left'} v-${own.v ?? 'middle'} marge-${own.pad ?? density}`;
}

export function DocumentPreview({ definition, recordSheet, status, actions, onOrientation, onClose }: Props) {
  const orientation: Orientation = definition['orientation'] === 'landscape' ? 'landscape' : 'portrait';
  const title = cellText(definition['titre']);
  const rows = list(definition['lignes']);
  const pages = pageCount(rows.length, orientation);
  const [page, setPage] = useState(1);
  const [zoom, setZoom] = useState<{ value: number; mode: ZoomMode }>({ value: 1, mode: 'largeur' });
  const [full, setFull] = useState(false);
  const [running, setRunning] = useState<string | null>(null);
  const stage = useRef<HTMLDivElement>(null);
  const sheet = useRef<HTMLDivElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  const [sheetHeight, setSheetHeight] = useState(sheetSize(orientation).height);

  // Back to page 1 and fit to width whenever the orientation or the title changes.
  useEffect(() => {
    setPage(1);
    setZoom({ value: 1, mode: 'largeur' });
  }, [orientation, title]);

  // The fit follows the window, the stage and the sheet's own height.
  const size: Size = { width: sheetSize(orientation).width, height: sheetHeight };
  const refit = () => {
    const area = stage.current;
    if (!area) return;
    setZoom((current) => {
      if (current.mode === 'manuel') return current;
      const fitted = fitZoom(current.mode, { width: area.clientWidth, height: area.clientHeight }, size);
      const value = applyFit(current.value, fitted);
      return value === current.value ? current : { ...current, value };
    });
  };
  useLayoutEffect(refit, [zoom.mode, orientation, sheetHeight, full]);
  useEffect(() => {
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => {
      if (sheet.current) setSheetHeight(Math.max(sheetSize(orientation).height, sheet.current.offsetHeight));
      refit();
    });
    if (stage.current) observer?.observe(stage.current);
    if (sheet.current) observer?.observe(sheet.current);
    window.addEventListener('resize', refit);
    return () => {
      observer?.disconnect();
      window.removeEventListener('resize', refit);
    };
  });

  // The focus moves into the dialog and back to what had it; Tab stays inside and
  // Escape closes it.
  useFocusLayer(dialog, { onEscape: onClose });

  // One action at a time; its text shows in the status line while it runs.
  const [, runOne] = useOneAtATime();
  const run = (label: string, action: () => Promise<void>) => runOne(async () => {
    setRunning(label);
    try {
      await action();
    } finally {
      setRunning(null);
    }
  });
  const share = actions.share;
  const label = orientationLabel(orientation);
  const shown = Math.min(page, pages);

  return (
    <div class={full ? 'voile voile-apercu plein' : 'voile voile-apercu'} role="presentation">
      <div ref={dialog} class="apercu-document" role="dialog" aria-modal="true"
        aria-label={`Visualiseur PDF A4 : ${title}`}>
        <div class="barre-apercu barre-titre-apercu">
          <button type="button" class="bouton petit" onClick={onClose}>
            <Icon name="chevron-gauche" />
            <span>Retour</span>
          </button>
          <h2 class="titre-apercu">{title}</h2>
          <button type="button" class="bouton petit" onClick={onClose}>
            <Icon name="fermer" />
            <span>Fermer</span>
          </button>
        </div>
        <div class="barre-apercu barre-zoom">
          <div class="groupe-apercu" role="group" aria-label="Orientation du document A4 (impression et PDF)">
            {(['portrait', 'landscape'] as const).map((choice) => (
              <button key={choice} type="button" class={choice === orientation ? 'bouton petit primaire' : 'bouton petit'}
                aria-pressed={choice === orientation} onClick={() => onOrientation(choice)}>
                {orientationLabel(choice)}
              </button>
            ))}
          </div>
          <div class="groupe-apercu">
            <button type="button" class="bouton petit" aria-label="Réduire le zoom"
              onClick={() => setZoom((z) => ({ value: stepZoom(z.value, -1), mode: 'manuel' }))}>−</button>
            <span class="valeur-zoom" aria-live="polite">{zoomText(zoom.value)}</span>
            <button type="button" class="bouton petit" aria-label="Agrandir le zoom"
              onClick={() => setZoom((z) => ({ value: stepZoom(z.value, 1), mode: 'manuel' }))}>+</button>
            <button type="button" class={zoom.mode === 'largeur' ? 'bouton petit actif' : 'bouton petit'}
              onClick={() => setZoom((z) => ({ ...z, mode: 'largeur' }))}>Largeur</button>
            <button type="button" class={zoom.mode === 'page' ? 'bouton petit actif' : 'bouton petit'}
              onClick={() => setZoom((z) => ({ ...z, mode: 'page' }))}>Page</button>
            <button type="button" class="bouton petit" aria-pressed={full} onClick={() => setFull((f) => !f)}>
              {full ? 'Réduire' : 'Plein écran'}
            </button>
          </div>
          <div class="groupe-apercu">
            <button type="button" class="bouton petit" disabled={shown <= 1} onClick={() => setPage(shown - 1)}>
              Préc.
            </button>
            <span class="page-apercu">{`Page ${shown} / ${pages}`}</span>
            <button type="button" class="bouton petit" disabled={shown >= pages} onClick={() => setPage(shown + 1)}>
              Suiv.
            </button>
          </div>
        </div>
        <div ref={stage} class="scene-apercu">
          <div class="cadre-feuille"
            style={{ width: `${size.width * zoom.value}px`, height: `${sheetHeight * zoom.value}px` }}>
            <div ref={sheet} class={`feuille-a4 ${orientation}`}
              style={{ width: `${size.width}px`, minHeight: `${sheetSize(orientation).height}px`,
                transform: `scale(${zoom.value})` }}>
              <Sheet definition={definition} recordSheet={recordSheet} page={shown} pages={pages}
                rows={pageRows(rows, shown, orientation)} />
            </div>
          </div>
        </div>
        <div class="barre-apercu barre-actions-apercu">
          <p class="statut-apercu" role="status">{running ?? status}</p>
          <div class="groupe-apercu">
            <button type="button" class="bouton"
              onClick={() => void run(`Ouverture de la boîte d'impression A4 ${label}…`, actions.print)}>
              Imprimer
            </button>
            <button type="button" class="bouton primaire"
              onClick={() => void run(`Enregistrement du PDF A4 ${label}…`, actions.save)}>
              Enregistrer PDF
            </button>
            <button type="button" class="bouton" onClick={() => void run('Préparation du partage PDF…', share)}>
              Partager
            </button>
            <button type="button" class="bouton"
              title="Ouvrir dans une application PDF externe (facultatif)"
              onClick={() => void run(`Enregistrement du PDF A4 ${label}…`, actions.external)}>
              Externe
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}

interface SheetProps {
  definition: DocumentDefinition;
  recordSheet: boolean;
  page: number;
  pages: number;
  rows: unknown[];
}

// One page of the sheet: stripe, header, title and subtitle, table, and on the last page
// the totals and the signature block; the footer.
function Sheet({ definition, recordSheet, page, pages, rows }: SheetProps) {
  const structure = (definition['structure'] ?? {}) as Record<string, unknown>;
  const orientation = definition['orientation'] === 'landscape' ? 'landscape' : 'portrait';
  const format = orientation === 'landscape' ? 'A4 Paysage' : 'A4 Portrait';
  const headers = texts(definition['entetes']);
  const aligns = list(definition['alignements']) as (Horizontal | undefined)[];
  const headerSettings = list(definition['alignementsEntetes']);
  const cellSettings = list(definition['alignementsCellules']);
  const density = cellText(definition['densiteTableau']) || 'normal';
  const reference = cellText(definition['reference']).trim();
  const date = cellText(definition['dateDocument']);
  const totals = texts(definition['ligneTotaux']);
  const last = page === pages;
  const firstRow = (page - 1) * (orientation === 'landscape' ? 10 : 16);
  const logo = image(structure, 'afficherLogo', 'logoDataUrl');
  const labelColumn = (c: number) => recordSheet && headers[c] === 'Rubrique';
  const niveaux = list(structure['niveaux']).map(cellText).filter((line) => line.trim() !== '');
  const mentions = text(structure, 'mentionsDroite').split('\n').filter((line) => line !== '');

  return (
    <>
      <div class="bande-feuille"><span /><span /></div>
      <div class="entete-feuille">
        <div class="organisme-feuille">
          <strong>{text(structure, 'nomOrganisme')}</strong>
          {niveaux.map((line, i) => <span key={i}>{line}</span>)}
        </div>
        <div class="logo-feuille">{logo && <img src={logo} alt="" />}</div>
        <div class="mentions-feuille">
          {mentions.map((line, i) => <span key={`m${i}`}>{line}</span>)}
          {reference && <span>{`Réf. : ${reference}`}</span>}
          <span>{`Date : ${date}`}</span>
          <span>{`Format : ${format}`}</span>
        </div>
      </div>
      <h3 class="titre-feuille">{cellText(definition['titre'])}</h3>
      <p class="sous-titre-feuille">
        {`Format ${orientation === 'landscape' ? 'Paysage (A4 horizontal) (297 × 210 mm)' : 'Portrait (A4 vertical) (210 × 297 mm)'}`}
        {headers.length > 0 ? ` · ${headers.length} colonnes` : ''}
      </p>
      {headers.length > 0 && (
        <table class="table-feuille">
          <thead>
            <tr>
              {headers.map((header, c) => (
                <th key={c} scope="col" class={cellClass(settings(headerSettings[c]), aligns[c], density)}>{header}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row, r) => (
              <tr key={firstRow + r}>
                {list(row).map((cell, c) => {
                  const own = { ...settings(list(cellSettings[firstRow + r])[c]), ...settings(cell) };
                  return (
                    <td key={c} class={`${cellClass(own, aligns[c], density)}${labelColumn(c) ? ' rubrique' : ''}`}>
                      {cellText(cell)}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
          {last && totals.length > 0 && (
            <tfoot>
              <tr class="totaux-feuille">
                {totals.map((total, c) => (
                  <td key={c} class={cellClass({}, aligns[c] ?? (c === 0 ? 'left' : 'right'), density)}>{total}</td>
                ))}
              </tr>
            </tfoot>
          )}
        </table>
      )}
      {last && definition['signable'] === true && <SignatureBlock structure={structure} date={date} />}
      <div class="pied-feuille">
        <span>{text(structure, 'nomOrganisme')}</span>
        <strong>{`${format} · Page ${page} / ${pages}`}</strong>
      </div>
    </>
  );
}

function SignatureBlock({ structure, date }: { structure: Record<string, unknown>; date: string }) {
  const city = text(structure, 'villeSignature').trim() || '________';
  const signature = image(structure, 'apposerSignature', 'signatureDataUrl');
  const stamp = image(structure, 'apposerCachet', 'cachetDataUrl');
  const name = text(structure, 'signataireNom').trim();
  let images: ComponentChildren;
  if (signature || stamp) {
    images = (
      <>
        <div class="images-signature">
          {signature && <img class="image-signature" src={signature} alt="" />}
          {stamp && <img class="image-cachet" src={stamp} alt="" />}
        </div>
        <p class="signature-importee">Signature importée</p>
      </>
    );
  } else {
    images = <p class="place-signature">Signature et cachet</p>;
  }
  return (
    <div class="signature-feuille">
      <p class="lieu-signature">{`Fait à ${city}, le ${date}`}</p>
      <p class="fonction-signature">{text(structure, 'signataireFonction').trim() || 'Le Responsable'}</p>
      {images}
      {name && <p class="nom-signature">{`${text(structure, 'signataireTitre')} ${name}`.trim()}</p>}
    </div>
  );
}
