// The settings screen as the owner uses it, in Chromium against bativa-web: the
// business identity followed by every screen after a save, the logo, signature and
// stamp (imported, reduced, converted, found in a record's PDF, put back to hand
// signatures), the documents' orientations, the form display per layout and per
// account, the samples, the account's own PIN; and the roles that never see the screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import type { Page } from 'playwright-core';
import {
  account, button, capture, DESKTOP, eventually, hostForThisFile, journal, openModule, openRecord,
  openSettings, PHONE, putRows, rows, setUp, SITES, storedJson, storedText, text, texts, waitForText,
} from './page_helpers';

const hosted = hostForThisFile('parametres');
const freshPage = hosted.freshPage;

const SAVED = 'Identité et préférences documentaires enregistrées.';
const IMPORTED = 'Visuel importé et activé pour vos documents A4.';

interface StoredIdentity { [field: string]: unknown }

async function storedIdentity(page: Page): Promise<StoredIdentity> {
  const parameters = await rows<{ cle: string; valeur: StoredIdentity }>(page, 'parametres');
  return parameters.find((row) => row.cle === 'structure')?.valeur ?? {};
}

const sessionUid = (page: Page) => page.evaluate(() => sessionStorage.getItem('kolvar-session-uid'));

// The strip's message, then closed.
async function expectMessage(page: Page, message: string): Promise<void> {
  await waitForText(page, '.bandeau-message span', message);
  await page.locator('.bandeau-message').getByRole('button', { name: 'Fermer' }).click();
  await page.locator('.bandeau-message').waitFor({ state: 'detached' });
}

// An image drawn by the browser's canvas: a flat colour, or a disc on a transparent
// background, in the given type and size.
async function drawnImage(page: Page, type: string, width: number, height: number, transparent = false): Promise<Buffer> {
  const dataUrl = await page.evaluate(([t, w, h, clear]) => {
    const canvas = document.createElement('canvas');
    canvas.width = w as number;
    canvas.height = h as number;
    const context = canvas.getContext('2d') as CanvasRenderingContext2D;
    context.fillStyle = '#1d3f91';
    if (clear) {
      context.beginPath();
      context.arc((w as number) / 2, (h as number) / 2, Math.min(w as number, h as number) / 3, 0, 2 * Math.PI);
      context.fill();
    } else {
      context.fillRect(0, 0, w as number, h as number);
      context.fillStyle = '#e8a808';
      context.fillRect(0, 0, (w as number) / 2, (h as number) / 2);
    }
    return canvas.toDataURL(t as string, 0.9);
  }, [type, width, height, transparent] as const);
  assert.ok(dataUrl.startsWith(`data:${type};base64,`), `the browser draws ${type}`);
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

// The media type and size of an image stored as a data URL, decoded by the page.
async function imageFacts(page: Page, dataUrl: unknown): Promise<{ type: string; width: number; height: number }> {
  return page.evaluate(async (url) => {
    const bitmap = await createImageBitmap(await (await fetch(url)).blob());
    return { type: url.slice(5, url.indexOf(';')), width: bitmap.width, height: bitmap.height };
  }, String(dataUrl));
}

async function choose(page: Page, label: string, name: string, mimeType: string, buffer: Buffer): Promise<void> {
  await page.getByLabel(label, { exact: true }).setInputFiles({ name, mimeType, buffer });
}

test('the identity typed and saved is followed by the dashboard, the registers and a reload', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  await openSettings(page);
  assert.deepEqual(await page.locator('.titre-section-parametres').allTextContents(), [
    'Identité de votre entreprise et documents A4',
    'Logo, signature et cachet client sur vos documents A4 (UNI-17)',
    'Orientation par défaut des impressions et exports PDF',
    'Affichage des formulaires, sauvegardes chiffrées et exemples',
    'Changer mon code PIN',
  ]);
  assert.equal(await page.getByLabel('Entreprise *').inputValue(), 'Mon Entreprise');
  assert.equal(await text(page, 'select option:checked'), 'République du Congo (+242 — FCFA)');

  // Typing over the name, then the country: the currency and the mentions follow it.
  await page.getByLabel('Mentions en-tête A4').fill('Agrément n° 42');
  await page.getByLabel('Entreprise *').fill('BTP Mabiala & Fils');
  await page.getByLabel('Pays & devise').selectOption('CD');
  assert.equal(await page.getByLabel('Mentions en-tête A4').inputValue(),
    'République démocratique du Congo\nDevise : CDF (CDF)');
  await page.getByLabel('Ville signature').fill('Kinshasa');
  await page.getByLabel('Signataire').fill('Jean Mabiala');
  await capture(page, 'parametres-bureau-identite', true);
  await button(page, "Enregistrer l'identité").click();
  await expectMessage(page, SAVED);
  await eventually(async () => {
    const stored = await storedIdentity(page);
    return [stored['nomOrganisme'], stored['paysCode'], stored['devise'], stored['villeSignature'], stored['signataireNom']];
  }, ['BTP Mabiala & Fils', 'CD', 'CDF', 'Kinshasa', 'Jean Mabiala']);
  assert.equal((await journal(page)).at(-1), 'MAJ_PARAMETRES structure BTP Mabiala & Fils');

  // After a reload the dashboard and the money of the registers use the saved identity.
  await page.reload();
  await waitForText(page, '.titre-ecran', 'Tableau de bord — BTP Mabiala & Fils');
  assert.equal(await text(page, '.ligne-contexte'), 'République démocratique du Congo · CDF · Session : Chef (Propriétaire)');
  await page.locator('.barre-laterale').getByRole('button', { name: 'Chantiers et clients' }).click();
  await page.locator('.carte-indicateur').first().waitFor();
  assert.match(await text(page, '.carte-indicateur .valeur-carte'), / CDF$/);
  await openSettings(page);
  assert.equal(await page.getByLabel('Entreprise *').inputValue(), 'BTP Mabiala & Fils');
  assert.equal(await page.getByLabel('Signataire').inputValue(), 'Jean Mabiala');

  // Typing without saving already changes the identity every screen uses.
  await page.getByLabel('Entreprise *').fill('Mabiala Bâtiment');
  await page.locator('.barre-laterale').getByRole('button', { name: 'Accueil' }).click();
  await waitForText(page, '.titre-ecran', 'Tableau de bord — Mabiala Bâtiment');
  assert.equal((await storedIdentity(page))['nomOrganisme'], 'BTP Mabiala & Fils');
  assert.deepEqual(errors, []);
});

test('logo, signature and stamp: imported, reduced, converted, and back to hand signatures', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  await openSettings(page);
  assert.equal(await page.getByRole('img').count(), 0, 'no preview without an image');

  // A small PNG logo is stored as it came, and ticks its own box only.
  const logo = await drawnImage(page, 'image/png', 120, 60);
  await choose(page, 'Importer mon logo', 'logo.png', 'image/png', logo);
  await expectMessage(page, IMPORTED);
  await page.getByRole('img', { name: 'Aperçu logo' }).waitFor();
  assert.equal(await page.getByLabel('Afficher mon logo sur les PDF').isChecked(), true);
  assert.equal(await page.getByLabel('Apposer mon cachet').isChecked(), false);
  const afterLogo = await storedIdentity(page);
  assert.equal(afterLogo['logoDataUrl'], `data:image/png;base64,${logo.toString('base64')}`);
  assert.deepEqual([afterLogo['afficherLogo'], afterLogo['apposerSignature'], afterLogo['apposerCachet']], [true, false, false]);

  // A WebP stamp with transparency becomes a PNG; a large opaque signature a JPEG of
  // at most 1,600 px.
  await choose(page, 'Importer mon cachet', 'cachet.webp', 'image/webp', await drawnImage(page, 'image/webp', 300, 300, true));
  await expectMessage(page, IMPORTED);
  await page.getByRole('img', { name: 'Aperçu cachet' }).waitFor();
  assert.equal(await page.getByLabel('Apposer mon cachet').isChecked(), true);
  await choose(page, 'Importer ma signature', 'signature.png', 'image/png', await drawnImage(page, 'image/png', 2400, 1800));
  await expectMessage(page, IMPORTED);
  const imported = await storedIdentity(page);
  assert.deepEqual(await imageFacts(page, imported['cachetDataUrl']), { type: 'image/png', width: 300, height: 300 });
  assert.deepEqual(await imageFacts(page, imported['signatureDataUrl']), { type: 'image/jpeg', width: 1600, height: 1200 });
  assert.deepEqual([imported['afficherLogo'], imported['apposerSignature'], imported['apposerCachet']], [true, true, true]);
  await capture(page, 'parametres-bureau-visuels', true);

  // A file that is not an image changes nothing; the same logo can be chosen again.
  await choose(page, 'Importer mon logo', 'logo.png', 'image/png', Buffer.from('Ceci est un texte, pas une image.'));
  await expectMessage(page, 'Impossible de charger ce fichier image.');
  assert.deepEqual(await storedIdentity(page), imported);
  await choose(page, 'Importer mon logo', 'logo.png', 'image/png', logo);
  await expectMessage(page, IMPORTED);

  // Back to hand signatures: both flags off, both images kept; a tick brings one back.
  const entries = (await journal(page)).length;
  await button(page, 'Retour au manuscrit').click();
  await expectMessage(page, 'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.');
  const handwritten = await storedIdentity(page);
  assert.deepEqual([handwritten['afficherLogo'], handwritten['apposerSignature'], handwritten['apposerCachet']], [true, false, false]);
  assert.equal(handwritten['signatureDataUrl'], imported['signatureDataUrl']);
  assert.equal(handwritten['cachetDataUrl'], imported['cachetDataUrl']);
  await page.getByLabel('Apposer ma signature').check();
  await expectMessage(page, SAVED);
  await eventually(async () => (await storedIdentity(page))['apposerSignature'], true);
  assert.deepEqual((await journal(page)).slice(entries), [
    'MAJ_PARAMETRES structure Mon Entreprise', 'MAJ_PARAMETRES structure Mon Entreprise',
  ]);
  assert.deepEqual(errors, []);
});

// Exports the first site's record sheet from its detail view; the saved PDF's path.
async function exportedRecordPdf(page: Page): Promise<string> {
  await openModule(page, SITES);
  await openRecord(page, 0);
  await button(page, 'Exporter PDF').click();
  const start = 'Fichier enregistré dans : ';
  await page.waitForFunction((s) => document.querySelector('.barre-info p')?.textContent?.startsWith(s), start);
  return (await text(page, '.barre-info p')).slice(start.length, -' (Portrait (A4 vertical))'.length);
}

// The images of a PDF as pdfimages lists them ("width×height"), soft masks left out.
function pdfImageSizes(path: string): string[] {
  const listed = spawnSync('pdfimages', ['-list', path], { encoding: 'utf8' });
  assert.equal(listed.status, 0, listed.stderr);
  return listed.stdout.trim().split('\n').slice(2).map((line) => line.trim().split(/\s+/))
    .filter((columns) => columns[2] === 'image').map((columns) => `${columns[3]}×${columns[4]}`).sort();
}

test('a record PDF carries the imported PNG logo and WebP stamp, and a stored WebP image too', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  await openSettings(page);
  await choose(page, 'Importer mon logo', 'logo.png', 'image/png', await drawnImage(page, 'image/png', 120, 60));
  await expectMessage(page, IMPORTED);
  await choose(page, 'Importer mon cachet', 'cachet.webp', 'image/webp', await drawnImage(page, 'image/webp', 300, 300, true));
  await expectMessage(page, IMPORTED);
  assert.deepEqual(pdfImageSizes(await exportedRecordPdf(page)), ['120×60', '300×300']);

  // A WebP stamp stored as it came (a restored backup may bring one) is converted for
  // the PDF writer each time; the stored image is left as it is.
  const stamp = `data:image/webp;base64,${(await drawnImage(page, 'image/webp', 200, 100, true)).toString('base64')}`;
  const stored = await storedIdentity(page);
  await putRows(page, 'parametres', [{ cle: 'structure', valeur: { ...stored, cachetDataUrl: stamp } }]);
  await page.reload();
  await page.locator('.tableau-de-bord').waitFor();
  assert.deepEqual(pdfImageSizes(await exportedRecordPdf(page)), ['120×60', '200×100']);
  assert.equal((await storedIdentity(page))['cachetDataUrl'], stamp);
  assert.deepEqual(errors, []);
});

test('the orientation of each document type is stored at once and reset; documents follow it', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url, { samples: true });
  await openSettings(page);
  const row = (label: string) => page.getByRole('group', { name: label, exact: true });
  const pressed = async (label: string) => row(label).locator('button[aria-pressed="true"]').textContent();
  const [records, statements, blanks] =
    ['Fiches individuelles', 'États récapitulatifs & tableaux', 'Fiches vierges terrain (PDF)'] as const;
  const recommended = [[records, 'Portrait'], [statements, 'Paysage'], [blanks, 'Paysage']] as const;
  for (const [label, orientation] of recommended) {
    assert.equal(await pressed(label), orientation, label);
    assert.equal(await text(page, `[aria-label="${label}"] .recommandation-orientation`), `(Recommandé : ${orientation})`);
  }

  await row(records).getByRole('button', { name: 'Paysage' }).click();
  await expectMessage(page, 'Orientation des fiches individuelles enregistrée : Paysage.');
  await row(blanks).getByRole('button', { name: 'Portrait' }).click();
  await expectMessage(page, 'Orientation des fiches vierges enregistrée : Portrait.');
  // Choosing the orientation already in use stores it again, with its message.
  await row(statements).getByRole('button', { name: 'Paysage' }).click();
  await expectMessage(page, 'Orientation des états récapitulatifs enregistrée : Paysage.');
  assert.deepEqual(await storedJson(page, 'kolvar-doc-orientation-v1'),
    { fiche: 'landscape', liste: 'landscape', vierge: 'portrait', contrat: 'portrait', derniere: 'landscape' });
  await capture(page, 'parametres-bureau-orientation', true);

  // A record's preview opens in the stored landscape orientation.
  await openModule(page, SITES);
  await openRecord(page, 0);
  await page.locator('.actions-fiche').getByRole('button', { name: 'Aperçu' }).click();
  await page.getByRole('dialog', { name: /^Visualiseur PDF A4 : / }).waitFor();
  await eventually(() => texts(page, '.table-feuille thead th'), ['Rubrique', 'Information', 'Rubrique', 'Information']);
  await page.keyboard.press('Escape');
  await page.getByRole('dialog').waitFor({ state: 'detached' });

  // The screen reads the preference again when it opens; the reset removes it.
  await openSettings(page);
  assert.equal(await pressed(blanks), 'Portrait');
  await button(page, 'Rétablir les recommandations (Portrait / Paysage)').click();
  await expectMessage(page,
    'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).');
  assert.equal(await storedText(page, 'kolvar-doc-orientation-v1'), null);
  for (const [label, orientation] of recommended) assert.equal(await pressed(label), orientation, label);

  // Back in the register, the record's preview follows the reset without a reload.
  await openModule(page, SITES);
  await openRecord(page, 0);
  await page.locator('.actions-fiche').getByRole('button', { name: 'Aperçu' }).click();
  await eventually(() => texts(page, '.table-feuille thead th'), ['Rubrique', 'Information enregistrée']);
  assert.deepEqual(errors, []);
});

for (const [name, viewport] of [['bureau', DESKTOP], ['telephone', PHONE]] as const) {
  test(`the form display is stored for the layout and the account and sizes the forms (${name})`, async () => {
    const phone = viewport === PHONE;
    const { page, errors } = await freshPage(viewport);
    await setUp(page, hosted.host().url);
    await openSettings(page);
    const unit = phone ? 'dp' : 'px';
    const key = phone ? 'kolvar-form-affichage-android' : 'kolvar-form-affichage';
    const uid = await sessionUid(page);
    const defaults = phone ? [40, 2] : [44, 8];
    assert.equal(await text(page, '.curseur .libelle'), `Hauteur (${defaults[0]} ${unit})`);
    assert.equal(await page.getByLabel('Exemple de libellé').inputValue(), phone
      ? 'Saisie 40 dp / 2 dp — compacte et confortable' : 'Saisie confortable 16 px — hauteur et espacement appliqués');
    if (phone) {
      assert.deepEqual(await page.getByRole('navigation', { name: 'Rubriques des paramètres' }).getByRole('button')
        .allTextContents(), ['Identité', 'Visuels A4', 'Orientation', 'Affichage']);
      await page.getByRole('navigation', { name: 'Rubriques des paramètres' }).getByRole('button', { name: 'Affichage' }).click();
      await page.waitForFunction(() => {
        const top = document.getElementById('parametres-affichage')?.getBoundingClientRect().top ?? -1;
        return top > 0 && top < 160;
      });
    }

    // The sliders, moved by the keyboard to 44 and 8: stored as the user's own choice.
    const height = page.locator('.curseur input').nth(0);
    const gap = page.locator('.curseur input').nth(1);
    await height.focus();
    for (let i = defaults[0] ?? 0; i < 44; i += 1) await page.keyboard.press('ArrowRight');
    await height.press('End');
    await height.press('ArrowLeft');
    await gap.focus();
    for (let i = defaults[1] ?? 0; i < 8; i += 1) await page.keyboard.press('ArrowRight');
    await waitForText(page, '.curseur .libelle', `Écart libellé (8 ${unit})`);
    await waitForText(page, '.curseur .libelle', `Hauteur (55 ${unit})`);
    const chosen = { hauteurChampPx: 55, espacementLibellePx: 8, personnaliseParUtilisateur: true, versionSchema: 2 };
    await eventually(() => storedJson(page, `${key}-${uid}`), chosen);
    assert.deepEqual(await storedJson(page, key), chosen);
    await capture(page, `parametres-${name}-affichage`, true);

    // A register's form takes the height at once.
    if (phone) {
      await page.getByRole('button', { name: 'Accueil', exact: true }).click();
      await page.locator('.barre-basse').getByRole('button', { name: 'Chantiers' }).click();
    } else {
      await page.locator('.barre-laterale').getByRole('button', { name: 'Chantiers et clients' }).click();
    }
    await button(page, 'Ajouter Chantier maçonnerie').click();
    const fieldHeight = () => page.locator('.formulaire-fiche input[type="text"]').first()
      .evaluate((input) => input.getBoundingClientRect().height);
    await eventually(fieldHeight, 55);

    // A phone user's own 44 / 8 survives a reload; the reset gives the layout's defaults.
    await page.reload();
    await openSettings(page);
    if (phone) {
      const slider = page.locator('.curseur input').nth(0);
      await slider.focus();
      for (let i = 0; i < 11; i += 1) await page.keyboard.press('ArrowLeft');
      await waitForText(page, '.curseur .libelle', 'Hauteur (44 dp)');
      await page.reload();
      await openSettings(page);
      await waitForText(page, '.curseur .libelle', 'Hauteur (44 dp)');
      assert.equal(await text(page, '.curseur:nth-child(2) .libelle'), 'Écart libellé (8 dp)');
    }
    await button(page, phone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut').click();
    await waitForText(page, '.curseur .libelle', `Hauteur (${defaults[0]} ${unit})`);
    await eventually(() => storedJson(page, `${key}-${uid}`), {
      hauteurChampPx: defaults[0], espacementLibellePx: defaults[1], personnaliseParUtilisateur: false, versionSchema: 2,
    });
    assert.deepEqual(errors, []);
  });
}

test('samples generated, generated again and cleared keep a real record', async () => {
  const { page, errors } = await freshPage(PHONE);
  await setUp(page, hosted.host().url);
  await openSettings(page);
  await button(page, 'Générer des exemples').click();
  await expectMessage(page, '15 exemples créés.');
  await button(page, 'Générer des exemples').click();
  await expectMessage(page, '0 exemples créés.');
  const [sample] = await rows<Record<string, unknown>>(page, 'chantiers_maconnerie');
  const real = { ...sample, id: 'reel-1', op_uuid: 'op-reel-1', code_chantier: 'CHA-2026-0417', est_exemple: false };
  await putRows(page, 'chantiers_maconnerie', [real]);
  await button(page, 'Effacer les exemples').click();
  await expectMessage(page, '15 exemples supprimés (vos fiches réelles sont préservées).');
  assert.deepEqual((await rows<{ id: string }>(page, 'chantiers_maconnerie')).map((r) => r.id), ['reel-1']);
  assert.deepEqual((await journal(page)).slice(1), [
    'GENERATION_EXEMPLES tous_modules nb=15', 'GENERATION_EXEMPLES tous_modules nb=0',
    'EFFACEMENT_EXEMPLES tous_modules nb=15',
  ]);
  await page.getByRole('button', { name: 'Accueil', exact: true }).click();
  await page.locator('.tableau-de-bord').waitFor();
  await eventually(() => page.locator('.bouton-module .badge-compte').allTextContents(), ['1', '0', '0', '0', '0']);
  assert.deepEqual(errors, []);
});

test('the own PIN changes after its checks, and only the new one unlocks', async () => {
  const { page, errors } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  await openSettings(page);
  const pins = async (current: string, next: string, confirmation: string) => {
    await page.getByLabel('Code PIN actuel *').fill(current);
    await page.getByLabel('Nouveau code PIN (6 chiffres) *').fill(next);
    await page.getByLabel('Confirmer le nouveau code PIN *').fill(confirmation);
    await button(page, 'Changer mon code PIN').click();
  };
  await pins('123456', '654321', '654312');
  await waitForText(page, '.message-erreur', 'La confirmation du nouveau PIN ne correspond pas.');
  await pins('111111', '654321', '654321');
  await waitForText(page, '.message-erreur', 'Code PIN incorrect. Veuillez réessayer.');
  const [before] = await rows<{ sel_hex: string; pin_hash_hex: string }>(page, 'comptes');
  await pins('123456', '654321', '654321');
  await expectMessage(page, 'Votre code PIN a été modifié.');
  assert.equal(await page.getByLabel('Code PIN actuel *').inputValue(), '');
  const [after] = await rows<{ sel_hex: string; pin_hash_hex: string }>(page, 'comptes');
  assert.notEqual(after?.sel_hex, before?.sel_hex);
  assert.notEqual(after?.pin_hash_hex, before?.pin_hash_hex);
  assert.equal((await journal(page)).at(-1), 'MAJ_PIN Chef code PIN remplacé');

  await button(page, 'Verrouiller la session').click();
  const unlock = async (pin: string) => {
    await page.getByLabel('Code PIN (6 chiffres) *').fill(pin);
    await button(page, "Déverrouiller l'application").click();
  };
  await unlock('123456');
  await waitForText(page, '.message-erreur', 'Code PIN incorrect. Veuillez réessayer.');
  await unlock('654321');
  await page.locator('.tableau-de-bord').waitFor();
  assert.deepEqual(errors, []);
});

test('a reader, an operator and a manager are never offered the settings', async () => {
  const { page } = await freshPage(DESKTOP);
  await setUp(page, hosted.host().url);
  assert.equal(await button(page, 'Paramètres').count(), 1, "the owner's header offers them");
  await putRows(page, 'comptes', [
    account('dddd0001', 'lea', 'lecteur', '333333'),
    account('dddd0002', 'paul', 'operateur', '444444'),
    account('dddd0003', 'awa', 'gestionnaire', '555555'),
  ]);
  await button(page, 'Verrouiller la session').click();
  for (const [identifiant, pin] of [['lea', '333333'], ['paul', '444444'], ['awa', '555555']]) {
    for (const viewport of [DESKTOP, PHONE]) {
      await page.setViewportSize(viewport);
      await page.getByLabel('Compte *').selectOption(identifiant);
      await page.getByLabel('Code PIN (6 chiffres) *').fill(pin);
      await button(page, "Déverrouiller l'application").click();
      await page.locator('.tableau-de-bord').waitFor();
      if (viewport === PHONE) {
        await button(page, 'Plus').click();
        const drawer = page.locator('.tiroir-plus');
        await drawer.waitFor();
        assert.equal(await drawer.getByRole('button', { name: 'Paramètres' }).count(), 0, identifiant);
        await drawer.getByRole('button', { name: 'Verrouiller', exact: true }).click();
      } else {
        assert.equal(await button(page, 'Paramètres').count(), 0, identifiant);
        await button(page, 'Verrouiller la session').click();
      }
      await page.getByLabel('Compte *').waitFor();
    }
  }
});
