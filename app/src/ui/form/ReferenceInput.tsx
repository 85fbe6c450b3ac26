// The input of a reference field: free text, with a list of the referenced records that
// match what is typed, each shown as its code (never cut, the list grows wider than a
// narrow field) and the words naming it. Arrows move in the list, Enter or a click
// chooses, Escape closes it. Once the field is left, a typed code that names no record
// gets a warning under the field, and one that does gets its record's name; saving is
// never blocked.
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { ReferenceSuggestion } from '../../core/fields';
import { normaliseSearch } from '../module/list_pipeline';

// Suggestions shown at most at once: the typed text narrows them.
const MOST_SHOWN = 8;
// The space kept between the list and the window's edges, in pixels.
const WINDOW_MARGIN = 8;

interface Props {
  inputId: string;
  value: string;
  placeholder: string;
  invalid: boolean;
  suggestions: readonly ReferenceSuggestion[];
  // The referenced register's record, as the warning names it ("Chantier maçonnerie").
  objectName: string;
  onChange: (value: string) => void;
}

// The suggestions whose code or name holds the typed text (accents and case aside).
export function matchingSuggestions(suggestions: readonly ReferenceSuggestion[], typed: string): ReferenceSuggestion[] {
  const wanted = normaliseSearch(typed);
  const found = wanted === '' ? suggestions
    : suggestions.filter((s) => normaliseSearch(`${s.cle} ${s.nom}`).includes(wanted));
  return found.slice(0, MOST_SHOWN);
}

export function ReferenceInput({ inputId, value, placeholder, invalid, suggestions, objectName, onChange }: Props) {
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(-1);
  const [focused, setFocused] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const listId = `${inputId}-suggestions`;
  const shown = useMemo(() => (open ? matchingSuggestions(suggestions, value) : []), [open, suggestions, value]);
  const typed = value.trim();
  const chosen = suggestions.find((suggestion) => suggestion.cle === typed);

  const choose = (suggestion: ReferenceSuggestion) => {
    onChange(suggestion.cle);
    setOpen(false);
    setActive(-1);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (!open) {
        setOpen(true);
        return;
      }
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setActive((current) => (shown.length === 0 ? -1 : (current + step + shown.length) % shown.length));
      return;
    }
    if (event.key === 'Enter' && open && shown[active]) {
      event.preventDefault();
      choose(shown[active] as ReferenceSuggestion);
      return;
    }
    if (event.key === 'Escape' && open && shown.length > 0) {
      // The list closes; the form or the dialog around it stays.
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
      setActive(-1);
    }
  };

  const expanded = open && shown.length > 0;
  // A list wider than the space right of its field moves left, as far as the window's edge.
  useLayoutEffect(() => {
    const element = list.current;
    if (!element || !expanded) return;
    element.style.left = '';
    const box = element.getBoundingClientRect();
    const beyond = box.right - (document.documentElement.clientWidth - WINDOW_MARGIN);
    if (beyond > 0) element.style.left = `${Math.max(-beyond, WINDOW_MARGIN - box.left)}px`;
  }, [expanded, shown]);
  return (
    <div class="saisie-reference">
      <input ref={input} id={inputId} type="text" role="combobox" autoComplete="off" placeholder={placeholder}
        value={value} aria-invalid={invalid || undefined} aria-autocomplete="list" aria-expanded={expanded}
        aria-controls={listId} aria-activedescendant={expanded && active >= 0 ? `${listId}-${active}` : undefined}
        onFocus={() => {
          setFocused(true);
          setOpen(true);
        }}
        onBlur={() => {
          setFocused(false);
          setOpen(false);
          setActive(-1);
        }}
        onKeyDown={onKeyDown}
        onInput={(event) => {
          onChange(event.currentTarget.value);
          setOpen(true);
          setActive(-1);
        }} />
      <ul ref={list} id={listId} role="listbox" class="liste-suggestions" hidden={!expanded}
        aria-label={`${objectName} : suggestions`}>
        {expanded && shown.map((suggestion, index) => (
          <li key={suggestion.cle} id={`${listId}-${index}`} role="option" aria-selected={index === active}
            class={index === active ? 'suggestion active' : 'suggestion'}
            // The input keeps the focus: the list closes only once a choice is made.
            onPointerDown={(event) => event.preventDefault()}
            onClick={() => {
              choose(suggestion);
              input.current?.focus();
            }}>
            <span class="code-suggestion">{suggestion.cle}</span>
            {suggestion.nom && <span class="nom-suggestion">{suggestion.nom}</span>}
          </li>
        ))}
      </ul>
      {!focused && typed !== '' && (chosen ? (
        chosen.nom && <p class="note-reference">{`${objectName} : ${chosen.nom}`}</p>
      ) : (
        <p class="note-reference avertissement" role="status">
          {`Aucune fiche « ${objectName} » ne porte « ${typed} » : vérifiez le code `
            + "(l'enregistrement reste possible)."}
        </p>
      ))}
    </div>
  );
}
