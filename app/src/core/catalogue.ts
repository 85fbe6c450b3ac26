// The catalogue and its operations, from the core.
import { call } from './core';
import type { ModuleDefinition, ProductConfiguration, RecordValues } from '../types/catalogue';

let product: ProductConfiguration | null = null;
let modules: ModuleDefinition[] | null = null;

export function productConfiguration(): ProductConfiguration {
  product ??= call<ProductConfiguration>('configuration_produit');
  return product;
}

export function productName(): string {
  return productConfiguration().nom;
}

// The five module definitions in catalogue order (read once; the catalogue never changes).
export function catalogue(): ModuleDefinition[] {
  modules ??= call<ModuleDefinition[]>('catalogue');
  return modules;
}

// Lookup by id; an unknown id gives the first module.
export function moduleById(id: string): ModuleDefinition {
  const all = catalogue();
  return all.find((module) => module.id === id) ?? (all[0] as ModuleDefinition);
}

export function moduleByTable(table: string): ModuleDefinition | undefined {
  return catalogue().find((module) => module.table === table);
}

export function supportTelephone(): string {
  return call<string>('telephone_assistance');
}

// The values with every computed field recalculated.
export function recompute(moduleId: string, values: RecordValues): RecordValues {
  return call<RecordValues>('recalculer', { module: moduleId, valeurs: values });
}

// The local date and UTC milliseconds of `now`, as the core expects its clock.
export function clockOf(now: Date): { annee: number; mois: number; jour: number; ms: number } {
  return { annee: now.getFullYear(), mois: now.getMonth() + 1, jour: now.getDate(), ms: now.getTime() };
}

// A new record's starting values (automatic codes, today's dates, first options).
export function newRecordDefaults(moduleId: string, now: Date): RecordValues {
  return call<RecordValues>('valeurs_nouvelle_fiche', { module: moduleId, horloge: clockOf(now) });
}

export function requiredFieldSummary(moduleId: string): string {
  return call<string>('resume_champs_obligatoires', { module: moduleId });
}
