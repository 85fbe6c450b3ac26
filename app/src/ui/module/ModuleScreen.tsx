// The screen of one register, the same for all five: indicator cards, the searchable,
// filterable and sortable list (a table, or three columns on a phone), the record
// detail view, the record form with its quick-create dialog, the delete flow, the
// alignment toolbar, the document tools, the CSV export and import and the WhatsApp
// recap. Everything it shows comes from the module definition.
import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { moduleByTable, newRecordDefaults } from '../../core/catalogue';
import { CoreError } from '../../core/core';
import {
  displayKey, listDefinition, moneyFormat, quickCreateCheck, referenceSuggestions, saveChecks, sortKeys,
} from '../../core/fields';
import type { ListColumn, ReferenceSuggestion, TableLayout } from '../../core/fields';
import { OrientationSelector } from '../../documents/OrientationSelector';
import { preferenceStore } from '../../platform/key_value_store';
import type { SaveOutcome } from '../../store/record_port';
import type { RecordValue, RecordValues } from '../../types/catalogue';
import type { StoredRecord } from '../../types/store';
import { focusElement } from '../components/focus_layer';
import type { ModuleScreenProps } from '../shell/module_screen_port';
import { useLayout } from '../shell/viewport_hooks';
import { formLayoutMode } from '../form/FieldGrid';
import { readFormDisplay } from '../form/form_display';
import {
  changeValue, EntryDrafts, leaveForm, openEditForm, openNewForm, saveRefused, setDateMessage,
} from '../form/form_state';
import type { FormState } from '../form/form_state';
import {
  changeQuickValue, QuickCreateDialog, quickCreateFields, setQuickDateMessage,
} from '../form/QuickCreateDialog';
import type { QuickCreateState } from '../form/QuickCreateDialog';
import { RecordForm } from '../form/RecordForm';
import { UnsavedChangesDialog } from '../form/UnsavedChangesDialog';
import { ActionSheet } from './ActionSheet';
import { AlignmentToolbar } from './AlignmentToolbar';
import { cellTexts } from './cell_text';
import { exportCsv, importCsv, sendRecordRecap } from './csv_actions';
import { DeleteDialog } from './DeleteDialog';
import { IndicatorCards } from './IndicatorCards';
import { InfoBar } from './InfoBar';
import {
  allShownTicked, keepMemory, nextSort, recallMemory, toggleAllShown, toggleTicked, withoutIds,
} from './list_controls';
import type { ScreenMemory } from './list_controls';
import {
  ALL_STATUSES, haystackOf, indicatorContributions, indicatorTotals, listEntries, loadOrder, normaliseSearch,
  shownEntries, sortEntries,
} from './list_pipeline';
import type { ListEntry, SortState } from './list_pipeline';
import { ListBar } from './ListBar';
import { countLine, ModuleHeader } from './ModuleHeader';
import { useModuleDocuments } from './module_documents';
import { PhoneList } from './PhoneList';
import type { PhoneRowActions } from './PhoneList';
import { PhoneViewBar } from './PhoneViewBar';
import { RecordDetail } from './RecordDetail';
import { RecordDocumentTools } from './RecordDocumentTools';
import { refusal } from './refusals';
import { FIRST_ROWS } from './row_window';
import {
  applyAlignmentChoice, defaultTableLayout, effectiveAlignment, HEADER_ROW, readLayouts, resolvedLayout, storeLayout,
} from './table_layout';
import type { AlignmentChoice, AlignmentScope, AlignmentTarget } from './table_layout';
import { WideList } from './WideList';
import type { RowActions } from './WideList';
import '../form/form.css';
import './module.css';

export interface ModuleScreenOwnProps extends ModuleScreenProps {
  // The signed-in account's id: its own form display preference, when it has one.
  accountId?: string | null;
}

type View = 'liste' | 'formulaire' | 'fiche';

interface DeleteRequest {
  ids: string[];
  label: string;
}

// A failure's French message when the core gave one, else the screen's own.
function failureMessage(error: unknown, fallback: string): string {
  return error instanceof CoreError && error.message ? error.message : fallback;
}

// The record a save kept (stored, accepted or queued offline), or the refusal's text.
function savedRecord(outcome: SaveOutcome, refused: string): StoredRecord | string {
  if (outcome.kind === 'enregistre' || outcome.kind === 'hors_ligne') return outcome.record;
  return outcome.message ?? refused;
}

// Rows to draw at first so that a remembered scroll position can be reached.
function rowsFor(scroll: number): number {
  return Math.max(FIRST_ROWS, Math.ceil(scroll / 30) + 30);
}

// Shown again from the start whenever the module or the training mode changes.
export function ModuleScreen(props: ModuleScreenOwnProps) {
  return <ModuleScreenBody key={`${props.module.id}|${props.training}`} {...props} />;
}

function ModuleScreenBody(props: ModuleScreenOwnProps) {
  const { module, port, identity, permissions, training } = props;
  const canWrite = permissions.peutEcrire;
  const canDelete = permissions.peutSupprimer;
  const currency = String(identity.devise ?? '');
  const screenLayout = useLayout();
  const phone = screenLayout.phone;
  const definition = useMemo(() => listDefinition(module.id), [module.id]);
  const statusKey = definition.statut?.cle ?? null;
  const drafts = useMemo(() => new EntryDrafts(preferenceStore), []);
  const [memory] = useState<ScreenMemory>(() => recallMemory(module));

  // After an unlock by the same account, the form it left open comes back.
  const [resumed] = useState(() => props.takeResumedForm?.() ?? null);
  const [view, setView] = useState<View>(resumed ? 'formulaire' : 'liste');
  const [records, setRecords] = useState<StoredRecord[]>([]);
  const [referenced, setReferenced] = useState<Record<string, StoredRecord[]>>({});
  const [loading, setLoading] = useState(true);
  const [search, setSearch] = useState(memory.search);
  const [filter, setFilter] = useState(memory.filter);
  const [sort, setSort] = useState<SortState>(memory.sort);
  const [selection, setSelection] = useState<Set<string>>(() => new Set());
  const [detailId, setDetailId] = useState<string | null>(null);
  const [info, setInfo] = useState('');
  const [tableLayout, setTableLayout] = useState<TableLayout>(
    () => readLayouts(preferenceStore)[module.id] ?? defaultTableLayout());
  const [alignMode, setAlignMode] = useState(false);
  const [alignTarget, setAlignTarget] = useState<AlignmentTarget | null>(null);
  const [alignScope, setAlignScope] = useState<AlignmentScope>('cellule');
  const [toolsOpen, setToolsOpen] = useState(false);
  const [sheetFor, setSheetFor] = useState<string | null>(null);
  const [deleteRequest, setDeleteRequest] = useState<DeleteRequest | null>(null);
  const [form, setForm] = useState<FormState | null>(resumed);
  const [quick, setQuick] = useState<(QuickCreateState & { fields: { first: string[]; more: string[] } }) | null>(null);
  const [calendarOpen, setCalendarOpen] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [firstRows, setFirstRows] = useState(() => rowsFor(memory.scroll));
  const documents = useModuleDocuments({ module, identity, layout: tableLayout, info, setInfo });
  const [importing, setImporting] = useState(false);
  const csvChooser = useRef<HTMLInputElement>(null);

  // The latest state for callbacks that outlive a render (back handler, async saves).
  const scroll = useRef(memory.scroll);
  const pendingScroll = useRef<number | null>(memory.scroll > 0 ? memory.scroll : null);
  const formRef = useRef(form);
  formRef.current = form;
  const quickRef = useRef(quick);
  quickRef.current = quick;
  const busy = useRef(false);
  const live = useRef({ view, toolsOpen, sheetFor, deleteRequest, quick, form, calendarOpen, documents });
  live.current = { view, toolsOpen, sheetFor, deleteRequest, quick, form, calendarOpen, documents };

  // ---------------------------------------------------------------- loading
  const load = useCallback(async () => {
    const tables = [...new Set(module.champs.flatMap((field) => (field.reference ? [field.reference] : [])))];
    const [rows, ...others] = await Promise.all([
      port.readTable(module.table).catch(() => [] as StoredRecord[]),
      ...tables.map((table) => port.readTable(table).catch(() => [] as StoredRecord[])),
    ]);
    setRecords(loadOrder(rows ?? [], training));
    setReferenced(Object.fromEntries(tables.map((table, i) => [table, loadOrder(others[i] ?? [], training)])));
    setLoading(false);
  }, [port, module, training]);

  useEffect(() => {
    void load();
  }, [load]);
  // Records changed outside this screen: taken in by the host, or a fresh snapshot.
  useEffect(() => port.subscribe(() => void load()), [port, load]);

  // ---------------------------------------------------------------- the list pipeline
  const entries = useMemo(() => listEntries(records), [records]);
  // The search texts are prepared in the background once the list is shown.
  useEffect(() => {
    let next = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const step = () => {
      const end = Math.min(entries.length, next + 400);
      for (; next < end; next++) haystackOf(entries[next] as ListEntry);
      if (next < entries.length) timer = setTimeout(step, 0);
    };
    timer = setTimeout(step, 50);
    return () => clearTimeout(timer);
  }, [entries]);
  const sorted = useMemo(() => {
    const column = sort.column;
    if (!column || entries.length === 0) return entries;
    const keys = sortKeys(module.id, column, entries.map((entry) => entry.record[column] as RecordValue | undefined));
    return sortEntries(entries, keys.cles, keys.tri, sort.direction);
  }, [entries, sort, module.id]);
  const normalisedSearch = useMemo(() => normaliseSearch(search), [search]);
  const shown = useMemo(() => shownEntries(sorted, statusKey, filter, normalisedSearch),
    [sorted, statusKey, filter, normalisedSearch]);
  // The ids of the shown records, only when a control needs them (not per keystroke).
  const shownIds = () => shown.map((entry) => entry.record.id);
  const contributions = useMemo(() => indicatorContributions(definition.indicateurs, entries), [definition, entries]);
  const cards = useMemo(() => {
    const totals = indicatorTotals(contributions, shown);
    return definition.indicateurs.map((indicator, i) => {
      const value = totals[i] ?? 0;
      const texte = indicator.estMontant ? moneyFormat(value, currency)
        : `${Math.round(value)}${indicator.unite ? ` ${indicator.unite}` : ''}`;
      return { libelle: indicator.libelle, texte };
    });
  }, [contributions, shown, definition, currency]);
  const onlySamples = shown.length > 0 && shown.every((entry) => entry.record.est_exemple === true);

  const wideColumns = useMemo(() => definition.colonnes.slice(0, 6), [definition]);
  const phoneColumns = useMemo(() => definition.colonnesTelephone
    .map((key) => definition.colonnes.find((column) => column.cle === key))
    .filter((column): column is ListColumn => column !== undefined), [definition]);
  const wideCells = useMemo(() => cellTexts(currency, (column) => column.estMontant), [currency]);
  const phoneCells = useMemo(() => cellTexts(currency, (column) => column.monnaieTelephone), [currency]);
  const names = useMemo(() => new WeakMap<StoredRecord, string>(), []);
  const nameOf = useCallback((record: StoredRecord) => {
    let name = names.get(record);
    if (name === undefined) {
      name = displayKey(record, module.id);
      names.set(record, name);
    }
    return name;
  }, [names, module.id]);
  // Each referenced table's suggestions, built in one call of the core per load.
  const suggestions = useMemo(() => {
    const byTable = new Map<string, ReferenceSuggestion[]>();
    for (const [table, rows] of Object.entries(referenced)) {
      byTable.set(table, referenceSuggestions(rows, moduleByTable(table)?.id ?? module.id));
    }
    return (table: string): readonly ReferenceSuggestion[] => byTable.get(table) ?? [];
  }, [referenced, module.id]);

  // ---------------------------------------------------------------- memory and shell reports
  useEffect(() => {
    keepMemory(module.id, { search, filter, sort, scroll: scroll.current });
  }, [module.id, search, filter, sort]);

  const remember = () => {
    scroll.current = window.scrollY;
    keepMemory(module.id, { search, filter, sort, scroll: scroll.current });
  };

  const report = useRef(props.report);
  report.current = props.report;
  const unsaved = view === 'formulaire' && form?.dirty === true;
  useEffect(() => {
    report.current({ unsaved, view: view === 'liste' ? 'liste' : 'fiche', calendarOpen: calendarOpen !== null });
  }, [unsaved, view, calendarOpen]);
  useEffect(() => () => report.current({ unsaved: false, calendarOpen: false }), []);

  // A change of view gives the focus to the new view's heading (the shell does it when
  // the screen itself is shown).
  const screen = useRef<HTMLElement>(null);
  const shownView = useRef(view);
  useEffect(() => {
    if (shownView.current === view) return;
    shownView.current = view;
    const heading = view === 'formulaire' ? '.titre-formulaire' : view === 'fiche' ? '.titre-fiche' : '.titre-ecran';
    focusElement(screen.current?.querySelector<HTMLElement>(heading));
  }, [view]);

  // Back to the list at the remembered scroll position (once the rows are drawn).
  useEffect(() => {
    if (view !== 'liste' || loading || pendingScroll.current === null) return;
    const target = pendingScroll.current;
    pendingScroll.current = null;
    requestAnimationFrame(() => window.scrollTo(0, target));
  }, [view, loading]);

  // ---------------------------------------------------------------- views
  const showList = () => {
    setView('liste');
    setForm(null);
    setDetailId(null);
    setQuick(null);
    setCalendarOpen(null);
    setFirstRows(rowsFor(scroll.current));
    pendingScroll.current = scroll.current;
  };

  const openNew = () => {
    const refused = refusal('creer', permissions);
    if (refused) return setInfo(refused);
    remember();
    const defaults = newRecordDefaults(module.id, new Date());
    setForm(openNewForm(module, drafts.read(module.id, training), defaults));
    setDetailId(null);
    setView('formulaire');
    window.scrollTo(0, 0);
  };

  // Arriving in training mode from "S'entraîner sur ce formulaire": the new-record form.
  useEffect(() => {
    if (props.takeNewFormRequest?.()) openNew();
  }, []);

  const openEdit = (record: StoredRecord) => {
    setSheetFor(null);
    const refused = refusal('modifier', permissions);
    if (refused) return setInfo(refused);
    if (view === 'liste') remember();
    setForm(openEditForm(module, record));
    setView('formulaire');
    window.scrollTo(0, 0);
  };

  const openDetail = (record: StoredRecord) => {
    remember();
    setSheetFor(null);
    setDetailId(record.id);
    setView('fiche');
    window.scrollTo(0, 0);
  };

  // Leave form: with unsaved changes and not forced, ask first.
  const leaveFormView = (forced: boolean) => {
    const current = formRef.current;
    const next = current ? leaveForm(current, forced) : null;
    if (next) return setForm(next);
    showList();
  };

  const leaveView = () => {
    if (live.current.view === 'formulaire') leaveFormView(false);
    else showList();
  };

  // ---------------------------------------------------------------- form
  const updateForm = (change: (state: FormState) => FormState, keepDraft: boolean) => {
    const current = formRef.current;
    if (!current) return;
    const next = change(current);
    formRef.current = next;
    setForm(next);
    if (keepDraft) drafts.afterChange(module.id, training, next);
  };

  const changeField = (key: string, value: RecordValue) => updateForm((state) => changeValue(state, key, value), true);

  const save = async (): Promise<void> => {
    const current = formRef.current;
    if (!current || busy.current) return;
    const check = saveChecks(module.id, current.values, canWrite);
    if (check.refus) {
      setInfo(check.refus);
      updateForm((state) => ({ ...state, unsavedDialog: false }), false);
      return;
    }
    if (!check.ok) {
      updateForm((state) => saveRefused(state, check.erreurs), false);
      return;
    }
    const creating = current.editedId === null;
    const values: RecordValues = { ...check.valeurs, est_exemple: false };
    if (!creating) values['id'] = current.editedId;
    busy.current = true;
    setSaving(true);
    let outcome: SaveOutcome;
    try {
      outcome = await port.save(module.table, values, creating ? null : current.baseVersion);
    } catch (error) {
      outcome = { kind: 'refus', message: failureMessage(error, 'Enregistrement non appliqué.') };
    } finally {
      busy.current = false;
      setSaving(false);
    }
    if (outcome.kind === 'conflit') {
      // The conflict dialog takes over: the form is dropped.
      setInfo(outcome.message ?? 'Conflit détecté : choisissez la version dans la fenêtre de résolution.');
      showList();
      await load();
      return;
    }
    if (outcome.kind === 'refus') {
      setInfo(outcome.message ?? 'Enregistrement refusé par l\'appareil maître.');
      updateForm((state) => ({ ...state, errors: {}, unsavedDialog: false }), false);
      return;
    }
    if (creating) drafts.afterCreation(module.id, training);
    const fallback = outcome.kind === 'hors_ligne'
      ? 'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.'
      : creating ? 'Enregistrement créé avec succès.' : 'Modifications enregistrées.';
    setInfo(outcome.message ?? fallback);
    showList();
    await load();
    props.onDataChanged();
  };

  // ---------------------------------------------------------------- quick create
  const openQuickCreate = (fieldKey: string, table: string) => {
    const refused = refusal('creation-rapide', permissions);
    if (refused) return setInfo(refused);
    const target = moduleByTable(table);
    if (!target) return;
    const values = newRecordDefaults(target.id, new Date());
    setCalendarOpen(null);
    setQuick({
      fieldKey, module: target, values, dateMessages: {}, error: '', fields: quickCreateFields(target, values),
    });
  };

  const submitQuickCreate = async () => {
    const current = quickRef.current;
    if (!current || busy.current) return;
    const refused = refusal('creation-rapide', permissions);
    if (refused) return setInfo(refused);
    const check = quickCreateCheck(current.module.id, current.values);
    if (!check.ok) return setQuick({ ...current, error: check.message });
    busy.current = true;
    setSaving(true);
    let saved: StoredRecord | string;
    try {
      saved = savedRecord(await port.save(current.module.table, { ...check.valeurs, est_exemple: false }, null),
        'Création rapide refusée.');
    } catch (error) {
      saved = failureMessage(error, 'Création rapide refusée.');
    } finally {
      busy.current = false;
      setSaving(false);
    }
    if (typeof saved === 'string') return setQuick({ ...current, error: saved });
    const name = displayKey(saved, current.module.id);
    await load();
    changeField(current.fieldKey, name);
    setQuick(null);
    setCalendarOpen(null);
    props.onDataChanged();
    setInfo(`${current.module.objetCentral} « ${name} » créé et sélectionné.`);
  };

  // ---------------------------------------------------------------- delete
  const requestDelete = (ids: string[], label: string) => {
    setSheetFor(null);
    const refused = refusal('supprimer', permissions);
    if (refused) return setInfo(refused);
    setDeleteRequest({ ids, label });
  };

  const confirmDelete = async () => {
    const request = deleteRequest;
    if (!request || busy.current) return;
    const refused = refusal('supprimer', permissions);
    if (refused) {
      setDeleteRequest(null);
      return setInfo(refused);
    }
    busy.current = true;
    setSaving(true);
    let deleted = 0;
    let stopped: string | undefined;
    try {
      ({ deleted, refusal: stopped } = await port.remove(module.table, request.ids));
    } catch (error) {
      setDeleteRequest(null);
      setInfo(failureMessage(error, 'Suppression non appliquée.'));
      return;
    } finally {
      busy.current = false;
      setSaving(false);
    }
    const gone = request.ids.slice(0, deleted);
    setDeleteRequest(null);
    setSelection((current) => withoutIds(current, gone));
    if (live.current.view === 'fiche' && detailId !== null && gone.includes(detailId)) showList();
    await load();
    if (deleted > 0) props.onDataChanged();
    setInfo(stopped ?? `${request.ids.length} élément(s) supprimé(s) définitivement.`);
  };

  // ---------------------------------------------------------------- CSV and WhatsApp
  const exportShown = async () => {
    setInfo(await exportCsv(module, shown.map((entry) => entry.record), new Date()));
  };

  const chooseCsv = () => {
    const refused = refusal('importer-csv', permissions);
    if (refused) return setInfo(refused);
    csvChooser.current?.click();
  };

  // One save per line, each a normal creation (journal included); the info bar follows
  // the lines as they are saved.
  const importChosen = async (file: File) => {
    const refused = refusal('importer-csv', permissions);
    if (refused) return setInfo(refused);
    if (importing) return;
    setImporting(true);
    let shownAt = 0;
    try {
      const outcome = await importCsv(module, file, new Date(), {
        saveRecord: async (values) => {
          const outcome = await port.save(module.table, values, null);
          const saved = savedRecord(outcome, 'Enregistrement refusé par l\'appareil maître.');
          if (typeof saved === 'string') throw new Error(saved);
          return saved;
        },
        progress: (done, total) => {
          if (done < total && performance.now() - shownAt < 250) return;
          shownAt = performance.now();
          setInfo(`Import CSV en cours : ${done} / ${total} ligne(s)…`);
        },
      });
      if (outcome.read) {
        await load();
        props.onDataChanged();
      }
      setInfo(outcome.message);
    } finally {
      setImporting(false);
    }
  };

  const sendRecap = (record: StoredRecord) => setInfo(sendRecordRecap(module, record, identity));

  // ---------------------------------------------------------------- sort and alignment
  const sortRef = useRef(sort);
  sortRef.current = sort;
  // The sort before a pair of clicks, put back when the pair was a double click.
  const clicks = useRef<{ at: number; sort: SortState } | null>(null);
  const sortBy = (column: string) => {
    const now = performance.now();
    if (!clicks.current || now - clicks.current.at > 600) clicks.current = { at: now, sort: sortRef.current };
    else clicks.current.at = now;
    setSort(nextSort(sortRef.current, column));
  };

  const changeLayout = (next: TableLayout) => {
    setTableLayout(next);
    storeLayout(preferenceStore, module.id, next);
  };

  const toggleAlignment = () => {
    setToolsOpen(false);
    if (alignMode) return setAlignMode(false);
    setAlignMode(true);
    const first = shown[0]?.record;
    const column = wideColumns[0];
    if (!alignTarget && first && column) {
      setAlignTarget({ rowId: first.id, column: column.cle });
      setAlignScope('cellule');
    }
  };

  const targetHeader = (column: string, turnOn: boolean) => {
    setAlignTarget({ rowId: HEADER_ROW, column });
    setAlignScope('colonne');
    if (turnOn) setAlignMode(true);
  };

  const targetCell = (rowId: string, column: string, turnOn: boolean) => {
    setAlignTarget({ rowId, column });
    setAlignScope('cellule');
    if (turnOn) setAlignMode(true);
  };

  const targetColumn = alignTarget ? wideColumns.find((column) => column.cle === alignTarget.column) : undefined;
  const targetRow = alignTarget && alignTarget.rowId !== HEADER_ROW
    ? shown.findIndex((entry) => entry.record.id === alignTarget.rowId) : -1;
  const target = targetColumn && (alignTarget?.rowId === HEADER_ROW || targetRow >= 0) ? alignTarget : null;
  const targetLabel = !target || !targetColumn ? null
    : target.rowId === HEADER_ROW ? `En-tête · ${targetColumn.libelle}`
    : `Ligne ${targetRow + 1} · ${targetColumn.libelle}`;
  const resolved = resolvedLayout(module.id, tableLayout);
  const activeAlignment = target && targetColumn
    ? effectiveAlignment(resolved, target.rowId, target.column)
    : { h: 'left' as const, v: 'middle' as const, pad: tableLayout.densiteGlobale };

  // ---------------------------------------------------------------- back requests from the shell
  useEffect(() => {
    props.registerBackHandler({
      closeCalendar: () => setCalendarOpen(null),
      offerBack: () => {
        const state = live.current;
        if (state.form?.unsavedDialog) {
          updateForm((current) => ({ ...current, unsavedDialog: false }), false);
          return true;
        }
        // The preview covers the whole window: it is the first thing back closes.
        if (state.documents.previewOpen) return state.documents.closePreview(), true;
        if (state.toolsOpen) return setToolsOpen(false), true;
        if (state.sheetFor) return setSheetFor(null), true;
        if (state.deleteRequest) return setDeleteRequest(null), true;
        if (state.quick) return setQuick(null), true;
        if (state.view !== 'liste') return leaveView(), true;
        return false;
      },
      formInProgress: () => {
        const { view: shown, form: open } = live.current;
        return shown === 'formulaire' && open?.dirty ? { ...open, unsavedDialog: false } : null;
      },
    });
    return () => props.registerBackHandler(null);
    // The handler reads the live state through refs: registering once is enough.
  }, []);

  // ---------------------------------------------------------------- drawing
  // The rows' actions: one object for the screen's life, calling the latest handlers.
  const latest = useRef({ openDetail, openEdit, targetCell, alignMode });
  latest.current = { openDetail, openEdit, targetCell, alignMode };
  const rowActions = useMemo<RowActions & PhoneRowActions>(() => ({
    onToggle: (id) => setSelection((current) => toggleTicked(current, id)),
    onCellClick: (rowId, column) => {
      if (latest.current.alignMode) latest.current.targetCell(rowId, column, false);
    },
    onCellDoubleClick: (rowId, column) => latest.current.targetCell(rowId, column, true),
    onOpen: (record) => latest.current.openDetail(record),
    onEdit: (record) => latest.current.openEdit(record),
    onActions: (record) => setSheetFor((current) => (current === record.id ? null : record.id)),
  }), []);
  const detail = detailId ? records.find((record) => record.id === detailId) ?? null : null;
  const mode = formLayoutMode(screenLayout.width, phone);
  const accountId = props.accountId ?? null;
  const display = useMemo(() => readFormDisplay(preferenceStore, phone, accountId), [phone, accountId]);
  const allTicked = selection.size >= shown.length && allShownTicked(selection, shownIds());
  const sheetRecord = sheetFor ? records.find((record) => record.id === sheetFor) ?? null : null;

  // A tool of the header: using it closes the phone's tools drawer.
  const tool = (action: () => void) => () => {
    setToolsOpen(false);
    action();
  };
  const shownRecords = () => shown.map((entry) => entry.record);

  const clearFilters = () => {
    setSearch('');
    setFilter(ALL_STATUSES);
  };

  const list = () => {
    if (loading) return <p class="etat-liste">Chargement des données locales...</p>;
    if (records.length === 0) {
      return (
        <div class="carte etat-vide">
          <p>{`Aucun élément enregistré dans ${module.nom}.`}</p>
          {canWrite && <button type="button" class="bouton primaire" onClick={openNew}>Créer le premier élément</button>}
        </div>
      );
    }
    if (shown.length === 0) {
      return (
        <div class="carte etat-vide">
          <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
          <button type="button" class="bouton" onClick={clearFilters}>Effacer les filtres</button>
        </div>
      );
    }
    if (phone && !alignMode) {
      return (
        <PhoneList columns={phoneColumns} shown={shown} sort={sort} selection={selection}
          allTicked={allTicked} currency={currency} cells={phoneCells} firstRows={firstRows} sheetFor={sheetFor}
          displayKey={(record) => nameOf(record)} actions={rowActions}
          onToggleAll={() => setSelection((current) => toggleAllShown(current, shownIds()))}
          onSort={(column) => setSort(nextSort(sortRef.current, column))} />
      );
    }
    return (
      <WideList columns={wideColumns} shown={shown} sort={sort} selection={selection} allTicked={allTicked}
        canWrite={canWrite} layout={resolved} alignMode={alignMode} target={target} cells={wideCells}
        firstRows={firstRows} actions={rowActions}
        onToggleAll={() => setSelection((current) => toggleAllShown(current, shownIds()))}
        onHeaderClick={(column) => (alignMode ? targetHeader(column, false) : sortBy(column))}
        onHeaderDoubleClick={(column) => {
          if (!alignMode && clicks.current) setSort(clicks.current.sort);
          clicks.current = null;
          targetHeader(column, true);
        }} />
    );
  };

  const phoneBarTitle = view === 'fiche' ? `Fiche · ${module.objetCentral}`
    : form?.editedId ? `Modifier · ${module.objetCentral}` : `Nouveau · ${module.objetCentral}`;

  return (
    <section ref={screen} class={phone ? 'ecran-module telephone' : 'ecran-module'}>
      {phone && view !== 'liste' && (
        <PhoneViewBar title={phoneBarTitle} closeLabel={view === 'fiche' ? 'Fermer' : 'Annuler'} onLeave={leaveView} />
      )}
      <ModuleHeader nom={module.nom} countLine={countLine(shown.length, onlySamples, canWrite)} view={view} phone={phone}
        layout={tableLayout} alignMode={alignMode} toolsOpen={toolsOpen}
        onToggleTools={() => setToolsOpen((open) => !open)} onAlignment={toggleAlignment} onBackToList={leaveView}
        toolsBefore={
          <>
            {canWrite && (
              <button type="button" class="bouton petit" disabled={importing} onClick={tool(chooseCsv)}>
                Importer CSV
              </button>
            )}
            <button type="button" class="bouton petit" disabled={shown.length === 0}
              onClick={tool(() => void exportShown())}>CSV</button>
            <OrientationSelector type="liste" compact value={documents.listOrientation}
              onChoose={(orientation) => {
                setToolsOpen(false);
                documents.chooseListOrientation(orientation);
              }} />
          </>
        }
        toolsAfter={
          <>
            <button type="button" class="bouton petit" disabled={shown.length === 0}
              onClick={tool(() => documents.previewList(shownRecords()))}>Aperçu</button>
            <button type="button" class="bouton petit" onClick={tool(() => void documents.blankSheet())}>
              Fiche vierge
            </button>
          </>
        } />
      <input ref={csvChooser} type="file" accept=".csv,text/csv" hidden tabIndex={-1} aria-hidden="true"
        onChange={(event) => {
          const input = event.currentTarget;
          const file = input.files?.[0];
          input.value = '';  // the same file can be chosen again
          if (file) void importChosen(file);
        }} />
      {info && <InfoBar text={info} onClose={() => setInfo('')} />}
      {view === 'liste' && (
        <>
          {!loading && <IndicatorCards cards={cards} />}
          {!loading && (
            <ListBar search={search} filter={filter}
              statusOptions={definition.statut && definition.statut.options.length > 0 ? definition.statut.options : null}
              objetCentral={module.objetCentral} canWrite={canWrite} canDelete={canDelete} ticked={selection.size}
              onSearch={setSearch} onFilter={setFilter} onNew={openNew}
              onDeleteTicked={() => requestDelete([...selection], `${selection.size} élément(s) sélectionné(s)`)}
              onExportTicked={() => void documents.exportSelection(
                shownRecords().filter((record) => selection.has(record.id)))} />
          )}
          {alignMode && !loading && (
            <AlignmentToolbar targetLabel={targetLabel} scope={alignScope} active={activeAlignment}
              onScope={setAlignScope} onChoice={(choice: AlignmentChoice) => changeLayout(
                applyAlignmentChoice(tableLayout, target, alignScope, choice))}
              onReset={() => changeLayout(defaultTableLayout())} />
          )}
          {list()}
        </>
      )}
      {view === 'fiche' && detail && (
        <RecordDetail module={module} record={detail} currency={currency} phone={phone} statusKey={statusKey}
          canWrite={canWrite} canDelete={canDelete}
          onDelete={() => requestDelete([detail.id], `cette fiche (${module.objetCentral})`)}
          onEdit={() => openEdit(detail)} onWhatsApp={() => sendRecap(detail)}
          documentTools={
            <RecordDocumentTools phone={phone} orientation={documents.recordOrientation}
              onOrientation={documents.chooseRecordOrientation} onPreview={() => documents.previewRecord(detail)}
              onPrint={() => void documents.printRecord(detail)} onExport={() => void documents.exportRecord(detail)} />
          } />
      )}
      {view === 'formulaire' && form && (
        <RecordForm module={module} form={form} currency={currency} mode={mode} display={display} canWrite={canWrite}
          saving={saving} suggestions={suggestions} calendarOpen={calendarOpen} onCalendar={setCalendarOpen}
          onChange={changeField}
          onDateMessage={(key, message) => updateForm((state) => setDateMessage(state, key, message), false)}
          onQuickCreate={openQuickCreate} onSave={() => void save()} onCancel={() => leaveFormView(false)}
          onPractise={training ? null : props.onStartTraining ?? null} />
      )}
      {form?.unsavedDialog && view === 'formulaire' && (
        <UnsavedChangesDialog saving={saving}
          onContinue={() => updateForm((state) => ({ ...state, unsavedDialog: false }), false)}
          onAbandon={() => leaveFormView(true)} onSave={() => void save()} />
      )}
      {quick && (
        <QuickCreateDialog state={quick} fields={quick.fields} currency={currency} mode={mode} display={display}
          saving={saving}
          calendarOpen={calendarOpen} onCalendar={setCalendarOpen}
          onChange={(key, value) => setQuick((current) => current && changeQuickValue(current, key, value))}
          onDateMessage={(key, message) => setQuick((current) => current && setQuickDateMessage(current, key, message))}
          onSubmit={() => void submitQuickCreate()}
          onClose={() => {
            setQuick(null);
            setCalendarOpen(null);
          }} />
      )}
      {deleteRequest && (
        <DeleteDialog label={deleteRequest.label} busy={saving} onCancel={() => setDeleteRequest(null)}
          onConfirm={() => void confirmDelete()} />
      )}
      {sheetRecord && (
        <ActionSheet name={nameOf(sheetRecord)} canWrite={canWrite} canDelete={canDelete}
          onClose={() => setSheetFor(null)} onOpen={() => openDetail(sheetRecord)} onEdit={() => openEdit(sheetRecord)}
          onPreview={() => {
            setSheetFor(null);
            documents.previewRecord(sheetRecord);
          }}
          onPrint={() => {
            setSheetFor(null);
            void documents.printRecord(sheetRecord);
          }}
          onDelete={() => requestDelete([sheetRecord.id], nameOf(sheetRecord))} />
      )}
      {documents.preview}
    </section>
  );
}

