// The record detail view: title, version and status, every field with its short label
// and value, the buttons the role allows, "WhatsApp" (the record's recap) and the
// document tools.
import type { ComponentChildren } from 'preact';
import { recordReference } from '../../core/documents';
import { fieldPresentations, moneyFormat } from '../../core/fields';
import type { ModuleDefinition } from '../../types/catalogue';
import type { StoredRecord } from '../../types/store';
import { valueText } from './list_pipeline';
import { StatusBadge } from './StatusBadge';
import { PencilIcon } from './WideList';

interface Props {
  module: ModuleDefinition;
  record: StoredRecord;
  currency: string;
  phone: boolean;
  statusKey: string | null;
  canWrite: boolean;
  canDelete: boolean;
  onDelete: () => void;
  onEdit: () => void;
  documentTools: ComponentChildren;
  onWhatsApp: () => void;
}

// "Fiche {objetCentral} — {reference}".
export function detailTitle(module: ModuleDefinition, record: StoredRecord): string {
  return `Fiche ${module.objetCentral} — ${recordReference(module.id, record)}`;
}

export function RecordDetail(props: Props) {
  const { module, record, currency, phone, statusKey, canWrite, canDelete, onDelete, onEdit, onWhatsApp,
    documentTools } = props;
  const presentations = fieldPresentations(module.id, currency);
  const status = statusKey ? valueText(record[statusKey]) : '';
  return (
    <article class="carte fiche-detail">
      <div class="tete-fiche">
        <div class="titres">
          <h3 class="titre-fiche">{detailTitle(module, record)}</h3>
          <p class="texte-discret">{`Version ${valueText(record.version_enregistrement)}`}</p>
        </div>
        {status && <StatusBadge status={status} />}
      </div>
      <dl class={phone ? 'grille-fiche telephone' : 'grille-fiche'}>
        {module.champs.map((field) => {
          const presentation = presentations.find((candidate) => candidate.cle === field.cle);
          const value = record[field.cle];
          const missing = value === undefined || value === null;
          const text = missing ? '—' : presentation?.estMontant ? moneyFormat(value, currency) : valueText(value);
          const wide = phone && (field.type === 'textarea' || text.length > 26);
          return (
            <div key={field.cle} class={wide ? 'element-fiche pleine' : 'element-fiche'}>
              <dt>{presentation?.libelleCourt ?? field.libelle}</dt>
              <dd class={field.type === 'textarea' ? 'texte-long' : undefined}>{text}</dd>
            </div>
          );
        })}
      </dl>
      <div class="actions-fiche">
        {canDelete && <button type="button" class="bouton bouton-danger" onClick={onDelete}>Supprimer</button>}
        {canWrite && (
          <button type="button" class="bouton" onClick={onEdit}>
            <PencilIcon />
            <span>Modifier</span>
          </button>
        )}
        <button type="button" class="bouton" onClick={onWhatsApp}>WhatsApp</button>
        {documentTools}
      </div>
    </article>
  );
}
