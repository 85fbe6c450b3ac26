// The core in WebAssembly under node: recompute + save checks of one record, and a list
// statement over 5,000 records (the records cross into the core once per document), per
// call, through the page's command surface.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';

const build = process.env.BATIVA_BUILD ?? 'build';
const { default: createBativaCore } = await import(join(build, 'wasm', 'core', 'wasm', 'bativa_core.mjs'));
const core = await createBativaCore({ wasmBinary: readFileSync(join(build, 'wasm', 'core', 'wasm', 'bativa_core.wasm')) });

function measure(name, iterations, run) {
  for (let i = 0; i < Math.min(iterations, 50); i++) run();
  const start = performance.now();
  for (let i = 0; i < iterations; i++) run();
  const perCall = (performance.now() - start) / iterations;
  const text = perCall < 1 ? `${(perCall * 1000).toFixed(1)} µs` : `${perCall.toFixed(2)} ms`;
  console.log(`${name.padEnd(50)} ${text} par appel (${iterations} appels)`);
}

const quote = {
  numero_piece: 'CAI-2026-0417', date_piece: '25/11/2026', code_chantier: 'BTV-2026-001',
  client_nom: 'M. Aimé Mabiala', designation: 'Élévation murs porteurs en parpaings de 15',
  etape_travaux: 'Élévation parpaings', quantite: 135, prix_unitaire: 10000, montant_verse: 1000000,
  mode_reglement: 'MTN Mobile Money', statut: 'Acompte', observations: "Main-d'œuvre élévation + linteaux.",
};
const kinds = ['Entrée', 'Sortie', 'Location matériel', 'Entretien outil'];
const statuses = ['Validé', 'En service', 'En panne', 'À restituer', 'Annulée'];
const cash = Array.from({ length: 5000 }, (_, i) => ({
  reference_mvt: `CAI-2026-${1000 + i}`, type_mouvement: kinds[i % 4],
  montant_mvt: 1000 + ((i * 37) % 90000), statut: statuses[i % 5],
}));

measure('recalcul + contrôles d’une fiche (wasm)', 20000, () =>
  core.call('controles_enregistrement', JSON.stringify({ module: 'module2', valeurs: quote, peutEcrire: true })));
const statement = { module: 'module5', fiches: cash, titre: 'État', orientation: 'landscape', sommes: {} };
measure('état de 5 000 fiches en paysage (wasm)', 20, () => core.call('document_etat', JSON.stringify(statement)));
const statementJson = JSON.stringify(statement);
measure('  dont passage JSON (stringify seul)', 20, () => JSON.stringify(statement));
measure('état de 5 000 fiches, texte prêt (wasm)', 20, () => core.call('document_etat', statementJson));
