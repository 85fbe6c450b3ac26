// The module screen's documents: the list and record orientations of this visit, the
// preview of a list statement or a record sheet, print, PDF export of a record or of the
// ticked records, and the blank entry sheet, each reporting in the info bar.
import { useMemo, useRef, useState } from 'preact/hooks';
import { recordFileName } from '../../core/documents';
import type { TableLayout } from '../../core/fields';
import {
  exportFileName, exportPdf, listStatement, orientationOf, printWithMessage, recordSheet, saveBlankSheet, sharePdf,
} from '../../documents/document_actions';
import type { DocumentContext, DocumentDefinition } from '../../documents/document_actions';
import { DocumentPreview } from '../../documents/DocumentPreview';
import { chooseOrientation, readOrientations } from '../../documents/orientation';
import type { Orientation } from '../../documents/orientation';
import { preferenceStore } from '../../platform/key_value_store';
import type { ModuleDefinition } from '../../types/catalogue';
import type { StoredRecord } from '../../types/store';
import type { Structure } from '../organisation/organisation_identity';
import { sendRecordRecap } from './csv_actions';

interface Options {
  module: ModuleDefinition;
  identity: Structure;
  layout: TableLayout;
  info: string;
  setInfo: (message: string) => void;
}

interface PreviewRequest {
  kind: 'fiche' | 'liste';
  title: string;
  records: StoredRecord[];
}

export function useModuleDocuments({ module, identity, layout, info, setInfo }: Options) {
  const [orientations, setOrientations] = useState(() => readOrientations(preferenceStore));
  // Set once the list orientation is changed during this visit (the blank sheet follows it).
  const listChanged = useRef(false);
  const [preview, setPreview] = useState<PreviewRequest | null>(null);
  const busy = useRef(false);

  const context = (): DocumentContext => ({ structure: identity, now: new Date() });
  // Every document reads the stored orientations again: the settings screen may have
  // changed them since this screen opened.
  const stored = () => {
    const read = readOrientations(preferenceStore);
    setOrientations(read);
    return read;
  };
  const choose = (kind: 'fiche' | 'liste', orientation: Orientation) => {
    if (kind === 'liste') listChanged.current = true;
    setOrientations(chooseOrientation(preferenceStore, kind, orientation));
  };
  const definitionOf = (request: PreviewRequest): DocumentDefinition => {
    if (request.kind === 'fiche') {
      return recordSheet(module, request.records[0] ?? {}, orientations.fiche, context());
    }
    return listStatement(module, request.records, request.title, orientations.liste, layout, context());
  };
  // Runs one document action at a time and shows its message.
  const report = async (action: () => Promise<string>) => {
    if (busy.current) return;
    busy.current = true;
    try {
      setInfo(await action());
    } finally {
      busy.current = false;
    }
  };
  // A record's sheet is named after the record; a list after the module, the orientation and the time.
  const exportDefinition = (definition: DocumentDefinition, openAfter: boolean, record?: StoredRecord) =>
    report(() => exportPdf(definition, record ? recordFileName(module.id, record)
      : exportFileName(module.id, orientationOf(definition), new Date()), openAfter));

  // The preview's definition, built again only when what it shows changes.
  const previewDefinition = useMemo(() => preview && definitionOf(preview),
    [preview, orientations.fiche, orientations.liste, layout, identity, module]);
  const previewedRecord = preview?.kind === 'fiche' ? preview.records[0] : undefined;
  const previewElement = preview && previewDefinition ? (
    <DocumentPreview definition={previewDefinition} recordSheet={preview.kind === 'fiche'} status={info}
      onOrientation={(orientation) => choose(preview.kind, orientation)} onClose={() => setPreview(null)}
      actions={{
        print: () => report(() => printWithMessage(previewDefinition)),
        save: () => exportDefinition(previewDefinition, false, previewedRecord),
        // A list is shared as its PDF, one record as its recap on WhatsApp.
        share: preview.kind === 'liste' ? () => report(() => sharePdf(previewDefinition, module.id))
          : () => report(async () => sendRecordRecap(module, preview.records[0] ?? {}, identity)),
        external: () => exportDefinition(previewDefinition, true, previewedRecord),
      }} />
  ) : null;

  return {
    listOrientation: orientations.liste,
    recordOrientation: orientations.fiche,
    chooseListOrientation: (orientation: Orientation) => choose('liste', orientation),
    chooseRecordOrientation: (orientation: Orientation) => choose('fiche', orientation),
    previewOpen: preview !== null,
    closePreview: () => setPreview(null),
    previewList: (records: StoredRecord[]) => {
      stored();
      setPreview({ kind: 'liste', title: `État — ${module.nom}`, records });
    },
    previewRecord: (record: StoredRecord) => {
      stored();
      setPreview({ kind: 'fiche', title: module.objetCentral, records: [record] });
    },
    printRecord: (record: StoredRecord) =>
      report(() => printWithMessage(recordSheet(module, record, stored().fiche, context()))),
    exportRecord: (record: StoredRecord) =>
      exportDefinition(recordSheet(module, record, stored().fiche, context()), false, record),
    exportSelection: (records: StoredRecord[]) =>
      exportDefinition(listStatement(module, records, `${module.nom} — Sélection`, stored().liste, layout,
        context()), false),
    blankSheet: () => {
      const read = stored();
      return report(() => saveBlankSheet(module, listChanged.current ? read.liste : read.vierge, context()));
    },
    preview: previewElement,
  };
}
