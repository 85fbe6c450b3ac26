// The record form's state: a new form over the entry draft, an edit form, typing and
// the dirty flag, errors that outlive typing, leaving with or without the dialog, and
// when the draft is written, kept and deleted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { moduleById, newRecordDefaults } from '../../core/catalogue';
import { loadCore } from '../../core/core';
import { KeyValueStore } from '../../platform/key_value_store';
import { memoryStorage } from '../../platform/memory_storage';
import type { StoredRecord } from '../../types/store';
import {
  changeValue, draftKey, EntryDrafts, fieldMessage, leaveForm, openEditForm, openNewForm, saveRefused, setDateMessage,
} from './form_state';
import { quickCreateFields } from './QuickCreateDialog';

await loadCore({ wasmBinary: readFileSync(join(BATIVA_BUILD, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

const sites = moduleById('module1');
const NOW = new Date(2026, 10, 20, 9, 30);

function memoryStore() {
  const storage = memoryStorage();
  return { storage, store: new KeyValueStore(() => storage) };
}

test('a new form takes the draft\'s non-empty values and the defaults for the rest', () => {
  const defaults = newRecordDefaults('module1', NOW);
  const draft = {
    code_chantier: 'CHA-2026-0417', client_nom: 'Mme Koné', quartier: '  ', surface_m2: 120, autre: { x: 1 },
  };
  const form = openNewForm(sites, draft, defaults);
  assert.equal(form.values['code_chantier'], 'CHA-2026-0417');
  assert.equal(form.values['client_nom'], 'Mme Koné');
  assert.equal(form.values['surface_m2'], 120);
  assert.equal(form.values['quartier'], '');
  assert.equal(form.values['date_debut'], '20/11/2026');
  assert.equal(form.values['statut'], 'En cours');
  assert.equal('autre' in form.values, false);
  assert.deepEqual([form.editedId, form.dirty, form.unsavedDialog], [null, false, false]);
  for (const unreadable of [null, 'texte', [1, 2], 42]) {
    assert.deepEqual(openNewForm(sites, unreadable, defaults).values, openNewForm(sites, {}, defaults).values);
  }
});

test('an edit form holds each field (empty when missing), the id and the base version', () => {
  const record = {
    id: 'r1', op_uuid: 'o', cree_le: '', modifie_le: '', version_enregistrement: 3, est_formation: false,
    est_exemple: true, code_chantier: 'CHA-1', surface_m2: 80, notes_libres: 'x',
  } as StoredRecord;
  const form = openEditForm(sites, record);
  assert.equal(form.values['id'], 'r1');
  assert.equal(form.values['surface_m2'], 80);
  assert.equal(form.values['client_nom'], '');
  assert.equal('notes_libres' in form.values, false);
  assert.equal('est_exemple' in form.values, false);
  assert.deepEqual([form.editedId, form.baseVersion], ['r1', 3]);
  assert.equal(openEditForm(sites, { ...record, version_enregistrement: undefined as never }).baseVersion, 1);
});

test('typing makes the form dirty; save errors stay until the next attempt, a date clears its own', () => {
  let form = openNewForm(sites, null, newRecordDefaults('module1', NOW));
  form = saveRefused(form, [
    { cle: 'client_nom', message: 'Le champ « Nom du client » est obligatoire.' },
    { cle: 'date_debut', message: 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).' },
  ]);
  form = changeValue(form, 'client_nom', 'M. Diallo');
  assert.equal(form.dirty, true);
  assert.equal(fieldMessage(form, 'client_nom'), 'Le champ « Nom du client » est obligatoire.');
  form = setDateMessage(form, 'date_debut', 'Le jour doit être compris entre 01 et 31.');
  assert.equal(fieldMessage(form, 'date_debut'), 'Le jour doit être compris entre 01 et 31.');
  form = setDateMessage(form, 'date_debut', null);
  assert.equal(fieldMessage(form, 'date_debut'), '');
  assert.equal(fieldMessage(form, 'client_nom'), 'Le champ « Nom du client » est obligatoire.');
  form = saveRefused(form, []);
  assert.equal(fieldMessage(form, 'client_nom'), '');
});

test('leaving a dirty form asks first unless forced; a clean form just closes', () => {
  const clean = openNewForm(sites, null, newRecordDefaults('module1', NOW));
  assert.equal(leaveForm(clean, false), null);
  const dirty = changeValue(clean, 'client_nom', 'x');
  assert.equal(leaveForm(dirty, false)?.unsavedDialog, true);
  assert.equal(leaveForm(dirty, true), null);
  assert.equal(saveRefused({ ...dirty, unsavedDialog: true }, []).unsavedDialog, false);
});

test('the draft is written while creating, never while editing, kept on abandon, removed after creation', () => {
  const { storage, store } = memoryStore();
  const drafts = new EntryDrafts(store);
  const defaults = newRecordDefaults('module1', NOW);
  let form = changeValue(openNewForm(sites, drafts.read('module1', false), defaults), 'client_nom', 'Mme Koné');
  drafts.afterChange('module1', false, form);
  assert.equal(JSON.parse(storage.getItem('kolvar-draft-module1-op') ?? '{}').client_nom, 'Mme Koné');
  // Abandoned, then opened again: the typed value and the generated code come back.
  const again = openNewForm(sites, drafts.read('module1', false), newRecordDefaults('module1', new Date(2026, 10, 21)));
  assert.equal(again.values['client_nom'], 'Mme Koné');
  assert.equal(again.values['code_chantier'], form.values['code_chantier']);
  assert.equal(drafts.read('module1', true), null);

  const edit = changeValue(openEditForm(sites, { id: 'r1' } as StoredRecord), 'client_nom', 'Autre');
  drafts.afterChange('module1', false, edit);
  assert.equal(JSON.parse(storage.getItem('kolvar-draft-module1-op') ?? '{}').client_nom, 'Mme Koné');

  form = changeValue(form, 'quartier', 'Moungali');
  drafts.afterChange('module1', true, form);
  assert.equal(storage.getItem(draftKey('module1', true)) !== null, true);
  drafts.afterCreation('module1', false);
  assert.equal(storage.getItem('kolvar-draft-module1-op'), null);
  assert.notEqual(storage.getItem('kolvar-draft-module1-form'), null);

  const broken = new EntryDrafts(new KeyValueStore(() => {
    throw new Error('stockage interdit');
  }));
  assert.equal(broken.read('module1', false), null);
  broken.afterChange('module1', false, form);
  broken.afterCreation('module1', false);
});

test('the quick-create dialog shows six fields, then the required ones that start empty', () => {
  const fields = quickCreateFields(sites, newRecordDefaults('module1', NOW));
  assert.deepEqual(fields.first, ['code_chantier', 'client_nom', 'telephone', 'type_ouvrage', 'quartier', 'date_debut']);
  assert.deepEqual(fields.more, ['surface_m2', 'montant_attendu', 'montant_verse']);
});
