import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chromeFor, classifyLayout, focusKindOf, keyboardOpen, sizeClasses } from './responsive';
import type { ChromeInput } from './responsive';

test('window sizes give the phone layout, the width class and the frame around the screen', () => {
  const rows = [
    { size: [1280, 800, false], phone: false, side: 'large', bottom: false, back: false, menu: false, collapse: true },
    { size: [1024, 700, false], phone: false, side: 'large', bottom: false, back: false, menu: false, collapse: true },
    { size: [1023, 700, false], phone: false, side: 'etroite', bottom: false, back: true, menu: true, collapse: false },
    { size: [700, 900, false], phone: false, side: 'etroite', bottom: false, back: true, menu: true, collapse: false },
    { size: [640, 900, true], phone: false, side: 'etroite', bottom: false, back: true, menu: true, collapse: false },
    { size: [639, 900, false], phone: true, side: 'aucune', bottom: true, back: false, menu: true, collapse: false },
    { size: [600, 900, false], phone: true, side: 'aucune', bottom: true, back: false, menu: true, collapse: false },
    { size: [390, 844, true], phone: true, side: 'aucune', bottom: true, back: false, menu: true, collapse: false },
    // Short touch case: a landscape phone.
    { size: [850, 400, true], phone: true, side: 'aucune', bottom: true, back: false, menu: true, collapse: false },
    { size: [920, 500, true], phone: true, side: 'aucune', bottom: true, back: false, menu: true, collapse: false },
    { size: [921, 500, true], phone: false, side: 'etroite', bottom: false, back: true, menu: true, collapse: false },
    { size: [850, 400, false], phone: false, side: 'etroite', bottom: false, back: true, menu: true, collapse: false },
  ] as const;
  for (const row of rows) {
    const [width, height, coarsePointer] = row.size;
    const layout = classifyLayout({ width, height, coarsePointer });
    const chrome = chromeFor({ layout, screen: 'aide', moduleView: 'liste', keyboardOpen: false, settingsOffered: true });
    const home = chromeFor({ layout, screen: 'accueil', moduleView: 'liste', keyboardOpen: false, settingsOffered: true });
    const label = `${width}×${height}${coarsePointer ? ' tactile' : ''}`;
    assert.equal(layout.phone, row.phone, label);
    assert.equal(chrome.sideBar, row.side, label);
    assert.equal(home.bottomBar, row.bottom, label);
    assert.equal(chrome.headerBackButton, row.back, label);
    assert.equal(home.headerBackButton, false, label);
    assert.equal(chrome.menuButton, row.menu, label);
    assert.equal(chrome.collapseButton, row.collapse, label);
    assert.equal(chrome.brandBadge, row.collapse, label);
    // Theme and settings buttons live in the drawers in the phone layout.
    assert.equal(chrome.themeButton, !row.phone, label);
    assert.equal(chrome.settingsButton, !row.phone, label);
    assert.equal(chrome.menuWord, !row.phone, label);
    assert.equal(chrome.contextBar, row.phone, label);
    assert.equal(home.contextBar, false, label);
  }
});

test('the bottom bar hides for screens without it, a module record and an open keyboard', () => {
  const layout = classifyLayout({ width: 390, height: 844, coarsePointer: true });
  const base: ChromeInput = { layout, screen: 'module', moduleView: 'liste', keyboardOpen: false, settingsOffered: false };
  assert.equal(chromeFor(base).bottomBar, true);
  assert.equal(chromeFor({ ...base, moduleView: 'fiche' }).bottomBar, false);
  assert.equal(chromeFor({ ...base, keyboardOpen: true }).bottomBar, false);
  assert.equal(chromeFor({ ...base, screen: 'journal' }).bottomBar, false);
  assert.equal(chromeFor({ ...base, settingsOffered: true }).settingsButton, false);
});

test('small widths add their size classes', () => {
  const classes = (width: number) => sizeClasses(classifyLayout({ width, height: 800, coarsePointer: false }));
  assert.deepEqual(classes(1280), ['largeur-bureau']);
  assert.deepEqual(classes(381), ['largeur-telephone', 'disposition-telephone']);
  assert.deepEqual(classes(380), ['largeur-telephone', 'disposition-telephone', 'largeur-380']);
  assert.deepEqual(classes(359), ['largeur-telephone', 'disposition-telephone', 'largeur-380', 'largeur-359']);
  assert.ok(sizeClasses(classifyLayout({ width: 850, height: 400, coarsePointer: true })).includes('tactile-court'));
});

test('the on-screen keyboard counts as open for a shrunk viewport or a focused input, below 640 px', () => {
  const rows: { width: number; visible: number; focus: Parameters<typeof focusKindOf>[0]; open: boolean }[] = [
    { width: 390, visible: 844, focus: null, open: false },
    { width: 390, visible: 659, focus: null, open: false },  // 78 % of 844 is 658.32
    { width: 390, visible: 658, focus: null, open: true },
    { width: 390, visible: 844, focus: { tagName: 'input', type: 'text' }, open: true },
    { width: 390, visible: 844, focus: { tagName: 'INPUT', type: 'password' }, open: true },
    { width: 390, visible: 844, focus: { tagName: 'INPUT' }, open: true },
    { width: 390, visible: 844, focus: { tagName: 'TEXTAREA' }, open: true },
    { width: 390, visible: 844, focus: { tagName: 'SELECT' }, open: true },
    { width: 390, visible: 844, focus: { tagName: 'INPUT', type: 'checkbox' }, open: false },
    { width: 390, visible: 844, focus: { tagName: 'INPUT', type: 'range' }, open: false },
    { width: 390, visible: 844, focus: { tagName: 'INPUT', type: 'file' }, open: false },
    { width: 390, visible: 844, focus: { tagName: 'BUTTON' }, open: false },
    { width: 640, visible: 300, focus: { tagName: 'INPUT', type: 'text' }, open: false },
  ];
  for (const row of rows) {
    const open = keyboardOpen(row.width, 844, row.visible, focusKindOf(row.focus));
    assert.equal(open, row.open, JSON.stringify(row));
  }
});
