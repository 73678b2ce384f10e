// The browser side of the web tests: Debian's chromium, headless, driven over the
// DevTools protocol through a pipe (JSON messages ended by NUL on the child's fds 3
// and 4), and a static server of build-web/ on 127.0.0.1.  No npm package.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';

import { pixelDifference } from './png.mjs';

export const ChromiumPath = process.env.IDEALGAS_CHROMIUM || '/usr/bin/chromium';

// Bounds of every wait (ms): only to stop a hung test with a clear message, never a
// measure of speed.
export const WaitBound = Number(process.env.IDEALGAS_WEB_WAIT_MS || 120000);

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.css': 'text/css', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of `root` on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(root) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    let file = join(root, path);
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!existsSync(file)) { res.writeHead(404).end('not found'); return; }
    res.writeHead(200, {
      'Content-Type': Types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    res.end(readFileSync(file));
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise(r => { server.close(r); server.closeAllConnections(); }),
    }));
  });
}

// One DevTools connection over the pipe: send(method, params, sessionId) -> result.
class Connection {
  constructor(writable, readable) {
    this.out = writable;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    readable.on('data', chunk => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    readable.on('close', () => {
      for (const { reject, method } of this.pending.values())
        reject(new Error(`the browser closed the pipe during ${method}`));
      this.pending.clear();
    });
  }
  dispatch(message) {
    if (message.id !== undefined) {
      const p = this.pending.get(message.id);
      if (!p) return;
      this.pending.delete(message.id);
      if (message.error) p.reject(new Error(`${p.method}: ${message.error.message}`));
      else p.resolve(message.result);
    } else {
      for (const l of this.listeners) l(message);
    }
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.out.write(JSON.stringify(message) + '\0');
    });
  }
  // Resolves with the first event `method` (of `sessionId`) that `accept` takes.
  once(method, sessionId, accept = () => true) {
    return new Promise(resolve => {
      const l = m => {
        if (m.method === method && (!sessionId || m.sessionId === sessionId) && accept(m.params)) {
          this.listeners.splice(this.listeners.indexOf(l), 1);
          resolve(m.params);
        }
      };
      this.listeners.push(l);
    });
  }
}

// Starts chromium headless with a fresh profile; resolves to a Browser.
export async function launch() {
  if (!existsSync(ChromiumPath)) throw new Error(`no browser at ${ChromiumPath} (make deps-web)`);
  const profile = mkdtempSync(join(tmpdir(), 'idealgas-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--mute-audio',
    // A page in the background must not be slowed down: the tests open one at a time.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=1280,1024',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const child = spawn(ChromiumPath, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', d => { log = (log + d).slice(-20000); });
  const exited = new Promise(r => child.on('exit', (code, signal) => r({ code, signal })));
  const conn = new Connection(child.stdio[3], child.stdio[4]);
  const version = await Promise.race([
    conn.send('Browser.getVersion'),
    exited.then(e => { throw new Error(`chromium exited (${e.code ?? e.signal}) at start:\n${log}`); }),
  ]);
  // Downloads go into the profile, each named by its id (never into a home directory).
  const downloads = join(profile, 'downloads');
  await conn.send('Browser.setDownloadBehavior',
                  { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  const browser = new Browser(conn, child, profile, version, exited, () => log);
  browser.downloads = downloads;
  browser.downloaded = [];  // {name, path, state} of every download begun
  conn.listeners.push(m => {
    if (m.method === 'Browser.downloadWillBegin')
      browser.downloaded.push({ guid: m.params.guid, name: m.params.suggestedFilename,
                                path: join(downloads, m.params.guid), state: 'inProgress' });
    if (m.method === 'Browser.downloadProgress') {
      const d = browser.downloaded.find(x => x.guid === m.params.guid);
      if (d) d.state = m.params.state;
    }
  });
  return browser;
}

export class Browser {
  constructor(conn, child, profile, version, exited, log) {
    Object.assign(this, { conn, child, profile, version, exited, log });
  }
  // Opens a new tab on `url`; resolves to a Page once its document has loaded.
  async open(url) {
    const { targetId } = await this.conn.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.conn.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    this.conn.listeners.push(m => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown')
        page.errors.push(m.params.exceptionDetails.exception?.description ||
                         m.params.exceptionDetails.text);
      if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
        page.errors.push(m.params.args.map(a => a.value ?? a.description).join(' '));
    });
    await page.navigate(url);
    return page;
  }
  async close() {
    try {
      await Promise.race([this.conn.send('Browser.close'), this.exited]);
    } catch { /* the pipe closes as the browser ends */ }
    const stopped = await Promise.race([this.exited, new Promise(r => setTimeout(r, 10000, null))]);
    if (!stopped) this.child.kill('SIGKILL');
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    Object.assign(this, { browser, targetId, sessionId });
    this.errors = [];
  }
  send(method, params) { return this.browser.conn.send(method, params, this.sessionId); }

  async navigate(url) {
    const loaded = this.browser.conn.once('Page.loadEventFired', this.sessionId);
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`cannot open ${url}: ${r.errorText}`);
    await loaded;
  }
  async reload() {
    const loaded = this.browser.conn.once('Page.loadEventFired', this.sessionId);
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }
  async close() { await this.browser.conn.send('Target.closeTarget', { targetId: this.targetId }); }

  // Clicks the element `selector` (as a script's click, with a user gesture).
  async click(selector) {
    await this.eval(`document.querySelector(${JSON.stringify(selector)}).click()`);
  }

  // Puts the file at `path` into the file input `selector`, as a user choosing it.
  async chooseFile(selector, path) {
    const { root } = await this.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    if (!nodeId) throw new Error(`no ${selector} on the page`);
    await this.send('DOM.setFileInputFiles', { files: [path], nodeId });
  }

  // Evaluates the expression in the page (awaiting a promise) and returns its value.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true, userGesture: true,
    });
    if (r.exceptionDetails)
      throw new Error(`in the page: ${expression.slice(0, 200)}\n  ` +
                      (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }

  // window.idealgasState(), with the box view's state (window.idealgasView) as `view`.
  state() {
    return this.eval('window.idealgasState ? Object.assign(window.idealgasState(), ' +
                     '{view: window.idealgasView ? window.idealgasView() : null}) : null');
  }

  // Polls `test(state)` until it holds (each poll after the page's next animation
  // frame); fails after WaitBound ms with `what` and the last state seen.
  async waitFor(what, test, bound = WaitBound) {
    const start = Date.now();
    let s;
    for (;;) {
      s = await this.state();
      if (s && test(s)) return s;
      if (this.errors.length) throw new Error(`the page failed while waiting for ${what}: ${this.errors.join('\n')}`);
      if (Date.now() - start > bound)
        throw new Error(`waited ${bound / 1000} s for ${what}; the state is ${JSON.stringify(s)}`);
      await this.eval('new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)))');
    }
  }

  // Polls the async `test()` (each poll after the page's next animation frame) until
  // it holds; fails after `bound` ms with `what` and `why()`, the last thing seen.
  async poll(what, test, why = () => '', bound = WaitBound) {
    const start = Date.now();
    for (;;) {
      if (await test()) return;
      if (this.errors.length) throw new Error(`the page failed while waiting for ${what}: ${this.errors.join('\n')}`);
      if (Date.now() - start > bound) throw new Error(`waited ${bound / 1000} s for ${what}: ${why()}`);
      await this.eval('new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)))');
    }
  }

  // Waits until the canvas shows `picture` ({width, height, rgba}), pixel for pixel.
  async pollCanvas(what, picture) {
    let seen = null;
    await this.poll(`${what} on the canvas`, async () =>
      pixelDifference(seen = await this.canvasPixels(), picture) === null,
      () => `the canvas is not the desktop's picture: ${pixelDifference(seen, picture)}`);
  }

  // The pixels of the canvas #id (the program's 640 x 480 screen unless told) as RGBA bytes.
  async canvasPixels(id = 'screen') {
    const b64 = await this.eval(`(() => {
      const c = document.getElementById(${JSON.stringify(id)});
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return [c.width, c.height, btoa(s)];
    })()`);
    return { width: b64[0], height: b64[1], rgba: Buffer.from(b64[2], 'base64') };
  }

  // The window's inner size, CSS px (one device pixel each), as a screen of that size
  // would have it; the page sees a resize.
  async setViewport(width, height) {
    await this.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: 1, mobile: false });
  }

  // Tab (with Shift: Shift+Tab) as a keyboard types it, the browser moving the focus.
  async pressTab(shift = false) {
    const k = { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, nativeVirtualKeyCode: 9,
                modifiers: shift ? 8 : 0 };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...k });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
  }

  // Types one key as a keyboard would: keyDown (with its text) and keyUp.
  async press(key) {
    const k = KeyOf(key);
    await this.send('Input.dispatchKeyEvent', {
      type: k.text ? 'keyDown' : 'rawKeyDown', key: k.key, code: k.code, text: k.text,
      unmodifiedText: k.text, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk,
    });
    await this.send('Input.dispatchKeyEvent', {
      type: 'keyUp', key: k.key, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk,
    });
  }

  // One finger put down at (x, y) and lifted: a tap.
  touchTap(x, y) {
    return touches(this, async touch => {
      await touch({ type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
      await touch({ type: 'touchEnd', touchPoints: [] });
    });
  }
  // One finger put down at the first of `points` ([[x, y], ...]), moved through the others
  // and lifted at the last.
  touchDrag(points) {
    return touches(this, async touch => {
      const at = ([x, y]) => [{ x, y, id: 0 }];
      await touch({ type: 'touchStart', touchPoints: at(points[0]) });
      for (const p of points.slice(1)) await touch({ type: 'touchMove', touchPoints: at(p) });
      await touch({ type: 'touchEnd', touchPoints: [] });
    });
  }
  // Two fingers put down across (cx, cy), fromDistance apart on a level, moved in four
  // steps until they are toDistance apart, and lifted.
  touchPinch(cx, cy, fromDistance, toDistance) {
    return touches(this, async touch => {
      const fingers = d => [{ x: cx - d / 2, y: cy, id: 0 }, { x: cx + d / 2, y: cy, id: 1 }];
      await touch({ type: 'touchStart', touchPoints: fingers(fromDistance) });
      for (let k = 1; k <= 4; ++k)
        await touch({ type: 'touchMove', touchPoints: fingers(fromDistance + (toDistance - fromDistance) * k / 4) });
      await touch({ type: 'touchEnd', touchPoints: [] });
    });
  }
}

// Touches of a touch screen (Input.dispatchTouchEvent) for `page`, at CSS pixels of the
// viewport: the page sees them as the touch events and the pointer events of fingers.  The
// touch screen is emulated while they last.
async function touches(page, body) {
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
  try {
    await body(events => page.send('Input.dispatchTouchEvent', events));
  } finally {
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  }
}

const Named = {
  Enter: { key: 'Enter', code: 'Enter', vk: 13, text: '\r' },
  Esc: { key: 'Escape', code: 'Escape', vk: 27 },
  Backspace: { key: 'Backspace', code: 'Backspace', vk: 8 },
  Tab: { key: 'Tab', code: 'Tab', vk: 9 },
  Space: { key: ' ', code: 'Space', vk: 32, text: ' ' },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', vk: 37 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', vk: 39 },
  Home: { key: 'Home', code: 'Home', vk: 36 },
  End: { key: 'End', code: 'End', vk: 35 },
  PgUp: { key: 'PageUp', code: 'PageUp', vk: 33 },
  PgDn: { key: 'PageDown', code: 'PageDown', vk: 34 },
  Ins: { key: 'Insert', code: 'Insert', vk: 45 },
  Del: { key: 'Delete', code: 'Delete', vk: 46 },
};
for (let n = 1; n <= 10; ++n) Named[`F${n}`] = { key: `F${n}`, code: `F${n}`, vk: 111 + n };

// A key named as in the script notation ('a', 'Ä', '7', 'Enter', 'Down', 'F1').
function KeyOf(name) {
  if (Named[name]) return Named[name];
  if ([...name].length !== 1) throw new Error(`no such key: ${name}`);
  const upper = name.toUpperCase();
  let code = '', vk = 0;
  if (/^[A-Z]$/.test(upper)) { code = `Key${upper}`; vk = upper.charCodeAt(0); }
  else if (/^[0-9]$/.test(name)) { code = `Digit${name}`; vk = name.charCodeAt(0); }
  return { key: name, code, vk, text: name };
}

// Splits keys in the script notation into key names: 'n B 300<Enter>' ->
// ['n', 'B', '3', '0', '0', 'Enter'] (no wait or png steps here).
export function KeyNames(keys) {
  const out = [];
  for (const token of keys.trim().split(/\s+/)) {
    for (const m of token.matchAll(/<([A-Za-z0-9]+)>|(.)/gu)) out.push(m[1] ?? m[2]);
  }
  return out;
}
