// SPDX-License-Identifier: MIT
// The CPU a player's browser spends on built pages, side by side: headless Chromium without a
// GPU (so WebGL is SwiftShader), each page played 10 s at the title and, in a page load of its
// own, 10 s in play (steering and firing), with every core and kept to two (taskset), for a
// number of rounds. CPU is the user and system time of every process of the browser, from
// /proc; steps a second and the 99th percentile of the step intervals come from the game's
// frame-statistics line (the whole run, from the first step to Escape).
//
//   node tests/web/measure.mjs [--rounds N] [--cpus LIST] NAME=BUILD_WEB_DIR...
//
// e.g. node tests/web/measure.mjs old=/tmp/old/build-web new=build-web (--cpus 2,3 by
// default for the two cores).
import { Browser, serve, sleep } from './browser.mjs';
import { clickStart, openDialog, screen, waitForScreen } from './game_page.mjs';
import { isVeiledSea } from './pictures.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const rounds = Number(option('--rounds', 3));
const twoCores = option('--cpus', '2,3');
const pages = args.filter((arg) => /^[^-][^=]*=/.test(arg)).map((arg) => arg.split('='));
if (!pages.length || !(rounds > 0)) {
  console.error('usage: measure.mjs [--rounds N] [--cpus LIST] NAME=BUILD_WEB_DIR...');
  process.exit(2);
}

const seconds = 10;

// One page load: the dialog, START, the title; then 10 s measured at the title, or in play.
async function measureOnce(url, phase, cpus) {
  const browser = await Browser.launch([], { cpus });
  try {
    const page = await browser.newPage();
    const dialogAfter = await openDialog(page, url);
    await clickStart(page);
    await waitForScreen(page, isVeiledSea, 20);
    await sleep(1000);
    if (phase === 'play') {
      // Space held and play waited for by the clock, not by screenshots: each screenshot
      // stalls the page for a few steps, and the step intervals are those of the whole run.
      await page.holdKey('Space', 1500);
      await sleep(2000);
    }
    const before = browser.cpuSeconds(null);
    const from = Date.now();
    for (let tick = 0; phase === 'play' && Date.now() - from < seconds * 1000; ++tick) {
      // Up and down, firing now and then, as a player would.
      await page.holdKey(tick % 2 ? 'ArrowUp' : 'ArrowDown', 400);
      await page.holdKey('KeyZ', 100);
    }
    const left = seconds * 1000 - (Date.now() - from);
    if (left > 0) await sleep(left);
    const cpu = browser.cpuSeconds(null) - before;
    const wall = (Date.now() - from) / 1000;
    if (phase === 'play' && isVeiledSea(await screen(page))) throw new Error('Space did not start a game');
    await page.holdKey('Escape', 50);
    await page.waitFor('!document.getElementById("ended").hidden', 10, 'the end');
    const stats = page.console.find(({ text }) => /^nakrulen: frame stats:/.test(text))?.text ?? '';
    const rate = Number((stats.match(/\(([\d.]+) a second\)/) || [])[1]);
    const p99 = Number((stats.match(/p99 ([\d.]+) ms/) || [])[1]);
    return { cpu: cpu * seconds / wall, rate, p99, dialogAfter };
  } finally {
    await browser.close();
  }
}

const servers = await Promise.all(pages.map(([, dir]) => serve(dir)));
const results = [];
for (let round = 1; round <= rounds; ++round) {
  for (const cpus of [null, twoCores]) {
    for (const [index, [name]] of pages.entries()) {
      for (const phase of ['title', 'play']) {
        const result = await measureOnce(`${servers[index].url}nakrulen.html`, phase, cpus);
        results.push({ round, cores: cpus ? `cpus ${cpus}` : 'all', name, phase, ...result });
        console.log(`round ${round}, ${cpus ? `cpus ${cpus}` : 'all cores'}, ${name}, ${phase}: ` +
          `CPU ${result.cpu.toFixed(2)} s per ${seconds} s, ${result.rate} steps/s, ` +
          `p99 ${result.p99} ms, dialog up after ${result.dialogAfter} ms`);
      }
    }
  }
}
await Promise.all(servers.map((server) => server.close()));

// The mean of the rounds, a line per page and cores.
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
console.log('\nmean of the rounds: CPU s per 10 s title / play, steps/s title / play, p99 title / play');
for (const cores of [...new Set(results.map((r) => r.cores))]) {
  for (const [name] of pages) {
    const of = (phase, key) => mean(results.filter((r) => r.cores === cores && r.name === name &&
      r.phase === phase).map((r) => r[key]));
    console.log(`${name}, ${cores}: ${of('title', 'cpu').toFixed(1)} / ${of('play', 'cpu').toFixed(1)} s, ` +
      `${of('title', 'rate').toFixed(2)} / ${of('play', 'rate').toFixed(2)}, ` +
      `${of('title', 'p99').toFixed(1)} / ${of('play', 'p99').toFixed(1)} ms, ` +
      `dialog after ${of('title', 'dialogAfter').toFixed(0)} ms`);
  }
}
