// SPDX-License-Identifier: MIT
// The web build in a real browser: headless Chromium loads the page from a local server.
//
// On a desktop's page (800 x 800, where WebGL is SwiftShader, so the game draws with its own
// renderer): START is clicked in the screen-mode dialog, the title shows the veiled sea, a
// held Space starts a game and Z fires torpedoes that can be seen; the Web Audio context runs
// after the click, the canvas lies inside the viewport, F shows the picture full screen with
// its shape kept and F again brings it back, Escape ends the game and the page says so (and
// starts it anew on request), and the console has no error. Then (sessions.mjs) the same page
// with WebGL asked for, a phone's page played by touch alone, a browser without WebGL, the
// page again with the network cut, a replayed game's last frame against the desktop's, and
// recorded games watched in the page (recordings.mjs).
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR [--replay TOOL] [--shots DIR] [--measure]
//
// --replay TOOL is the desktop's nakrulen-replay, for the frame compared with the desktop's
// (without it that comparison is left out); --shots DIR also saves the dialog, the title
// (alone and in the page), full screen, play, the game-over screen and the phone's page
// (portrait and landscape) as PNG files (the game-over screen takes a game lost, some
// twenty seconds); --measure plays 10 s from the title's first picture (title, full screen
// and back, play) and prints the frame-statistics line and the CPU time of the renderer
// process (and of the GPU process) over those 10 s.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, serve, sleep } from './browser.mjs';
import {
  canvasInViewport, clickStart, openDialog, screen, waitForDialogAgain, waitForScreen,
} from './game_page.mjs';
import {
  check, differingRows, isDialog, isGameOver, isVeiledSea, pictureBounds, results, save,
  saveShotsInto, savingShots, torpedoPixels,
} from './pictures.mjs';
import {
  offlineSession, phoneSession, replayedFrameSession, webGlAskedSession, withoutWebGlSession,
} from './sessions.mjs';
import { recordingSessions, servedDemo, shippedDemo } from './recordings.mjs';

const args = process.argv.slice(2);
const buildDir = args[0];
const option = (name) => (args.includes(name) ? args[args.indexOf(name) + 1] : null);
const measure = args.includes('--measure');
const replayTool = option('--replay');
if (!buildDir || !existsSync(join(buildDir, 'nakrulen.html')) ||
    (args.includes('--shots') && !option('--shots')) || (args.includes('--replay') && !replayTool)) {
  console.error('usage: browser_test.mjs BUILD_WEB_DIR [--replay TOOL] [--shots DIR] [--measure]');
  process.exit(2);
}
if (option('--shots')) saveShotsInto(option('--shots'));

async function checkFullScreen(page) {
  // F: the browser's full screen, the picture as large as fits with its 4:3 shape kept and
  // black around it, the canvas still 640 x 480; F again: back in the page, where it was.
  const fullScreen = `document.fullscreenElement === Module.fullScreenElement &&
    Module.gameCanvas.width === 640 && Module.gameCanvas.height === 480`;
  const windowed = await screen(page);
  const placed = await page.rect('#canvas');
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
    const r = Module.gameCanvas.getBoundingClientRect();
    return r.x === ${placed.x} && r.y === ${placed.y} && r.width === ${placed.width}; })()`,
  5, 'the page again').catch(() => false);
  check(back, 'F again brings the game back into the page');
}

async function play(page, url) {
  await openDialog(page, url);
  const dialogShot = await screen(page);
  save('dialog', dialogShot);
  check(isDialog(dialogShot), 'the dialog is drawn in the page');
  const renderer = await page.evaluate('Module.renderer');
  check(renderer === 'software', 'where WebGL is SwiftShader the game draws with its own renderer',
    renderer);

  await clickStart(page);
  const title = await waitForScreen(page, isVeiledSea, 10);
  // The frame loop runs from here on: the 10 s measured start now.
  const measuredFrom = Date.now();
  const cpuBefore = ['renderer', 'gpu-process', null].map((type) => page.browser.cpuSeconds(type));
  check(isVeiledSea(title), 'the title shows the veiled sea');
  const audio = await page.evaluate(
    'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  check(audio === 'running', 'the Web Audio context runs after the click', audio);
  const placed = await canvasInViewport(page);
  check(placed.inside && placed.width > 640, 'the canvas fills the desktop\'s viewport, 4:3 kept',
    JSON.stringify(placed));

  await sleep(1000);  // the title's prompt
  save('title', await screen(page));
  if (savingShots()) save('page', await page.screenshot({ x: 0, y: 0, width: 800, height: 800 }));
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
  const [cpu, gpuCpu, allCpu] = ['renderer', 'gpu-process', null]
    .map((type, i) => page.browser.cpuSeconds(type) - cpuBefore[i]);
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
      `(${(100 * cpu / seconds).toFixed(1)} %); GPU process: ${gpuCpu.toFixed(2)} s; ` +
      `every process: ${allCpu.toFixed(2)} s`);
  }
}

async function restartAndLose(page) {
  await page.evaluate('document.getElementById("restart").click()');
  await waitForDialogAgain(page, 'the dialog again after Play again');
  check(true, 'Play again starts the game anew');
  if (!savingShots()) return;
  await sleep(500);
  await clickStart(page);
  await waitForScreen(page, isVeiledSea, 10);
  await sleep(1000);
  await page.holdKey('Space', 5000, async () => !isVeiledSea(await screen(page)));
  const over = await waitForScreen(page, isGameOver, 240);
  save('gameover', over);
  check(isGameOver(over), 'a lost game ends on the game-over screen');
}

// One session in a browser of its own; a failure that ends it early is a failed check.
async function inBrowser(what, extraArgs, session) {
  const browser = await Browser.launch(extraArgs);
  try {
    await session(browser);
  } catch (error) {
    check(false, `${what} ran to its end`, error.stack);
    if (browser.stderr) console.log(browser.stderr.split('\n').slice(-15).join('\n'));
  } finally {
    await browser.close();
  }
}

const server = await serve(buildDir, { [servedDemo]: shippedDemo });
const url = `${server.url}nakrulen.html`;
await inBrowser('the desktop\'s page', [], async (browser) => {
  const page = await browser.newPage();
  await play(page, url);
  await restartAndLose(page);
  check(page.errors.length === 0, 'the console shows no error', page.errors.join(' | '));
  if (measure) return;
  await webGlAskedSession(browser, url);
  // Its visit has left the page's files in the browser: they play with the network gone.
  await offlineSession(browser, url);
});
if (!measure) {
  await inBrowser('the phone\'s page', [], (browser) => phoneSession(browser, url));
  await inBrowser('the page without WebGL', ['--disable-software-rasterizer'],
    (browser) => withoutWebGlSession(browser, url));
  if (replayTool) {
    await inBrowser('the replayed frame', [], (browser) => replayedFrameSession(browser, url, replayTool));
  } else {
    console.log('(the frame compared with the desktop\'s is left out: no --replay)');
  }
  await inBrowser('the recordings', [], (browser) => recordingSessions(browser, url, replayTool));
}
await server.close();
const { passed, failed } = results();
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
