// The geometry of the document preview: the A4 sheet at 96 px per inch, its pages of
// body rows, and the zoom (fit to width, fit to page, or steps of 0.12 within 0.2–2).
import type { Orientation } from '../core/documents';

export interface Size {
  width: number;
  height: number;
}

export function sheetSize(orientation: Orientation): Size {
  return orientation === 'landscape' ? { width: 1123, height: 794 } : { width: 794, height: 1123 };
}

// Body rows per preview page: 16 in portrait, 10 in landscape.
export function rowsPerPage(orientation: Orientation): number {
  return orientation === 'landscape' ? 10 : 16;
}

// The number of pages (at least 1) and the body rows of page `page` (from 1).
export function pageCount(rows: number, orientation: Orientation): number {
  return Math.max(1, Math.ceil(rows / rowsPerPage(orientation)));
}

export function pageRows<T>(rows: readonly T[], page: number, orientation: Orientation): T[] {
  const size = rowsPerPage(orientation);
  return rows.slice((page - 1) * size, page * size);
}

export const MIN_ZOOM = 0.2;
export const MAX_ZOOM = 2;
export const ZOOM_STEP = 0.12;

export type ZoomMode = 'largeur' | 'page' | 'manuel';

const clamp = (zoom: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
const round4 = (zoom: number) => Math.round(zoom * 10000) / 10000;

// The zoom that fits the sheet into the stage: its width ("largeur") or the whole sheet
// ("page"), never above 1; the stage keeps a 20 px margin and counts as at least 240 px.
export function fitZoom(mode: 'largeur' | 'page', stage: Size, sheet: Size): number {
  const width = Math.min(1, Math.max(240, stage.width - 20) / sheet.width);
  const fit = mode === 'largeur' ? width : Math.min(width, Math.max(240, stage.height - 20) / sheet.height);
  return clamp(round4(fit));
}

// The zoom after a fit: the fitted value only when it differs by more than 0.004.
export function applyFit(current: number, fitted: number): number {
  return Math.abs(fitted - current) > 0.004 ? fitted : current;
}

// One step of "−" (-1) or "+" (+1).
export function stepZoom(zoom: number, direction: 1 | -1): number {
  return clamp(round4(zoom + direction * ZOOM_STEP));
}

// "{percent} %", rounded.
export function zoomText(zoom: number): string {
  return `${Math.round(zoom * 100)} %`;
}
