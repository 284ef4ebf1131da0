// SPDX-License-Identifier: MIT
// What the browser tests read off the game's pictures (screenshots of its canvas scaled to
// the game's 640 x 480), and the counting of their checks.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

let passed = 0;
let failed = 0;
let shotsDir = null;

export function check(ok, what, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok   ${what}`);
  } else {
    ++failed;
    console.log(`FAIL ${what}${detail ? `: ${detail}` : ''}`);
  }
  return ok;
}

export const results = () => ({ passed, failed });

export function saveShotsInto(dir) { shotsDir = dir; }
export const savingShots = () => shotsDir !== null;

export function save(name, shot) {
  if (!shotsDir) return;
  mkdirSync(shotsDir, { recursive: true });
  writeFileSync(join(shotsDir, `${name}.png`), shot.png);
}

// A picture of RGBA bytes as a screenshot is: { width, height, png, pixel(x, y) -> [r, g, b] }.
export function pictureOf(rgba, width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xFFFFFFFF;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const png = Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
  return {
    width, height, png,
    pixel: (x, y) => {
      const at = (y * width + x) * 4;
      return [rgba[at], rgba[at + 1], rgba[at + 2]];
    },
  };
}

// Colours of the game's pictures, as the desktop end-to-end test knows them.
export const near = ([r, g, b], [R, G, B], tolerance = 3) =>
  Math.abs(r - R) <= tolerance && Math.abs(g - G) <= tolerance && Math.abs(b - B) <= tolerance;
const submarineYellow = [250, 212, 52];
const torpedoGreys = [[124, 130, 146], [180, 186, 198]];

export function meanOf(shot, x0, y0, size) {
  const sum = [0, 0, 0];
  for (let y = y0; y < y0 + size; ++y)
    for (let x = x0; x < x0 + size; ++x) shot.pixel(x, y).forEach((v, i) => { sum[i] += v; });
  return sum.map((v) => v / (size * size) / 255);
}

// The title: the sea (0, 50, 255) under the white veil of alpha 100.
export function isVeiledSea(shot) {
  const [red, , blue] = meanOf(shot, 20, 240, 40);
  return red > 0.33 && red < 0.47 && blue > 0.95;
}

// The rightmost column of the submarine's yellow hull (its nose), -1 where it is not seen.
export function submarineNose(shot) {
  let nose = -1;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) if (near(shot.pixel(x, y), submarineYellow)) nose = Math.max(nose, x);
  return nose;
}

// The mean row of the submarine's yellow hull, -1 where it is not seen.
export function submarineRow(shot) {
  let rows = 0, count = 0;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) if (near(shot.pixel(x, y), submarineYellow)) { rows += y; ++count; }
  return count ? rows / count : -1;
}

// Torpedo greys ahead of the submarine's nose.
export function torpedoPixels(shot) {
  const nose = submarineNose(shot);
  if (nose < 0) return -1;
  let count = 0;
  for (let y = 70; y < 410; ++y)
    for (let x = nose + 4; x < shot.width; ++x)
      if (torpedoGreys.some((grey) => near(shot.pixel(x, y), grey))) ++count;
  return count;
}

// The rectangle of what is not black in a screenshot.
export function pictureBounds(shot) {
  let left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      const [r, g, b] = shot.pixel(x, y);
      if (r + g + b <= 24) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  return { left, top, width: right - left + 1, height: bottom - top + 1 };
}

// Which of the 480 rows of a 640 x 480 picture differ clearly (in their mean colour) from
// the matching rows of the same picture shown scaled at bounds in another screenshot.
export function differingRows(small, large, bounds) {
  const rowMean = (shot, y, left, width) => {
    const sum = [0, 0, 0];
    for (let x = left; x < left + width; ++x) shot.pixel(x, y).forEach((v, i) => { sum[i] += v; });
    return sum.map((v) => v / width);
  };
  const differing = [];
  for (let y = 0; y < 480; ++y) {
    const scaledY = bounds.top + Math.floor((y + 0.5) * bounds.height / 480);
    const a = rowMean(small, y, 0, 640);
    const b = rowMean(large, scaledY, bounds.left, bounds.width);
    if (a.some((v, i) => Math.abs(v - b[i]) > 40)) differing.push(y);
  }
  return differing;
}

// The game-over screen: black, the red lines of text at the top.
export function isGameOver(shot) {
  let red = 0;
  for (let y = 120; y < 240; ++y)
    for (let x = 150; x < 490; ++x) {
      const [r, g, b] = shot.pixel(x, y);
      if (r > 200 && g < 60 && b < 60) ++red;
    }
  return red > 300 && meanOf(shot, 20, 20, 40).every((v) => v < 0.02);
}

// The screen-mode dialog: most of it its face colour.
export function isDialog(shot) {
  const face = [212, 208, 200];
  let facePixels = 0;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) if (near(shot.pixel(x, y), face, 0)) ++facePixels;
  return facePixels > shot.width * shot.height / 2;
}
