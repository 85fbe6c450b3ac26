// Images chosen for the documents (logo, signature, stamp), made ready to be stored:
// PNG and JPEG up to 1,600 px on a side are kept as they are; larger images are
// reduced so that their longer side is 1,600 px, and WebP images (which the PDF
// writer cannot read) are converted. A reduced or converted image becomes PNG when it
// has transparent pixels, else JPEG (an 8 MB phone photo becomes a few hundred KB).
// Drawing goes through a canvas of the page. A stored WebP image (a restored backup may
// bring one) is converted the same way each time a PDF is drawn.

export const MAX_SIDE = 1600;
export const JPEG_QUALITY = 0.88;
export const ACCEPTED_IMAGES = 'image/png,image/jpeg,image/webp';

export type ImageType = 'image/png' | 'image/jpeg' | 'image/webp';

export class UnreadableImage extends Error {}

// The image type written by the file's first bytes, whatever its name says; null for
// anything that is not a PNG, JPEG or WebP file.
export function sniffImageType(head: Uint8Array): ImageType | null {
  const starts = (bytes: number[], at = 0) => bytes.every((byte, i) => head[at + i] === byte);
  if (starts([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'image/png';
  if (starts([0xff, 0xd8, 0xff])) return 'image/jpeg';
  if (starts([0x52, 0x49, 0x46, 0x46]) && starts([0x57, 0x45, 0x42, 0x50], 8)) return 'image/webp';
  return null;
}

// The size drawn: unchanged up to `max` on both sides, else the longer side brought
// to `max` and the other in proportion (at least 1 px).
export function reducedSize(width: number, height: number, max = MAX_SIDE): { width: number; height: number } {
  const longer = Math.max(width, height);
  if (longer <= max) return { width, height };
  const scale = max / longer;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

// Whether the image is stored as it came: a PNG or JPEG within the size limit.
export function keptAsIs(type: ImageType, width: number, height: number): boolean {
  return type !== 'image/webp' && Math.max(width, height) <= MAX_SIDE;
}

function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(new UnreadableImage(String(reader.error)));
    reader.readAsDataURL(blob);
  });
}

async function decode(blob: Blob): Promise<ImageBitmap> {
  try {
    return await createImageBitmap(blob);
  } catch (error) {
    throw new UnreadableImage(String(error));
  }
}

function hasTransparency(pixels: Uint8ClampedArray): boolean {
  for (let i = 3; i < pixels.length; i += 4) {
    if (pixels[i] !== 255) return true;
  }
  return false;
}

// Draws the image at its reduced size and encodes it as PNG or JPEG.
function redraw(bitmap: ImageBitmap, type: ImageType): string {
  const { width, height } = reducedSize(bitmap.width, bitmap.height);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new UnreadableImage('canvas 2d');
  context.imageSmoothingQuality = 'high';
  context.drawImage(bitmap, 0, 0, width, height);
  // A JPEG file has no transparency to look for.
  const transparent = type !== 'image/jpeg' && hasTransparency(context.getImageData(0, 0, width, height).data);
  return canvas.toDataURL(transparent ? 'image/png' : 'image/jpeg', JPEG_QUALITY);
}

// The chosen file as a data URL ready to be stored; rejects with UnreadableImage for
// a file that is not a PNG, JPEG or WebP image the page can decode.
export async function imageForDocuments(file: Blob): Promise<string> {
  let bytes: Uint8Array<ArrayBuffer>;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    throw new UnreadableImage(String(error));
  }
  const type = sniffImageType(bytes.subarray(0, 12));
  if (type === null) throw new UnreadableImage('type');
  const typed = new Blob([bytes], { type });
  const bitmap = await decode(typed);
  try {
    if (keptAsIs(type, bitmap.width, bitmap.height)) return await readAsDataUrl(typed);
    return redraw(bitmap, type);
  } finally {
    bitmap.close();
  }
}

// The bytes of a base64 data URL; null for any other address.
function dataUrlBytes(dataUrl: string): Uint8Array<ArrayBuffer> | null {
  const match = /^data:[^,]*;base64,/i.exec(dataUrl);
  if (!match) return null;
  try {
    return Uint8Array.from(atob(dataUrl.slice(match[0].length).replace(/\s/g, '')), (c) => c.charCodeAt(0));
  } catch {
    return null;
  }
}

// A stored image as the PDF writer can read it: a WebP image redrawn as PNG or JPEG
// (reduced like an import), anything else unchanged. An image the page cannot decode
// stays as it is.
export async function imageForPdf(dataUrl: string): Promise<string> {
  const bytes = dataUrlBytes(dataUrl);
  if (!bytes || sniffImageType(bytes.subarray(0, 12)) !== 'image/webp') return dataUrl;
  try {
    return await imageForDocuments(new Blob([bytes]));
  } catch (error) {
    if (error instanceof UnreadableImage) return dataUrl;
    throw error;
  }
}
