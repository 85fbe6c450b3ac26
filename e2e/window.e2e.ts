// The real window (GTK + WebKitGTK) under Xvfb: the page loads from the embedded
// assets, runs the core, and the same bridge checks as in the browser pass through the
// window's script message channel; the screenshot is not blank. A mason's PDF export of
// a record sheet, driven inside the window, lands in the Documents folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { bativaWindow, root, temporaryFolder } from './harness';
import { bridgeHook, runWindow, windowHook } from './window-driver';

declare const BATIVA_BUILD: string;
const captures = join(BATIVA_BUILD, 'e2e-captures');

test('the window shows the page and the bridge round-trips through its message channel', () => {
  const work = temporaryFolder('fenetre');
  try {
    const [run] = runWindow(work.path, 1, bridgeHook(200));
    const report = run!.report;
    const saveFolder = join(work.path, 'run1', 'profil', 'Documents', 'KOLVAR Bativa');
    assert.equal(report.hote, true);
    assert.equal(report.adresse, 'bativa://app/index.html');
    assert.equal(report.rendu, true, 'the application is drawn once the core has answered');
    assert.equal(report.titre, 'KOLVAR Bativa');
    assert.equal(report.localStorage, true);
    assert.equal(report.indexedDB, true);
    assert.equal(report.webCrypto, true, 'the embedded scheme is a secure context');
    assert.deepEqual(report.erreurs, {
      argumentManquant: 'Argument « nomFichier » manquant pour la commande enregistrer_fichier_local',
      mauvaisType: 'Argument « url » invalide pour la commande ouvrir_url_externe : texte attendu',
      lienRefuse: "Ouverture refusée : seule l'ouverture volontaire de WhatsApp est autorisée",
      commandeInconnue: 'Commande hôte inconnue : commande_inexistante',
      base64: 'Caractère base64 invalide',
    });
    assert.equal(report.chemin, join(saveFolder, 'essai-pont.txt'));
    assert.equal(readFileSync(join(saveFolder, 'essai-pont.txt'), 'utf8'), 'Reçu n°5 : 1 500 000 FCFA\n');
    assert.equal(statSync(join(saveFolder, 'essai-pont.txt')).mode & 0o777, 0o600);
    // The web view keeps its storage in the application's folder of LOCALAPPDATA.
    assert.ok(statSync(join(work.path, 'run1', 'local', 'com.kolvar.bativa')).isDirectory());

    // One window, titled and sized as the product's, with the application identifier.
    const windows = readFileSync(join(work.path, 'fenetres.txt'), 'utf8');
    assert.match(windows, /"KOLVAR Bativa": \("com\.kolvar\.bativa" "[^"]*"\)\s+1200x800\+/);

    // Not blank: text on the page gives many shades. A copy stays in the build folder.
    const shot = join(work.path, 'fenetre.png');
    mkdirSync(captures, { recursive: true });
    copyFileSync(shot, join(captures, 'fenetre.png'));
    const colours = spawnSync('identify', ['-format', '%k', shot], { encoding: 'utf8' });
    assert.ok(Number(colours.stdout) > 20, `${colours.stdout} colours in the screenshot`);
    const spread = spawnSync('convert', [shot, '-crop', '1200x800+0+0', '-colorspace', 'Gray', '-format',
      '%[fx:standard_deviation]', 'info:'], { encoding: 'utf8' });
    assert.ok(Number(spread.stdout) > 0.005, `grey spread ${spread.stdout}`);
    console.log(`fenêtre : premier script ${report.premierScriptMs! - run!.startMs} ms après le lancement ; ` +
      `200 allers-retours du pont en ${report.allerRetourMs?.total.toFixed(1)} ms`);
  } finally {
    work.remove();
  }
});

test('in the window, a record sheet exported as PDF lands in the Documents folder', () => {
  const work = temporaryFolder('fenetre-pdf');
  try {
    const [run] = runWindow(work.path, 1, windowHook(readFileSync(join(root, 'e2e', 'window-pdf-export.js'), 'utf8')));
    const report = run!.report;
    assert.equal(report['erreur'], undefined, `stopped at: ${String(report['etape'])}`);
    const match = /^Fichier enregistré dans : (.*) \(Portrait \(A4 vertical\)\)$/.exec(String(report['message']));
    assert.ok(match, String(report['message']));
    assert.equal(report['worker'], 'JVBERi0x', 'the PDF worker draws in the window (Base64 of "%PDF-1")');
    const path = match[1] as string;
    assert.equal(dirname(path), join(work.path, 'run1', 'profil', 'Documents', 'KOLVAR Bativa'));
    assert.match(basename(path), /^BTV-2026-\d{3}\.pdf$/);
    const check = spawnSync('qpdf', ['--check', path], { encoding: 'utf8' });
    assert.equal(check.status, 0, check.stdout);
    const text = spawnSync('pdftotext', [path, '-'], { encoding: 'utf8' }).stdout;
    for (const expected of ['CHANTIER MAÇONNERIE', 'Information enregistrée', 'A4 Portrait · Page 1 sur 1']) {
      assert.ok(text.includes(expected), `${expected}\n${text}`);
    }
    mkdirSync(captures, { recursive: true });
    copyFileSync(join(work.path, 'fenetre.png'), join(captures, 'fenetre-export-pdf.png'));
  } finally {
    work.remove();
  }
});

test('on a 1366 × 768 screen the window opens within the screen, its bottom in view', () => {
  const work = temporaryFolder('fenetre-portable');
  try {
    runWindow(work.path, 1, bridgeHook(1), { screen: '1366x768' });
    // The product's width; the height the screen leaves once a title bar is counted.
    const windows = readFileSync(join(work.path, 'fenetres.txt'), 'utf8');
    assert.match(windows, /"KOLVAR Bativa": \("com\.kolvar\.bativa" "[^"]*"\)\s+1200x720\+/);
  } finally {
    work.remove();
  }
});

test('without a display the window reports its start-up failure and exits non-zero', () => {
  const env: Record<string, string | undefined> = { ...process.env, NO_AT_BRIDGE: '1' };
  delete env['DISPLAY'];
  delete env['WAYLAND_DISPLAY'];
  const started = spawnSync(bativaWindow, [], { encoding: 'utf8', env, timeout: 30000 });
  assert.notEqual(started.status, 0);
  assert.match(started.stderr, /Erreur au démarrage de l'application KOLVAR/);
});
