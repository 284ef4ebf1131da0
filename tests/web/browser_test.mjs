// The web build in a real browser: headless Chromium loads the page from a local server,
// START is clicked in the screen-mode dialog, the title shows the veiled sea, a held Space
// starts a game and Z fires torpedoes that can be seen; the Web Audio context runs after
// the click, F shows the picture full screen with its shape kept and F again brings it
// back, Escape ends the game and the page says so (and starts it anew on request), and
// the console has no error.
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR [--shots DIR] [--measure]
//
// --shots DIR also saves the dialog, the title (alone and in the page), full screen, play
// and the game-over screen as PNG files (the game-over screen takes a game lost, some
// twenty seconds); --measure plays 10 s from the title's first picture (title, full screen
// and back, play) and prints the frame-statistics line and the CPU time of the renderer
// process (and of the GPU process, which draws the WebGL canvas) over those 10 s.
import { writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, serve, sleep } from './browser.mjs';

const args = process.argv.slice(2);
const buildDir = args[0];
const shotsDir = args.includes('--shots') ? args[args.indexOf('--shots') + 1] : null;
const measure = args.includes('--measure');
if (!buildDir || !existsSync(join(buildDir, 'nakrulen.html')) || (args.includes('--shots') && !shotsDir)) {
  console.error('usage: browser_test.mjs BUILD_WEB_DIR [--shots DIR] [--measure]');
  process.exit(2);
}

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    ++passed;
    console.log(`ok   ${what}`);
  } else {
    ++failed;
    console.log(`FAIL ${what}${detail ? `: ${detail}` : ''}`);
  }
  return ok;
}

function save(name, shot) {
  if (!shotsDir) return;
  mkdirSync(shotsDir, { recursive: true });
  writeFileSync(join(shotsDir, `${name}.png`), shot.png);
}

// Colours of the game's pictures, as the desktop end-to-end test knows them.
const near = ([r, g, b], [R, G, B], tolerance = 3) =>
  Math.abs(r - R) <= tolerance && Math.abs(g - G) <= tolerance && Math.abs(b - B) <= tolerance;
const submarineYellow = [250, 212, 52];
const torpedoGreys = [[124, 130, 146], [180, 186, 198]];

function meanOf(shot, x0, y0, size) {
  const sum = [0, 0, 0];
  for (let y = y0; y < y0 + size; ++y)
    for (let x = x0; x < x0 + size; ++x) shot.pixel(x, y).forEach((v, i) => { sum[i] += v; });
  return sum.map((v) => v / (size * size) / 255);
}

// The title: the sea (0, 50, 255) under the white veil of alpha 100.
function isVeiledSea(shot) {
  const [red, , blue] = meanOf(shot, 20, 240, 40);
  return red > 0.33 && red < 0.47 && blue > 0.95;
}

// Torpedo greys ahead of the submarine's nose (its yellow hull's right edge).
function torpedoPixels(shot) {
  let nose = -1;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) if (near(shot.pixel(x, y), submarineYellow)) nose = Math.max(nose, x);
  if (nose < 0) return -1;
  let count = 0;
  for (let y = 70; y < 410; ++y)
    for (let x = nose + 4; x < shot.width; ++x)
      if (torpedoGreys.some((grey) => near(shot.pixel(x, y), grey))) ++count;
  return count;
}

// The rectangle of what is not black in a screenshot.
function pictureBounds(shot) {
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
function differingRows(small, large, bounds) {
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
function isGameOver(shot) {
  let red = 0;
  for (let y = 120; y < 240; ++y)
    for (let x = 150; x < 490; ++x) {
      const [r, g, b] = shot.pixel(x, y);
      if (r > 200 && g < 60 && b < 60) ++red;
    }
  return red > 300 && meanOf(shot, 20, 20, 40).every((v) => v < 0.02);
}

const gameCanvasIsUp = `document.getElementById('canvas') === Module.gameCanvas &&
  Module.gameCanvas.width === 640 && Module.gameCanvas.height === 480`;

async function openDialog(page, url) {
  await page.goto(url);
  await page.waitFor(`typeof Module === 'object' && Module.dialogCanvas &&
    document.getElementById('canvas') === Module.dialogCanvas && Module.dialogCanvas.width > 0`,
  90, 'the screen-mode dialog');
  await sleep(500);  // its first picture
}

async function clickStart(page) {
  // START's rectangle in the dialog's own units: 8, 64, 72 x 16 of a 90 x 115 dialog.
  const dialog = await page.rect('#canvas');
  await page.click(dialog.x + dialog.width * (8 + 36) / 90, dialog.y + dialog.height * (64 + 8) / 115);
  await page.waitFor(gameCanvasIsUp, 20, 'the game\'s canvas after START');
}

async function screen(page) {
  const area = await page.rect('#canvas');
  return page.screenshot({ x: area.x, y: area.y, width: area.width, height: area.height });
}

async function waitForScreen(page, test, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await screen(page);
    if (test(shot) || Date.now() > deadline) return shot;
    await sleep(200);
  }
}

async function checkFullScreen(page) {
  // F: the browser's full screen, the picture as large as fits with its 4:3 shape kept and
  // black around it, the canvas still 640 x 480; F again: back in the page.
  const fullScreen = `document.fullscreenElement === Module.gameCanvas &&
    Module.gameCanvas.width === 640 && Module.gameCanvas.height === 480`;
  const windowed = await screen(page);
  await page.holdKey('KeyF', 100);
  const full = await page.waitFor(fullScreen, 5, 'full screen').catch(() => false);
  await sleep(300);
  const size = await page.evaluate('({ width: innerWidth, height: innerHeight })');
  const whole = await page.screenshot({ x: 0, y: 0, ...size });
  const picture = pictureBounds(whole);
  const fits = Math.min(size.width / 4, size.height / 3);
  const expected = { left: Math.round((size.width - 4 * fits) / 2), top: Math.round((size.height - 3 * fits) / 2),
    width: 4 * fits, height: 3 * fits };
  // The whole picture, not a part of it: its rows (their mean colours, which the title's
  // rising bubbles hardly change) are those of the window's picture, scaled.
  const rowsOff = differingRows(windowed, whole, expected);
  // Nothing shows outside that rectangle (its own darkest edge may pass for black).
  check(full && picture.left >= expected.left && picture.top >= expected.top &&
        picture.left + picture.width <= expected.left + expected.width &&
        picture.top + picture.height <= expected.top + expected.height &&
        picture.width >= expected.width - 4 && picture.height >= expected.height - 4 && rowsOff.length < 8,
  'F shows the whole picture full screen with its shape kept',
  `full screen ${full}, picture ${JSON.stringify(picture)} on ${size.width} x ${size.height}, ` +
  `rows unlike the window's: ${rowsOff.join(' ')}`);
  save('fullscreen', whole);
  await page.holdKey('KeyF', 100);
  const back = await page.waitFor(`!document.fullscreenElement && (() => {
    const r = Module.gameCanvas.getBoundingClientRect(); return r.width === 640 && r.height === 480; })()`,
  5, 'the page again').catch(() => false);
  check(back, 'F again brings the game back into the page');
}

async function play(page, url) {
  await openDialog(page, url);
  const dialogShot = await screen(page);
  save('dialog', dialogShot);
  const face = [212, 208, 200];
  let facePixels = 0;
  for (let y = 0; y < dialogShot.height; ++y)
    for (let x = 0; x < dialogShot.width; ++x) if (near(dialogShot.pixel(x, y), face, 0)) ++facePixels;
  check(facePixels > dialogShot.width * dialogShot.height / 2, 'the dialog is drawn in the page',
    `${facePixels} pixels of its face colour`);

  await clickStart(page);
  const title = await waitForScreen(page, isVeiledSea, 10);
  // The frame loop runs from here on: the 10 s measured start now.
  const measuredFrom = Date.now();
  const cpuBefore = ['renderer', 'gpu-process'].map((type) => page.browser.cpuSeconds(type));
  check(isVeiledSea(title), 'the title shows the veiled sea', meanOf(title, 20, 240, 40).join(' '));
  const audio = await page.evaluate(
    'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  check(audio === 'running', 'the Web Audio context runs after the click', audio);

  await sleep(1000);  // the title's prompt
  save('title', await screen(page));
  if (shotsDir) save('page', await page.screenshot({ x: 0, y: 0, width: 800, height: 800 }));
  await checkFullScreen(page);  // on the title, whose picture holds still
  // The game reads the keys' state once a step, and a busy browser may take a while to pass
  // a key on: Space is held until the title starts fading out (within its 51 steps of fading,
  // or it would fire in play).
  await page.holdKey('Space', 5000, async () => !isVeiledSea(await screen(page)));
  const start = await waitForScreen(page, (shot) => torpedoPixels(shot) >= 0, 10);
  check(torpedoPixels(start) === 0, 'a game starts with the submarine and no torpedo',
    `torpedo pixels ${torpedoPixels(start)}`);
  // Z, like Space, is held until the game has taken it: until torpedoes show, for at most
  // 1.5 s (the piranhas, which come later, have greys of their own).
  let fired = start;
  await page.holdKey('KeyZ', 1500, async () => torpedoPixels(fired = await screen(page)) > 150);
  save('play', fired);
  const torpedoes = torpedoPixels(fired);
  check(torpedoes > 150, 'Z fires torpedoes that can be seen', `${torpedoes} torpedo pixels`);

  if (measure) {
    const untilTen = 10000 - (Date.now() - measuredFrom);
    if (untilTen > 0) await sleep(untilTen);
  }
  const [cpu, gpuCpu] = ['renderer', 'gpu-process'].map((type, i) => page.browser.cpuSeconds(type) - cpuBefore[i]);
  const seconds = (Date.now() - measuredFrom) / 1000;

  await page.holdKey('Escape', 50);
  await page.waitFor('!document.getElementById("ended").hidden', 5, 'the page\'s end notice')
    .then(() => check(true, 'Escape ends the game and the page says so'),
      (error) => check(false, 'Escape ends the game and the page says so', error.message));
  const stats = page.console.find(({ text }) => /^nakrulen: frame stats:/.test(text));
  check(Boolean(stats), 'the frame statistics are printed to the console at the end');
  if (measure) {
    console.log(`frame statistics: ${stats ? stats.text : '(none)'}`);
    console.log(`renderer CPU: ${cpu.toFixed(2)} s over ${seconds.toFixed(1)} s ` +
      `(${(100 * cpu / seconds).toFixed(1)} %); GPU process (software WebGL): ${gpuCpu.toFixed(2)} s`);
  }
}

async function restartAndLose(page) {
  await page.evaluate('document.getElementById("restart").click()');
  await page.waitFor(`typeof Module === 'object' && Module.dialogCanvas &&
    document.getElementById('canvas') === Module.dialogCanvas && Module.dialogCanvas.width > 0`,
  90, 'the dialog again after Play again');
  check(true, 'Play again starts the game anew');
  if (!shotsDir) return;
  await sleep(500);
  await clickStart(page);
  await waitForScreen(page, isVeiledSea, 10);
  await sleep(1000);
  await page.holdKey('Space', 5000, async () => !isVeiledSea(await screen(page)));
  const over = await waitForScreen(page, isGameOver, 240);
  save('gameover', over);
  check(isGameOver(over), 'a lost game ends on the game-over screen');
}

const server = await serve(buildDir);
const browser = await Browser.launch();
try {
  const page = await browser.newPage();
  await play(page, `${server.url}nakrulen.html`);
  await restartAndLose(page);
  check(page.errors.length === 0, 'the console shows no error', page.errors.join(' | '));
} catch (error) {
  check(false, 'the browser test ran to its end', error.stack);
  if (browser.stderr) console.log(browser.stderr.split('\n').slice(-15).join('\n'));
} finally {
  await browser.close();
  await server.close();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
