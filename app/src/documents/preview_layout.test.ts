// The preview's pages and zoom.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { applyFit, fitZoom, pageCount, pageRows, sheetSize, stepZoom, zoomText } from './preview_layout';

test('body rows are cut into pages of 16 (portrait) or 10 (landscape)', () => {
  const cases: [number, 'portrait' | 'landscape', number][] = [
    [0, 'portrait', 1], [16, 'portrait', 1], [17, 'portrait', 2], [10, 'landscape', 1], [11, 'landscape', 2],
    [500, 'landscape', 50], [500, 'portrait', 32],
  ];
  for (const [rows, orientation, pages] of cases) assert.equal(pageCount(rows, orientation), pages, `${rows} ${orientation}`);
  const rows = Array.from({ length: 17 }, (_, i) => i + 1);
  assert.deepEqual(pageRows(rows, 2, 'portrait'), [17]);
  assert.deepEqual(pageRows(rows, 2, 'landscape'), [11, 12, 13, 14, 15, 16, 17]);
});

test('fit to width and to page keep a margin, never exceed 1 and stay within 0.2–2', () => {
  const portrait = sheetSize('portrait');
  const cases: [string, 'largeur' | 'page', number, number, number][] = [
    ['wide window, width', 'largeur', 1400, 700, 1],
    ['wide window, page', 'page', 1400, 700, 0.6055],
    ['phone width', 'largeur', 390, 700, 0.4660],
    ['tiny stage counts as 240 px', 'largeur', 100, 100, 0.3023],
    ['tiny stage, page', 'page', 100, 100, 0.2137],
  ];
  for (const [name, mode, width, height, expected] of cases) {
    assert.equal(fitZoom(mode, { width, height }, portrait), expected, name);
  }
  assert.equal(fitZoom('page', { width: 300, height: 260 }, { width: 1123, height: 4000 }), 0.2);
  assert.equal(applyFit(0.5, 0.503), 0.5, 'a change of at most 0.004 is ignored');
  assert.equal(applyFit(0.5, 0.505), 0.505);
});

test('"−" and "+" step by 0.12 within 0.2 and 2; the zoom shows as a rounded percentage', () => {
  assert.equal(stepZoom(1, 1), 1.12);
  assert.equal(stepZoom(1, -1), 0.88);
  assert.equal(stepZoom(0.25, -1), 0.2);
  assert.equal(stepZoom(1.95, 1), 2);
  let zoom = 1;
  for (let i = 0; i < 5; i++) zoom = stepZoom(zoom, -1);
  assert.equal(zoom, 0.4);
  assert.equal(zoomText(0.4660), '47 %');
  assert.equal(zoomText(1.12), '112 %');
});
