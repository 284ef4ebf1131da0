// SPDX-License-Identifier: MIT
// A real browser for the web build's tests: Debian's Chromium, headless, driven through the
// DevTools protocol over a pipe (no WebSocket, no npm package), the page served from a local
// server; canvas screenshots decoded to pixels.
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, readdirSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The browser: NAKRULEN_CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  const named = process.env.NAKRULEN_CHROMIUM;
  if (named) return named;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set NAKRULEN_CHROMIUM');
}

const contentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves a folder on 127.0.0.1 at a free port, and beside it the files of `extra` (an
// address's path, "/recordings/demo.txt", to a file); resolves to { url, close }.
export function serve(folder, extra = {}) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const asked = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const path = extra[asked] || normalize(join(root, asked));
    if (!(extra[asked] || path.startsWith(root)) || !existsSync(path) || !statSync(path).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[extname(path)] || 'application/octet-stream' });
    response.end(readFileSync(path));
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => done({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((closed) => server.close(closed)),
    }));
  });
}

// Headless Chromium with the DevTools protocol on file descriptors 3 (to it) and 4 (from it).
export class Browser {
  // extraArgs: more of Chromium's switches (--disable-software-rasterizer: no WebGL at all);
  // cpus: the processors (taskset's list, e.g. "2,3") it is kept to, null for all.
  static async launch(extraArgs = [], { cpus = null } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'nakrulen-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=800,800',
      ...extraArgs,
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    // Where no session gives it a runtime folder, the sound server's client makes one in the
    // temporary folder and leaves it there: give it one inside the profile, which goes.
    const runtime = join(profile, 'runtime');
    mkdirSync(runtime, { mode: 0o700 });
    const command = cpus ? ['taskset', ['-c', cpus, findChromium(), ...args, 'about:blank']]
      : [findChromium(), [...args, 'about:blank']];
    const child = spawn(...command, {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      env: { ...process.env, XDG_RUNTIME_DIR: runtime },
    });
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise((done) => child.on('exit', done));
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-20000); });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.fail(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.done(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((done, fail) => {
      this.pending.set(id, { done, fail, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab, attached: resolves to a Page.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.push((message) => { if (message.sessionId === sessionId) page.event(message); });
    await page.start();
    return page;
  }

  // The CPU seconds (user and system) so far of this browser's processes of a type
  // ('renderer', 'gpu-process'; null: every process of it, the browser's own too), from /proc.
  cpuSeconds(type) {
    const ticks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());
    let total = 0;
    for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
      try {
        const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        if (!command.includes(this.profile)) continue;
        if (type !== null && !command.includes(`--type=${type}`)) continue;
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        total += (Number(fields[11]) + Number(fields[12])) / ticks;  // utime, stime
      } catch {
        // gone meanwhile
      }
    }
    return total;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), sleep(3000)]);
    } catch {
      // already going
    }
    await Promise.race([this.exited, sleep(5000)]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];  // { type, text }
    this.errors = [];   // what the browser reported as an error
    this.fingers = [];  // the ids of the fingers on the screen (touch)
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async start() {
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Page.enable');
    // A headless tab never has the focus to lose: the game stays the active application.
    await this.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await this.send('Emulation.setDeviceMetricsOverride',
      { width: 800, height: 800, deviceScaleFactor: 1, mobile: false });
  }

  // A phone's screen of width x height CSS pixels (three device pixels each), touch only.
  async emulatePhone(width, height) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: 3, mobile: true,
      screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 }
        : { type: 'portraitPrimary', angle: 0 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // The fingers on the screen after a change: points [{ x, y, id }], every finger still down
  // (one missing since the last call is lifted; none: all are).
  touch(points) {
    const type = points.length === 0 ? 'touchEnd'
      : points.some((point) => !this.fingers.includes(point.id)) ? 'touchStart' : 'touchMove';
    this.fingers = points.map((point) => point.id);
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(({ x, y, id }) => ({ x, y, id, radiusX: 4, radiusY: 4 })),
    });
  }

  // A finger on x, y for ms milliseconds, alone.
  async tap(x, y, ms = 150) {
    await this.touch([{ x, y, id: 1 }]);
    await sleep(ms);
    await this.touch([]);
  }

  event({ method, params }) {
    if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((arg) => arg.value ?? arg.description ?? '').join(' ');
      this.console.push({ type: params.type, text });
      if (params.type === 'error' || params.type === 'assert') this.errors.push(`console: ${text}`);
    } else if (method === 'Runtime.exceptionThrown') {
      const details = params.exceptionDetails;
      this.errors.push(`exception: ${details.exception?.description ?? details.text}`);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      this.errors.push(`log: ${params.entry.text} ${params.entry.url ?? ''}`.trim());
    } else if (method === 'Page.javascriptDialogOpening') {
      this.errors.push(`alert: ${params.message}`);
      this.send('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
    }
  }

  async goto(url) {
    const loaded = new Promise((done) => {
      const listener = (message) => {
        if (message.sessionId === this.sessionId && message.method === 'Page.loadEventFired') {
          this.browser.listeners.splice(this.browser.listeners.indexOf(listener), 1);
          done();
        }
      };
      this.browser.listeners.push(listener);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`evaluate ${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  // Waits up to seconds for expression to be truthy; resolves to its value.
  async waitFor(expression, seconds, what) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      await sleep(50);
    }
  }

  // The page rectangle of the first element matching selector.
  rect(selector) {
    return this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
      .getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);
  }

  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent',
      { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await sleep(60);
    await this.send('Input.dispatchMouseEvent',
      { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }

  // Holds a key for ms milliseconds (the game reads the keyboard once a step), or with
  // until given, until that resolves truthy (at most ms milliseconds).
  async holdKey(key, ms = 100, until = null) {
    const keys = {
      Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
      KeyZ: { key: 'z', code: 'KeyZ', keyCode: 90, text: 'z' },
      KeyF: { key: 'f', code: 'KeyF', keyCode: 70, text: 'f' },
      ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
      ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
      Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
      Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
    };
    const { key: name, code, keyCode, text } = keys[key];
    const common = { key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...common, text });
    if (until) {
      for (const deadline = Date.now() + ms; Date.now() < deadline && !(await until());) await sleep(20);
    } else {
      await sleep(ms);
    }
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  // A screenshot of a page rectangle, scaled by clip.scale (1 when not given):
  // { width, height, png, pixel(x, y) -> [r, g, b] }.
  async screenshot(clip) {
    const { data } = await this.send('Page.captureScreenshot',
      { format: 'png', clip: { scale: 1, ...clip }, captureBeyondViewport: false });
    const png = Buffer.from(data, 'base64');
    return { png, ...decodePng(png) };
  }
}

// The pixels of an 8-bit RGB or RGBA PNG (what Chromium's screenshots are).
export function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error('an unexpected PNG layout');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = value & 0xFF;
    }
  }
  return {
    width, height,
    pixel: (x, y) => {
      const at = y * stride + x * channels;
      return [pixels[at], pixels[at + 1], pixels[at + 2]];
    },
  };
}
