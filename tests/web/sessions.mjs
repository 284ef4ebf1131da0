// SPDX-License-Identifier: MIT
// The browser test's sessions beyond the desktop's page (browser_test.mjs runs them): the
// page with WebGL asked for, a phone played by touch alone, a browser without WebGL, the page
// with the network cut after a visit, and a replayed game's last frame against the desktop's.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { sleep } from './browser.mjs';
import {
  canvasInViewport, clickStart, gameCanvasIsUp, openDialog, screen, startButton, waitForScreen,
} from './game_page.mjs';
import {
  check, isGameOver, isVeiledSea, pictureOf, save, submarineRow, torpedoPixels,
} from './pictures.mjs';

const sourceRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const alerts = (page) => page.errors.filter((error) => error.startsWith('alert:'));

// ?renderer=gl: WebGL whatever draws it, the canvas a WebGL one.
export async function webGlAskedSession(browser, url) {
  const page = await browser.newPage();
  await openDialog(page, `${url}?renderer=gl`);
  await clickStart(page);
  const title = await waitForScreen(page, isVeiledSea, 20);
  const webGl = await page.evaluate('Module.renderer === "gl" && !Module.gameCanvas.getContext("2d")');
  check(isVeiledSea(title) && webGl, '?renderer=gl draws the title with WebGL');
  check(page.errors.length === 0, 'the console shows no error with WebGL', page.errors.join(' | '));
  await page.holdKey('Escape', 50);
}

// Where WebGL is missing the game draws with its own renderer and says nothing of it.
export async function withoutWebGlSession(browser, url) {
  const page = await browser.newPage();
  await openDialog(page, url);
  const state = await page.evaluate(`({ renderer: Module.renderer,
    webGl: Boolean(document.createElement('canvas').getContext('webgl')) })`);
  check(!state.webGl && state.renderer === 'software',
    'without WebGL the page picks the game\'s own renderer', JSON.stringify(state));
  await clickStart(page);
  const title = await waitForScreen(page, isVeiledSea, 20);
  check(isVeiledSea(title), 'without WebGL the title shows');
  check(alerts(page).length === 0, 'without WebGL no message box comes up', alerts(page).join(' | '));
}

// After a visit (the browser's first page), the page comes back with the network cut; and it
// is an installable web app.
export async function offlineSession(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  const kept = await page.waitFor(`(async () => {
    const worker = await navigator.serviceWorker.ready;
    if (!worker.active || worker.active.state !== 'activated') return 0;
    const name = (await caches.keys()).find((key) => key.startsWith('nakrulen-'));
    return name ? (await (await caches.open(name)).keys()).length : 0;
  })()`, 30, 'the page\'s files kept by its service worker');
  const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'the page is an installable web app',
    JSON.stringify(installabilityErrors));
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions',
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await openDialog(page, url);
  await clickStart(page);
  const title = await waitForScreen(page, isVeiledSea, 20);
  check(kept >= 4 && isVeiledSea(title), 'with the network cut the page plays from its cache',
    `${kept} files kept`);
  await page.holdKey('Escape', 50);
}

// Holds a finger on x, y until done() or for ms at most.
async function holdFinger(page, points, ms, done) {
  await page.touch(points);
  for (const deadline = Date.now() + ms; Date.now() < deadline && !(await done());) await sleep(20);
  await page.touch([]);
}

async function centre(page, selector) {
  const r = await page.rect(selector);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2, r };
}

// A phone in its portrait (390 x 844) and landscape (844 x 390) shapes, touch only: START,
// the title, a tap to play, steering up while firing, the game-over screen, a tap back.
export async function phoneSession(browser, url) {
  const page = await browser.newPage();
  await page.emulatePhone(390, 844);
  await openDialog(page, url);
  const start = await startButton(page);
  await page.tap(start.x, start.y);
  await page.waitFor(gameCanvasIsUp, 20, 'the game\'s canvas after START was tapped');
  const title = await waitForScreen(page, isVeiledSea, 10);
  check(isVeiledSea(title), 'on a phone START tapped brings the title');
  const controls = await page.evaluate('!document.getElementById("touch").hidden');
  check(controls, 'a touch screen shows the touch controls');
  const portrait = await canvasInViewport(page);
  check(portrait.inside, 'the canvas lies inside a portrait phone\'s viewport', JSON.stringify(portrait));
  await sleep(1000);  // the title's prompt
  save('phone-portrait', await page.screenshot({ x: 0, y: 0, width: 390, height: 844 }));

  const picture = await centre(page, '#canvas');
  await holdFinger(page, [picture], 5000, async () => !isVeiledSea(await screen(page)));
  const playing = await waitForScreen(page, (shot) => torpedoPixels(shot) >= 0, 10);
  check(torpedoPixels(playing) >= 0, 'a tap on the picture starts a game');

  const stick = await centre(page, '#stick');
  const fire = await centre(page, '#fire');
  const before = submarineRow(await screen(page));
  let shot = playing;
  await holdFinger(page, [{ x: stick.x, y: stick.y - stick.r.height * 0.4, id: 1 },
    { x: fire.x, y: fire.y, id: 2 }], 1500, async () => torpedoPixels(shot = await screen(page)) > 150);
  const after = submarineRow(shot);
  save('phone-play', shot);
  check(torpedoPixels(shot) > 150 && after >= 0 && after < before - 4,
    'steering up with the stick while holding fire: the submarine rises and fires',
    `${torpedoPixels(shot)} torpedo pixels, its row ${before} then ${after}`);

  await page.emulatePhone(844, 390);
  await sleep(500);
  const landscape = await canvasInViewport(page);
  const stickBox = await page.rect('#stick'), fireBox = await page.rect('#fire');
  check(landscape.inside, 'the canvas lies inside a landscape phone\'s viewport', JSON.stringify(landscape));
  check(stickBox.x + stickBox.width <= landscape.x && fireBox.x >= landscape.x + landscape.width,
    'held sideways the controls are beside the picture');
  save('phone-landscape', await page.screenshot({ x: 0, y: 0, width: 844, height: 390 }));

  const over = await waitForScreen(page, isGameOver, 240);
  check(isGameOver(over), 'left alone the game is lost: the game-over screen');
  const landscapePicture = await centre(page, '#canvas');
  for (let tries = 0; tries < 10 && isGameOver(await screen(page)); ++tries) await page.tap(landscapePicture.x, landscapePicture.y, 200);
  const back = await waitForScreen(page, isVeiledSea, 10);
  check(isVeiledSea(back), 'a tap on the game-over screen goes back to the title');
  check(page.errors.length === 0, 'the phone\'s console shows no error', page.errors.join(' | '));
}

// A 24-bit bottom-up BMP's pixels, top row first, as [r, g, b] per pixel.
export function readBmp(file) {
  const data = readFileSync(file);
  const width = data.readInt32LE(18), height = data.readInt32LE(22), offset = data.readUInt32LE(10);
  const stride = (width * 3 + 3) & ~3;
  return { width, height, pixel: (x, y) => {
    const at = offset + (height - 1 - y) * stride + x * 3;
    return [data[at + 2], data[at + 1], data[at]];
  } };
}

// The recorded demo played in the page up to a step: its last frame, as the page put it on
// the canvas, is the desktop's frame of that step, pixel for pixel. The steps are the game's
// first steps and the title with its prompt (the whole game is the recordings' session's),
// drawn in the page's font and in the whole of IPAGothic on the desktop: there the two builds
// of SDL blend the text's edges a unit or two apart (with the whole font in the page too), a
// glyph amiss would be far more.
export async function replayedFrameSession(browser, url, replayTool) {
  const scratch = mkdtempSync(join(tmpdir(), 'nakrulen-web-frame-'));
  try {
    for (const [last, tolerance] of [[230, 0], [120, 2]])
      await compareReplayedFrame(browser, url, replayTool, scratch, last, tolerance);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function compareReplayedFrame(browser, url, replayTool, scratch, last, tolerance) {
  const recording = readFileSync(join(sourceRoot, 'docs', 'demo.txt'), 'utf8').split('\n')
    .filter((line) => line.startsWith('#') || (line && Number(line.split(' ')[0]) < last))
    .concat([`${last}`, '']).join('\n');
  writeFileSync(join(scratch, 'demo.txt'), recording);
  execFileSync(replayTool, ['--input', join(scratch, 'demo.txt'), '--dir', sourceRoot,
    '--shot', `${last}:${join(scratch, 'desktop.bmp')}`]);
  const desktop = readBmp(join(scratch, 'desktop.bmp'));

  const page = await browser.newPage();
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module,
      set: (value) => {
        module = value;
        if (!value || value.demoAdded) return;
        value.demoAdded = true;
        value.arguments = value.arguments.concat(['--play-demo', '/demo.txt']);
        value.preRun.push(() => FS.writeFile('/demo.txt', ${JSON.stringify(recording)}));
      } });
  })();` });
  await keepLastFrame(page);
  await openDialog(page, url);
  await clickStart(page);
  await page.waitFor('!document.getElementById("ended").hidden', 120, 'the demo\'s end');
  compareLastFrame(await lastFrame(page), desktop, tolerance, `a replayed game's frame of step ${last}`,
    `replayed-${last}`);
  await page.send('Page.close');
}

// Keeps the last 640 x 480 frame the game puts on its canvas, in window.lastFrame.
export async function keepLastFrame(page) {
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
      if (image.width === 640 && image.height === 480) window.lastFrame = new Uint8Array(image.data);
      return put.call(this, image, ...rest);
    };
  })();` });
}

export async function lastFrame(page) {
  return Buffer.from(await page.evaluate(`(() => {
    let text = '';
    for (let i = 0; i < window.lastFrame.length; i += 0x8000)
      text += String.fromCharCode.apply(null, window.lastFrame.subarray(i, i + 0x8000));
    return btoa(text);
  })()`), 'base64');
}

// The frame (RGBA) is the desktop's picture, every channel within the tolerance; where it is
// not, both are saved under the name given.
export function compareLastFrame(frame, desktop, tolerance, what, name) {
  let differing = 0, first = '';
  for (let y = 0; y < 480; ++y)
    for (let x = 0; x < 640; ++x) {
      const at = (y * 640 + x) * 4;
      const ours = [frame[at], frame[at + 1], frame[at + 2]], theirs = desktop.pixel(x, y);
      if (ours.some((v, i) => Math.abs(v - theirs[i]) > tolerance) || frame[at + 3] !== 255) {
        if (!differing++) first = `(${x}, ${y}): ${ours} against ${theirs}`;
      }
    }
  if (differing) {
    save(`${name}-page`, pictureOf(frame, 640, 480));
    const rgba = Buffer.alloc(640 * 480 * 4);
    for (let y = 0; y < 480; ++y)
      for (let x = 0; x < 640; ++x) rgba.set([...desktop.pixel(x, y), 255], (y * 640 + x) * 4);
    save(`${name}-desktop`, pictureOf(rgba, 640, 480));
  }
  check(frame.length === 640 * 480 * 4 && differing === 0,
    `${what} on the canvas is the desktop's` + (tolerance ? ` (within ${tolerance})` : ''),
    `${differing} pixels differ, the first at ${first}`);
}
