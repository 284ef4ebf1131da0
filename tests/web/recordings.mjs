// SPDX-License-Identifier: MIT
// Recorded games watched in the page (tools/web/demo.js): the shipped demo named in the
// address (?demo=, a file of the site) plays to its end with every check holding, its last
// frame the desktop replay tool's and as many steps as it recorded; a recording chosen from
// the disk that was edited goes out of step at its first check after the edit; the example of
// the page's data plays, and a game after it is the plain page's; an address that is not a
// recording, or is another site's, is said so.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { sleep } from './browser.mjs';
import { clickStart, openDialog, waitForDialogAgain } from './game_page.mjs';
import { check } from './pictures.mjs';
import { compareLastFrame, keepLastFrame, lastFrame, readBmp } from './sessions.mjs';

const sourceRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const shippedDemo = join(sourceRoot, 'docs', 'demo.txt');
// Where the server puts the shipped demo beside the page (browser_test.mjs).
export const servedDemo = '/recordings/demo.txt';
const shippedSteps = 2395;

const endNotice = 'document.getElementById("ended").hidden ? null : ' +
  'document.getElementById("ended-text").textContent';

export async function recordingSessions(browser, url, replayTool) {
  const scratch = mkdtempSync(join(tmpdir(), 'nakrulen-web-demo-'));
  try {
    await shippedDemoSession(browser, url, replayTool, scratch);
    await editedFileSession(browser, url, scratch);
    await exampleSession(browser, url);
    await refusedSession(browser, url);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function shippedDemoSession(browser, url, replayTool, scratch) {
  const page = await browser.newPage();
  await keepLastFrame(page);
  await openDialog(page, `${url}?demo=${servedDemo.slice(1)}`);
  await clickStart(page);
  const said = await page.waitFor(endNotice, 150, 'the end of the shipped demo');
  check(said === 'The recording has played to its end.', 'the shipped demo plays to its end in the page, every check holding', said);
  const stats = page.console.find(({ text }) => /^nakrulen: frame stats:/.test(text));
  check(stats && new RegExp(`frame stats: ${shippedSteps} steps[ ,]`).test(stats.text),
    `the page ran the demo's ${shippedSteps} steps`, stats ? stats.text : '(no frame statistics)');
  if (replayTool) {
    const shot = join(scratch, 'gameover.bmp');
    execFileSync(replayTool, ['--input', shippedDemo, '--dir', sourceRoot, '--shot', `${shippedSteps}:${shot}`]);
    compareLastFrame(await lastFrame(page), readBmp(shot), 2, 'the shipped demo\'s game-over screen',
      'shipped-demo-gameover');
  }
  check(page.errors.length === 0, 'the demo\'s page shows no error', page.errors.join(' | '));
  await page.send('Page.close');
}

async function editedFileSession(browser, url, scratch) {
  // Return no longer pressed on the title at step 133: the game stays on the title.
  const edited = readFileSync(shippedDemo, 'utf8').replace('\n133 Return\n', '\n133\n');
  const file = join(scratch, 'edited game.txt');
  writeFileSync(file, edited);
  const page = await browser.newPage();
  await openDialog(page, url);
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#demo-file' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  await sleep(1000);  // the page starts anew with it
  await waitForDialogAgain(page, 'the dialog of the chosen recording');
  await sleep(500);
  await clickStart(page);
  const said = await page.waitFor(endNotice, 30, 'the edited recording\'s end');
  check(/^The recording went out of step at step 180: it was made by another version or build \([0-9.]+\)\.$/.test(said),
    'a recording chosen from the disk, edited, goes out of step at its first check after the edit', said);
  await page.send('Page.close');
}

async function exampleSession(browser, url) {
  const page = await browser.newPage();
  await openDialog(page, url);
  await page.evaluate('document.getElementById("watch-example").click()');
  await sleep(1000);
  await waitForDialogAgain(page, 'the dialog of the example game');
  await sleep(500);
  const args = await page.evaluate('Module.arguments.join(" ")');
  await clickStart(page);
  await sleep(2000);
  await page.holdKey('Escape', 50);
  const said = await page.waitFor(endNotice, 10, 'the example\'s end');
  check(/--play-demo \/demos\/example\.txt/.test(args) && said === 'The recording was stopped before its end.',
    '"Watch an example game" plays the example of the page\'s data, and Escape stops it', `${args}: ${said}`);
  // Another game from here is the plain page's, not the recording again.
  await page.evaluate('document.getElementById("restart").click()');
  await sleep(1000);
  await waitForDialogAgain(page, 'the plain page\'s dialog');
  const again = await page.evaluate('location.search + " " + Module.arguments.join(" ")');
  check(again === ' --low-cpu --frame-stats', 'Play again after a recording plays a game', again);
  await page.send('Page.close');
}

async function refusedSession(browser, url) {
  const cases = [
    ['?demo=nakrulen.webmanifest', /^This is not a recording the game can play: the demo \/demos\/nakrulen\.webmanifest is not an input script: line 1: /,
      'a file of the site that is not a recording is said so'],
    ['?demo=http://localhost:1/game.txt', /^The page plays recordings of its own site only, not of http:\/\/localhost:1\.$/,
      'a recording of another site is refused'],
  ];
  for (const [query, says, what] of cases) {
    const page = await browser.newPage();
    await page.goto(`${url}${query}`);
    const said = await page.waitFor(endNotice, 60, what).catch((error) => error.message);
    check(says.test(said), what, said);
    await page.send('Page.close');
  }
}
