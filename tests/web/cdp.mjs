// Chromium's side of the web tests (browser.mjs): Debian's chromium, headless, driven
// over the DevTools protocol through a pipe (JSON messages ended by NUL on the child's
// fds 3 and 4).  Downloads are the browser's own, saved into the profile
// (Browser.setDownloadBehavior); touches are Input.dispatchTouchEvent's.
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { BasePage, KeyOf, ShiftKey, endProcess, pinchPoints, startProcess } from './browser.mjs';

export const BrowserPath = process.env.IDEALGAS_CHROMIUM || '/usr/bin/chromium';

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
  if (!existsSync(BrowserPath)) throw new Error(`no browser at ${BrowserPath} (make deps-web)`);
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
  const child = startProcess(BrowserPath, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', d => { log = (log + d).slice(-20000); });
  const exited = child.exited;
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

class Browser {
  constructor(conn, child, profile, version, exited, log) {
    Object.assign(this, { conn, child, profile, exited, log });
    this.engine = 'chromium';
    this.version = version.product;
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
    await endProcess(this.child);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page extends BasePage {
  constructor(browser, targetId, sessionId) {
    super();
    Object.assign(this, { browser, targetId, sessionId });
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

  // The viewport's size, CSS px (one device pixel each), as a screen of that size would
  // have it; the page sees a resize.
  async setViewport(width, height) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  }
  // The viewport as the browser shows it, PNG bytes.
  async screenshot() {
    return Buffer.from((await this.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  }

  // Types one key as a keyboard would: keyDown (with its text) and keyUp; Shift held
  // around it for ShiftTab.
  async press(key) {
    const k = KeyOf(key);
    const modifiers = k.shift ? 8 : 0;
    const raw = (type, c, m = modifiers) => this.send('Input.dispatchKeyEvent', {
      type, key: c.key, code: c.code, windowsVirtualKeyCode: c.vk, nativeVirtualKeyCode: c.vk, modifiers: m });
    if (k.shift) await raw('rawKeyDown', ShiftKey);
    await this.send('Input.dispatchKeyEvent', {
      type: k.text ? 'keyDown' : 'rawKeyDown', key: k.key, code: k.code, text: k.text,
      unmodifiedText: k.text, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk, modifiers,
    });
    await raw('keyUp', k);
    if (k.shift) await raw('keyUp', ShiftKey, 0);
  }

  // The mouse's left button pressed and released at (x, y), CSS pixels in the viewport;
  // pressed at the first of `points`, moved along them, released at the last.
  async mouseClick(x, y) { await this.mouseDrag([[x, y]]); }
  async mouseDrag(points) {
    const mouse = (type, [x, y], buttons) => this.send('Input.dispatchMouseEvent', {
      type, x, y, button: 'left', buttons, clickCount: 1 });
    await mouse('mouseMoved', points[0], 0);
    await mouse('mousePressed', points[0], 1);
    for (const p of points.slice(1)) await mouse('mouseMoved', p, 1);
    await mouse('mouseReleased', points.at(-1), 0);
  }

  // Fingers on the page (touch emulation on meanwhile): a tap at (x, y), one finger along
  // `points`, two fingers about (cx, cy) from `from` to `to` pixels apart.
  async touchTap(x, y) { await this.touches([[[x, y]]]); }
  async touchDrag(points) { await this.touches([points]); }
  async touchPinch(cx, cy, from, to) { await this.touches(pinchPoints(cx, cy, from, to)); }
  async touches(fingers) {
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: fingers.length });
    const at = t => fingers.map((f, id) => ({ x: f[Math.min(t, f.length - 1)][0], y: f[Math.min(t, f.length - 1)][1], id }));
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
    const ticks = Math.max(...fingers.map(f => f.length));
    for (let t = 1; t < ticks; ++t) await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(t) });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  }

  // Runs `source` in each new document of this tab before the page's own scripts.
  async addInitScript(source) {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source });
  }
  // Makes this tab the one in front (a tab behind another has no animation frames).
  async bringToFront() { await this.send('Page.bringToFront'); }

  async whenLoaded(action) {
    const loaded = this.browser.conn.once('Page.loadEventFired', this.sessionId);
    await action();
    await loaded;
  }

  // The downloads begun in the browser, in order: {name, state ('completed' once the
  // file is saved), path}.
  async downloads() { return this.browser.downloaded; }

  // The main thread's time in tasks and the clock, in seconds (Performance.getMetrics).
  async taskClock() {
    await this.send('Performance.enable', {});
    const m = Object.fromEntries((await this.send('Performance.getMetrics', {})).metrics.map(x => [x.name, x.value]));
    return { task: m.TaskDuration, clock: m.Timestamp };
  }

  // What the browser finds wrong in the page's manifest and against installing it.
  async manifestErrors() { return (await this.send('Page.getAppManifest')).errors; }
  async installabilityErrors() { return (await this.send('Page.getInstallabilityErrors')).installabilityErrors; }
}
