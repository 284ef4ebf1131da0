// SPDX-License-Identifier: MIT
// The game's page as the browser tests drive it: its dialog, its canvas, the picture on it.
import { sleep } from './browser.mjs';
import { pictureOf } from './pictures.mjs';

export const gameCanvasIsUp = `document.getElementById('canvas') === Module.gameCanvas &&
  Module.gameCanvas.width === 640 && Module.gameCanvas.height === 480`;
const dialogIsUp = `typeof Module === 'object' && Module.dialogCanvas &&
  document.getElementById('canvas') === Module.dialogCanvas && Module.dialogCanvas.width > 0`;

// Waits for the screen-mode dialog (and its first picture); resolves to the milliseconds from
// asking for the page to the dialog's canvas being up.
export async function openDialog(page, url) {
  const asked = Date.now();
  await page.goto(url);
  await page.waitFor(dialogIsUp, 90, 'the screen-mode dialog');
  const took = Date.now() - asked;
  await sleep(500);  // its first picture
  return took;
}

export const waitForDialogAgain = (page, what) => page.waitFor(dialogIsUp, 90, what);

// Where START is on the page: 8, 64, 72 x 16 of the dialog's 90 x 115 units.
export async function startButton(page) {
  const dialog = await page.rect('#canvas');
  return { x: dialog.x + dialog.width * (8 + 36) / 90, y: dialog.y + dialog.height * (64 + 8) / 115 };
}

export async function clickStart(page) {
  const { x, y } = await startButton(page);
  await page.click(x, y);
  await page.waitFor(gameCanvasIsUp, 20, 'the game\'s canvas after START');
}

// The game's picture: where the game draws with its own renderer, the canvas's own 640 x 480
// pixels, whatever size the page shows them at; else (WebGL, the dialog) a screenshot of the
// canvas, 640 pixels wide.
export async function screen(page) {
  const pixels = await page.evaluate(`(() => {
    const shown = Module.webPresent;
    if (!shown || !shown.context || shown.canvas !== document.getElementById('canvas')) return null;
    const bytes = shown.context.getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  if (pixels) return pictureOf(Buffer.from(pixels, 'base64'), 640, 480);
  const area = await page.rect('#canvas');
  const ratio = await page.evaluate('devicePixelRatio');
  return page.screenshot({ ...area, scale: 640 / area.width / ratio });
}

export async function waitForScreen(page, test, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await screen(page);
    if (test(shot) || Date.now() > deadline) return shot;
    await sleep(200);
  }
}

// The canvas's rectangle, and whether it lies wholly inside the viewport.
export async function canvasInViewport(page) {
  return page.evaluate(`(() => {
    const r = Module.gameCanvas.getBoundingClientRect();
    const inside = r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 &&
      r.bottom <= innerHeight + 0.5 && r.width > 0;
    return { inside, x: r.x, y: r.y, width: r.width, height: r.height,
             viewport: innerWidth + ' x ' + innerHeight };
  })()`);
}
