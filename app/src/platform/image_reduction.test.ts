import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keptAsIs, reducedSize, sniffImageType } from './image_reduction';

const bytes = (...parts: (number[] | string)[]) =>
  new Uint8Array(parts.flatMap((part) => (typeof part === 'string' ? [...part].map((c) => c.charCodeAt(0)) : part)));

test('the image type comes from the first bytes, not from the name', () => {
  const cases: [string, Uint8Array, string | null][] = [
    ['PNG', bytes([0x89], 'PNG', [0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]), 'image/png'],
    ['JPEG', bytes([0xff, 0xd8, 0xff, 0xe0, 0, 16], 'JFIF'), 'image/jpeg'],
    ['WebP', bytes('RIFF', [0x24, 0, 0, 0], 'WEBP'), 'image/webp'],
    ['a WAVE file is RIFF but no image', bytes('RIFF', [0x24, 0, 0, 0], 'WAVE'), null],
    ['a PNG cut short', bytes([0x89], 'PNG'), null],
    ['text named .png', bytes('Bonjour, ceci est du texte'), null],
    ['an SVG image', bytes('<svg xmlns="http://www.w3.org/2000/svg"/>'), null],
    ['an empty file', new Uint8Array(), null],
  ];
  for (const [name, head, type] of cases) assert.equal(sniffImageType(head), type, name);
});

test('images over 1,600 px on a side are reduced in proportion; WebP is always redrawn', () => {
  const sizes: [number, number, number, number][] = [
    [1600, 900, 1600, 900],
    [4000, 3000, 1600, 1200],
    [3000, 4000, 1200, 1600],
    [1601, 1601, 1600, 1600],
    [10000, 3, 1600, 1],
    [120, 60, 120, 60],
  ];
  for (const [width, height, reducedWidth, reducedHeight] of sizes) {
    assert.deepEqual(reducedSize(width, height), { width: reducedWidth, height: reducedHeight }, `${width}×${height}`);
  }
  assert.equal(keptAsIs('image/png', 1600, 1600), true);
  assert.equal(keptAsIs('image/jpeg', 1601, 20), false);
  assert.equal(keptAsIs('image/webp', 40, 40), false);
});
