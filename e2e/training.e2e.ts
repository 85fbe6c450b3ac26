// Training mode in Chromium against bativa-web: switched on from a new-record form, a
// record made in it shown only in training mode, never journalled nor counted; the
// quiz of a module (refused while incomplete, answered by keyboard, a later failure
// keeping the pass), its certificate previewed and saved as a PDF read back with
// pdftotext; all five modules passed giving the diploma; a 390 px phone browser without
// the host downloading its certificate.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import type { Page } from 'playwright-core';
import {
  button, capture, CASH, CREW, DESKTOP, eventually, hostForThisFile, isPhone, journal, MATERIALS, openModule, PHONE,
  QUOTES, rows, setUp, SITES, text, texts, typeSiteFields, waitForText,
} from './page_helpers';

const hosted = hostForThisFile('formation');
const documentsFolder = () => join(hosted.profile(), 'Documents', 'KOLVAR Bativa');
const BANNER = 'Mode formation — Données fictives isolées';
// The correct option of each question, the same for every module.
const ALL_CORRECT = [0, 1, 1, 0, 1];
const FOUR_CORRECT = [0, 1, 1, 0, 0];
const TWO_CORRECT = [0, 0, 0, 0, 2];

interface TrainingRow { apprenant_id: string; module_id: string; note: number; etat: string; reference: string }

async function openTraining(page: Page): Promise<void> {
  if (isPhone(page)) {
    await button(page, 'Plus').click();
    await page.locator('.tiroir-plus').getByRole('button', { name: 'Formation' }).click();
  } else {
    await page.locator('.barre-laterale').getByRole('button', { name: 'Formation', exact: true }).click();
  }
  await waitForText(page, '.ecran-formation .titre-ecran', 'Formation officielle — KOLVAR Bativa');
}

const card = (page: Page, nom: string) =>
  page.locator('.carte-module-formation', { has: page.getByRole('heading', { name: nom, exact: true }) });

// Answers the open quiz by clicking its options.
async function answerByClicks(page: Page, answers: readonly number[]): Promise<void> {
  const groups = page.locator('.question-evaluation');
  for (const [q, option] of answers.entries()) await groups.nth(q).locator('input[type=radio]').nth(option).check();
}

async function takeQuiz(page: Page, nom: string, answers: readonly number[]): Promise<void> {
  await card(page, nom).getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
  const dialog = page.getByRole('dialog', { name: `Évaluation vérifiée — ${nom} (notée sur 20)` });
  await dialog.waitFor();
  await answerByClicks(page, answers);
  await dialog.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
  await dialog.waitFor({ state: 'detached' });
}

// The path in the "Fichier enregistré dans : {path}" message of the screen.
async function savedPath(page: Page): Promise<string> {
  const start = 'Fichier enregistré dans : ';
  await page.waitForFunction((s) => Array.from(document.querySelectorAll('.bandeau-message span'))
    .some((span) => span.textContent?.startsWith(s)), start);
  return (await text(page, '.bandeau-message span')).slice(start.length);
}

function pdfText(path: string): string {
  const check = spawnSync('qpdf', ['--check', path], { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stdout + check.stderr);
  const info = spawnSync('pdfinfo', [path], { encoding: 'utf8' }).stdout;
  assert.match(info, /Pages:\s+1\n/);
  assert.match(info, /Page size:\s+595\.28 x 841\.89/);
  return spawnSync('pdftotext', [path, '-'], { encoding: 'utf8' }).stdout;
}

async function learnerName(page: Page): Promise<string> {
  const [owner] = await rows<{ nom_complet: string }>(page, 'comptes');
  assert.ok(owner);
  return owner.nom_complet;
}

test('a record made in training mode stays there: not journalled, not counted', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  const countBadges = () => texts(page, '.bouton-module .badge-compte');
  await eventually(countBadges, ['3', '3', '3', '3', '3']);
  const journalBefore = await journal(page);

  await openModule(page, SITES);
  await button(page, 'Ajouter Chantier maçonnerie').click();
  await button(page, "S'entraîner sur ce formulaire").click();
  await waitForText(page, '.banniere-formation span', BANNER);
  // Still on the register, its new-record form open again, now in training mode.
  await waitForText(page, '.titre-formulaire', 'Enregistrer — Chantier maçonnerie');
  assert.equal(await button(page, "S'entraîner sur ce formulaire").count(), 0);
  await typeSiteFields(page, {
    'Nom du client *': 'Apprenti Ngoma', 'Téléphone client *': '+242 06 111 22 33', 'Quartier / Site *': 'Bacongo',
    'Surface m² *': '80', 'Montant marché (FCFA) *': '1000', 'Avances reçues (FCFA) *': '0',
  });
  await eventually(async () => Object.keys(JSON.parse(
    await page.evaluate(() => localStorage.getItem('kolvar-draft-module1-form') ?? '{}')) as object).length > 0, true);
  await button(page, 'Enregistrer').click();
  await waitForText(page, '.barre-info p', 'Enregistrement créé avec succès.');
  // Only the training record: the three samples are real records.
  await eventually(async () => (await page.locator('.tableau-liste tbody tr').allTextContents())
    .map((line) => line.includes('Apprenti Ngoma')), [true]);
  await capture(page, 'formation-liste-entrainement');

  const stored = await rows<{ client_nom: string; est_formation: boolean }>(page, 'chantiers_maconnerie');
  assert.deepEqual(stored.filter((row) => row.est_formation).map((row) => row.client_nom), ['Apprenti Ngoma']);
  assert.deepEqual(await journal(page), journalBefore, 'no journal entry for a training save');
  assert.equal(await page.evaluate(() => localStorage.getItem('kolvar-draft-module1-form')), null);

  // Back to real work: the list reloads without the training record.
  await button(page, 'Revenir au mode opérationnel').click();
  await page.locator('.banniere-formation').waitFor({ state: 'detached' });
  await eventually(async () => (await page.locator('.tableau-liste tbody tr').allTextContents())
    .map((line) => line.includes('Apprenti Ngoma')), [false, false, false]);
  await page.locator('.barre-laterale').getByRole('button', { name: 'Accueil', exact: true }).click();
  await eventually(countBadges, ['3', '3', '3', '3', '3']);

  // The training screen, opened from the help screen, counts it on its register's card.
  await page.locator('.barre-laterale').getByRole('button', { name: 'Aide', exact: true }).click();
  await button(page, 'Ouvrir la Formation').click();
  await waitForText(page, '.ecran-formation .titre-ecran', 'Formation officielle — KOLVAR Bativa');
  await eventually(() => text(page, '.carte-module-formation:first-of-type .texte-discret'),
    "Exercice guidé sur « Chantier maçonnerie » · Fiches d'entraînement créées : 1 · Note : À évaluer");
  assert.deepEqual(errors, []);
});

test('quiz, certificate and diploma on the desktop', async () => {
  const { page, errors } = await hosted.freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  const learner = await learnerName(page);
  await openTraining(page);
  assert.equal(await text(page, '.tete-formation .texte-discret'),
    `Apprenant : ${learner} · Progression : 0 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).`);
  assert.deepEqual(await texts(page, '.carte-module-formation .badge-statut'),
    ['À commencer', 'À commencer', 'À commencer', 'À commencer', 'À commencer']);
  assert.equal(await button(page, 'Certificat officiel').count(), 0);

  // An incomplete quiz is refused and stays open; nothing is stored.
  const sites = card(page, SITES);
  await sites.getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
  const quiz = page.getByRole('dialog', { name: `Évaluation vérifiée — ${SITES} (notée sur 20)` });
  await quiz.waitFor();
  assert.deepEqual((await texts(page, '.question-evaluation legend')).map((legend) => legend.slice(0, 16)),
    ['Question 1/5 — Q', 'Question 2/5 — L', 'Question 3/5 — Q', 'Question 4/5 — O', 'Question 5/5 — C']);
  await answerByClicks(page, [0, 1]);
  await quiz.getByRole('button', { name: 'Corriger et noter (/20)' }).click();
  await waitForText(page, '.dialogue-formation .message-erreur',
    'Répondez à l\'ensemble des 5 questions avant de valider votre évaluation.');
  assert.deepEqual(await rows(page, 'formation'), []);
  // Escape is "Annuler": the answers go with the form.
  await page.keyboard.press('Escape');
  await quiz.waitFor({ state: 'detached' });
  await sites.getByRole('button', { name: "Passer l'évaluation (/20)" }).click();
  await quiz.waitFor();
  assert.equal(await quiz.locator('input[type=radio]:checked').count(), 0);

  // Answered with the keyboard only: Tab to each question, arrows to the option.
  await page.waitForFunction(() => document.activeElement?.closest('[role=dialog]') !== null);
  for (let presses = 0; presses < 4; presses += 1) {
    if (await page.evaluate(() => (document.activeElement as HTMLInputElement | null)?.name) === 'module1-question-1') break;
    await page.keyboard.press('Tab');
  }
  for (const option of FOUR_CORRECT) {
    await page.keyboard.press('Space');
    for (let i = 0; i < option; i += 1) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Tab');
  }
  await eventually(() => quiz.locator('input[type=radio]:checked').count(), 5);
  await capture(page, 'formation-evaluation-clavier');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement?.textContent?.trim()), 'Corriger et noter (/20)');
  await page.keyboard.press('Enter');
  await quiz.waitFor({ state: 'detached' });
  await waitForText(page, '.bandeau-message span', `Évaluation réussie pour « ${SITES} » : 16/20 (4/5 bonnes réponses). `
    + 'Certificat officiel débloqué !');
  await waitForText(page, '.carte-module-formation:first-of-type .badge-statut', 'Réussi');

  // A later failure reports its own score and keeps the stored pass.
  await takeQuiz(page, SITES, TWO_CORRECT);
  await waitForText(page, '.bandeau-message span',
    'Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.');
  const [result] = await rows<TrainingRow>(page, 'formation');
  assert.ok(result);
  assert.deepEqual([result.apprenant_id, result.module_id, result.note, result.etat], [learner, 'module1', 16, 'reussi']);
  assert.match(result.reference, /^CERT-BTV-MODULE1-\d{4}$/);
  await waitForText(page, '.tete-formation .texte-discret',
    `Apprenant : ${learner} · Progression : 1 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).`);

  // The certificate: preview, Escape, then the PDF.
  await sites.getByRole('button', { name: 'Certificat officiel' }).click();
  const preview = page.getByRole('dialog', { name: 'Certificat de réussite KOLVAR' });
  await preview.waitFor();
  assert.deepEqual(await texts(page, '.mentions-titre p'),
    [`Réf. : ${result.reference}`, `Réussite : ${await todayOnPage(page)}`, `Délivré le : ${await todayOnPage(page)}`]);
  assert.equal(await text(page, '.phrase-titre'), `KOLVAR certifie que ${learner} a réussi le module « ${SITES} » `
    + 'de KOLVAR Bativa avec la note vérifiée de 16/20.');
  await capture(page, 'formation-certificat-apercu');
  await page.keyboard.press('Escape');
  await preview.waitFor({ state: 'detached' });
  await sites.getByRole('button', { name: 'Certificat officiel' }).click();
  await preview.getByRole('button', { name: 'Télécharger en PDF officiel' }).click();
  const certificate = await savedPath(page);
  assert.equal(certificate, join(documentsFolder(), `Certificat-KOLVAR-${result.reference}.pdf`));
  const certificateText = pdfText(certificate);
  for (const expected of [learner, SITES, '16/20', result.reference, 'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE']) {
    assert.ok(certificateText.includes(expected), `${expected}\n${certificateText}`);
  }
  await preview.getByRole('button', { name: 'Fermer' }).click();
  await preview.waitFor({ state: 'detached' });

  // The other four modules passed: the diploma card and its PDF.
  assert.equal(await page.locator('.carte-diplome').count(), 0);
  for (const nom of [QUOTES, MATERIALS, CREW, CASH]) {
    await takeQuiz(page, nom, ALL_CORRECT);
    await waitForText(page, '.bandeau-message span',
      `Évaluation réussie pour « ${nom} » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !`);
  }
  await waitForText(page, '.carte-diplome h3', 'Diplôme officiel KOLVAR de fin de formation acquis');
  assert.equal(await text(page, '.carte-diplome p'), 'Tous les 5 modules ont atteint le seuil de 14/20.');
  await button(page, 'Ouvrir le diplôme officiel KOLVAR').click();
  const diploma = page.getByRole('dialog', { name: 'Diplôme officiel KOLVAR' });
  await diploma.waitFor();
  await capture(page, 'formation-diplome-apercu');
  await diploma.getByRole('button', { name: 'Télécharger en PDF officiel' }).click();
  const diplomaPath = await savedPath(page);
  assert.match(basename(diplomaPath), /^Diplome-KOLVAR-DIPL-BTV-\d{4}\.pdf$/);
  const diplomaText = pdfText(diplomaPath);
  for (const expected of [learner, 'DIPLÔME OFFICIEL KOLVAR DE FIN DE FORMATION', 'Intégralité des 5 modules métier',
    basename(diplomaPath).slice('Diplome-KOLVAR-'.length, -'.pdf'.length)]) {
    assert.ok(diplomaText.includes(expected), `${expected}\n${diplomaText}`);
  }
  assert.deepEqual(errors, []);
});

test('a 390 px phone browser without the host: a quiz, the certificate downloaded, training from a card', async () => {
  const { page, errors } = await hosted.freshPage(PHONE);
  // The page's own address without the bridge's token: no host commands, as in a phone's browser.
  await setUp(page, `${hosted.host().origin}/`);
  assert.equal(await page.evaluate(() => '__KOLVAR_HOTE__' in window), false);
  const learner = await learnerName(page);
  await openTraining(page);
  await capture(page, 'formation-telephone', true);
  await takeQuiz(page, MATERIALS, FOUR_CORRECT);
  await waitForText(page, '.bandeau-message span',
    `Évaluation réussie pour « ${MATERIALS} » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !`);
  await card(page, MATERIALS).getByRole('button', { name: 'Certificat officiel' }).click();
  const preview = page.getByRole('dialog', { name: 'Certificat de réussite KOLVAR' });
  await preview.waitFor();
  // The preview fits the phone's width.
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
  await capture(page, 'formation-telephone-certificat');
  const download = page.waitForEvent('download');
  await preview.getByRole('button', { name: 'Télécharger en PDF officiel' }).click();
  const file = await download;
  assert.match(file.suggestedFilename(), /^Certificat-KOLVAR-CERT-BTV-MODULE3-\d{4}\.pdf$/);
  await waitForText(page, '.bandeau-message span', `Fichier « ${file.suggestedFilename()} » téléchargé.`);
  const folder = mkdtempSync(join(tmpdir(), 'bativa-certificat-'));
  try {
    const path = join(folder, file.suggestedFilename());
    await file.saveAs(path);
    const certificate = pdfText(path);
    for (const expected of [learner, MATERIALS, '16/20']) assert.ok(certificate.includes(expected), expected);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  await page.keyboard.press('Escape');
  await preview.waitFor({ state: 'detached' });

  // "S'entraîner en mode formation" opens the register in training mode.
  await card(page, CASH).getByRole('button', { name: "S'entraîner en mode formation" }).click();
  await waitForText(page, '.banniere-formation span', BANNER);
  await waitForText(page, '.tete-module .titre-ecran', CASH);
  await capture(page, 'formation-telephone-registre');
  assert.deepEqual(errors, []);
});

async function todayOnPage(page: Page): Promise<string> {
  return page.evaluate(() => new Date().toLocaleDateString('fr-FR'));
}
