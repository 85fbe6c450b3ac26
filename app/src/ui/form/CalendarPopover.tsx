// The calendar pop-over of a date field: ten-year steps, month and year lists, the
// Monday-first month grid, "Aujourd'hui", the system date picker and "Fermer". It
// always fits the window: moved left or up beside its field, or, on a phone, a sheet
// along the bottom of the screen. It takes the focus while open; Escape closes it.
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { RefObject } from 'preact';
import { isoToFrench, todayText, validateDate } from '../../core/fields';
import { useFocusLayer } from '../components/focus_layer';
import {
  calendarYears, dateText, fitInWindow, isoParts, monthGrid, MONTH_NAMES, stepYears, WEEKDAY_NAMES,
} from './calendar';

interface Props {
  value: string;
  // The phone layout: a sheet along the bottom of the screen.
  sheet: boolean;
  // The date field: a press outside it closes the pop-over.
  fieldRef: RefObject<HTMLElement>;
  // A chosen date (JJ/MM/AAAA); `validated` false for today, which needs no check.
  onChoose: (text: string, validated: boolean) => void;
  onClose: () => void;
}

const YEARS = calendarYears();

export function CalendarPopover({ value, sheet, fieldRef, onChoose, onClose }: Props) {
  const valid = validateDate(value);
  const selected = valid.ok ? isoParts(valid.iso) : null;
  const [view, setView] = useState(() => {
    if (selected) return { year: selected.year, month: selected.month };
    const now = new Date();
    return { year: now.getFullYear(), month: now.getMonth() + 1 };
  });
  const systemInput = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const onPress = (event: PointerEvent) => {
      if (fieldRef.current && !fieldRef.current.contains(event.target as Node)) onClose();
    };
    document.addEventListener('pointerdown', onPress);
    return () => document.removeEventListener('pointerdown', onPress);
  }, [fieldRef, onClose]);

  // Beside its field, the pop-over is moved into the window on opening and on resizing.
  useLayoutEffect(() => {
    const element = box.current;
    if (sheet || !element) return undefined;
    const place = () => {
      element.style.transform = '';
      const frame = fieldRef.current?.querySelector('.cadre-date')?.getBoundingClientRect();
      const shift = fitInWindow(element.getBoundingClientRect(), frame?.top ?? 0,
        { width: document.documentElement.clientWidth, height: window.innerHeight });
      element.style.transform = shift.x === 0 && shift.y === 0 ? '' : `translate(${shift.x}px, ${shift.y}px)`;
    };
    place();
    window.addEventListener('resize', place);
    return () => window.removeEventListener('resize', place);
  }, [sheet, fieldRef]);
  // Once in place, it takes the focus (the chosen day, else the month list).
  useFocusLayer(box, { onEscape: onClose, initialFocus: selected ? '.calendrier-jour.choisi' : 'select' });

  const grid = monthGrid(view.year, view.month);
  const openSystemPicker = () => {
    const input = systemInput.current;
    if (!input) return;
    try {
      input.showPicker();
    } catch {
      input.focus();
      input.click();
    }
  };

  const popover = (
    <div ref={box} class={sheet ? 'calendrier feuille-calendrier' : 'calendrier'} role="dialog" aria-modal={sheet}
      aria-label="Calendrier">
      <div class="calendrier-entete">
        <button type="button" class="bouton-calendrier-pas" title="Reculer de 10 ans"
          onClick={() => setView({ ...view, year: stepYears(view.year, -10) })}>-10a</button>
        <select aria-label="Mois" value={String(view.month)}
          onChange={(event) => setView({ ...view, month: Number(event.currentTarget.value) })}>
          {MONTH_NAMES.map((name, index) => <option key={name} value={String(index + 1)}>{name}</option>)}
        </select>
        <select aria-label="Année" value={String(view.year)}
          onChange={(event) => setView({ ...view, year: Number(event.currentTarget.value) })}>
          {YEARS.map((year) => <option key={year} value={String(year)}>{year}</option>)}
        </select>
        <button type="button" class="bouton-calendrier-pas" title="Avancer de 10 ans"
          onClick={() => setView({ ...view, year: stepYears(view.year, 10) })}>+10a</button>
      </div>
      <div class="calendrier-grille">
        {WEEKDAY_NAMES.map((name) => <span key={name} class="calendrier-jour-semaine">{name}</span>)}
        {Array.from({ length: grid.blanks }, (_, i) => <span key={`vide-${i}`} class="calendrier-vide" />)}
        {Array.from({ length: grid.days }, (_, i) => {
          const day = i + 1;
          const chosen = selected !== null && selected.year === view.year && selected.month === view.month &&
            selected.day === day;
          return (
            <button key={day} type="button" class={chosen ? 'calendrier-jour choisi' : 'calendrier-jour'}
              aria-pressed={chosen} onClick={() => onChoose(dateText(view.year, view.month, day), true)}>
              {day}
            </button>
          );
        })}
      </div>
      <div class="calendrier-pied">
        <button type="button" class="bouton petit" onClick={() => onChoose(todayText(new Date()), false)}>
          Aujourd'hui
        </button>
        <button type="button" class="bouton petit" title="Sélecteur système" onClick={openSystemPicker}>Système</button>
        <input ref={systemInput} type="date" class="selecteur-systeme" tabIndex={-1} aria-hidden="true"
          onChange={(event) => {
            const iso = event.currentTarget.value;
            if (iso) onChoose(isoToFrench(iso), true);
          }} />
        <button type="button" class="bouton petit" onClick={onClose}>Fermer</button>
      </div>
    </div>
  );
  if (!sheet) return popover;
  return (
    <>
      <div class="voile-calendrier" role="presentation" onClick={onClose} />
      {popover}
    </>
  );
}
