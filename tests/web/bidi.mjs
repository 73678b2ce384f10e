// Firefox's side of the web tests (browser.mjs): Debian's firefox-esr, headless, driven
// over WebDriver BiDi, which it has built in (--remote-debugging-port; the session's
// WebSocket at ws://127.0.0.1:PORT/session, websocket.mjs).  A fresh profile in a
// temporary folder with its prefs in user.js; downloads are the browser's own, saved into
// the profile (browser.setDownloadBehavior) and told by browsingContext.downloadEnd.
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { BasePage, WaitBound, endProcess, keyActions, mouseActions, pinchPoints, startProcess,
         touchActions } from './browser.mjs';
import { openWebSocket } from './websocket.mjs';

export const BrowserPath = process.env.IDEALGAS_FIREFOX || '/usr/bin/firefox-esr';

// The profile's prefs.  The canvas must give its pixels as they are: no fingerprinting
// protection (which adds noise to getImageData), set off although a fresh profile has it
// off.  No first-run pages, updates or reports; the viewport as chromium's window.
const Prefs = {
  'privacy.resistFingerprinting': false,
  'privacy.fingerprintingProtection': false,
  'privacy.fingerprintingProtection.pbmode': false,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.disabledForTesting': true,
  'browser.tabs.warnOnClose': false,
  // A download begun must not open the downloads panel, which takes the keyboard's focus
  // from the page.
  'browser.download.alwaysOpenPanel': false,
  // A tab behind another keeps its timers at full rate (the tests open one at a time).
  'dom.min_background_timeout_value': 4,
  'dom.timeout.enable_budget_timer_throttling': false,
};

// One BiDi session: send(method, params) -> result; events to the listeners.
class Connection {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = text => {
      const m = JSON.parse(text);
      if (m.id !== undefined && this.pending.has(m.id)) {
        const p = this.pending.get(m.id);
        this.pending.delete(m.id);
        if (m.type === 'error') p.reject(new Error(`${p.method}: ${m.error}: ${m.message}`));
        else p.resolve(m.result);
      } else if (m.type === 'event') {
        for (const l of [...this.listeners]) l(m);
      }
    };
    ws.onclose = () => {
      for (const { reject, method } of this.pending.values())
        reject(new Error(`the browser closed the connection during ${method}`));
      this.pending.clear();
    };
  }
  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }
  // Resolves with the first event `method` that `accept` takes.
  once(method, accept = () => true) {
    return new Promise(resolve => {
      const l = m => {
        if (m.method === method && accept(m.params)) {
          this.listeners.splice(this.listeners.indexOf(l), 1);
          resolve(m.params);
        }
      };
      this.listeners.push(l);
    });
  }
}

// A value as BiDi serialises it, back as JavaScript's.
function valueOf(r) {
  switch (r.type) {
    case 'undefined': return undefined;
    case 'null': return null;
    case 'string': case 'boolean': return r.value;
    case 'number':
      return typeof r.value === 'number' ? r.value : { NaN, '-0': -0, Infinity, '-Infinity': -Infinity }[r.value];
    case 'bigint': return BigInt(r.value);
    case 'array': return r.value.map(valueOf);
    case 'object': return Object.fromEntries(r.value.map(([k, v]) => [typeof k === 'string' ? k : valueOf(k), valueOf(v)]));
    default: return {};  // a node, a function: as the DevTools protocol's value, nothing
  }
}

// Starts firefox headless with a fresh profile; resolves to a Browser.
export async function launch() {
  if (!existsSync(BrowserPath)) throw new Error(`no browser at ${BrowserPath} (make deps-web)`);
  const profile = mkdtempSync(join(tmpdir(), 'idealgas-firefox-'));
  writeFileSync(join(profile, 'user.js'),
                Object.entries(Prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
  const child = startProcess(BrowserPath, ['--headless', '--remote-debugging-port=0', '--no-remote',
                                           '--profile', profile, 'about:blank'],
                             { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
  let log = '';
  const listening = new Promise((resolve, reject) => {
    const on = d => {
      log = (log + d).slice(-20000);
      const m = log.match(/WebDriver BiDi listening on (ws:\/\/[^\s]+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    };
    child.stdout.on('data', on);
    child.stderr.on('data', on);
    child.exited.then(e => reject(new Error(`firefox exited (${e.code ?? e.signal}) at start:\n${log}`)));
    const timer = setTimeout(() => reject(new Error(`firefox did not open its WebDriver BiDi port:\n${log}`)), WaitBound);
  });
  let conn;
  try {
    conn = new Connection(await openWebSocket(`${await listening}/session`));
  } catch (e) {
    await endProcess(child, 0);
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const { capabilities } = await conn.send('session.new', { capabilities: { alwaysMatch: {} } });
  await conn.send('session.subscribe', { events: ['log.entryAdded', 'browsingContext.load',
                                                   'browsingContext.downloadWillBegin', 'browsingContext.downloadEnd'] });
  const downloads = join(profile, 'downloads');
  await conn.send('browser.setDownloadBehavior', { downloadBehavior: { type: 'allowed', destinationFolder: downloads } });
  const browser = new Browser(conn, child, profile, `Firefox/${capabilities.browserVersion}`);
  browser.downloaded = [];  // {name, path, state, url} of every download begun
  conn.listeners.push(m => {
    if (m.method === 'browsingContext.downloadWillBegin')
      browser.downloaded.push({ name: m.params.suggestedFilename, url: m.params.url, state: 'inProgress', path: null });
    if (m.method === 'browsingContext.downloadEnd') {
      const d = browser.downloaded.findLast(x => x.url === m.params.url && x.state === 'inProgress');
      if (d) Object.assign(d, { state: m.params.status === 'complete' ? 'completed' : m.params.status, path: m.params.filepath });
    }
    if (m.method === 'log.entryAdded' && m.params.level === 'error') {
      const page = browser.pages.get(m.params.source?.context);
      if (page) page.errors.push(m.params.stackTrace ? `${m.params.text} (${JSON.stringify(m.params.stackTrace.callFrames?.[0] ?? {})})` : m.params.text);
    }
  });
  // The tab the browser opened with stays, so that closing the tests' tabs never ends it.
  return browser;
}

class Browser {
  constructor(conn, child, profile, version) {
    Object.assign(this, { conn, child, profile, version });
    this.engine = 'firefox';
    this.pages = new Map();
  }
  // Opens a new tab on `url`; resolves to a Page once its document has loaded.
  async open(url) {
    const { context } = await this.conn.send('browsingContext.create', { type: 'tab' });
    const page = new Page(this, context);
    this.pages.set(context, page);
    await this.conn.send('browsingContext.setViewport', { context, viewport: { width: 1280, height: 1024 } });
    await page.navigate(url);
    return page;
  }
  async close() {
    try {
      await Promise.race([this.conn.send('browser.close'), this.child.exited]);
    } catch { /* the connection closes as the browser ends */ }
    this.conn.ws.close();
    await endProcess(this.child);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page extends BasePage {
  constructor(browser, context) {
    super();
    Object.assign(this, { browser, context });
  }
  send(method, params) { return this.browser.conn.send(method, params); }

  async navigate(url) {
    await this.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' });
  }
  // (Without ignoreCache, which firefox does not take yet: the server forbids caching.)
  async reload() {
    await this.send('browsingContext.reload', { context: this.context, wait: 'complete' });
  }
  async close() {
    await this.send('browsingContext.close', { context: this.context });
    this.browser.pages.delete(this.context);
  }

  // Evaluates the expression in the page (awaiting a promise) and returns its value.
  async eval(expression) {
    const r = await this.send('script.evaluate', {
      expression, target: { context: this.context }, awaitPromise: true, resultOwnership: 'none',
      userActivation: true,
    });
    if (r.type === 'exception')
      throw new Error(`in the page: ${expression.slice(0, 200)}\n  ${r.exceptionDetails.text}`);
    return valueOf(r.result);
  }

  // Puts the file at `path` into the file input `selector`, as a user choosing it.
  async chooseFile(selector, path) {
    const r = await this.send('script.evaluate', {
      expression: `document.querySelector(${JSON.stringify(selector)})`, target: { context: this.context },
      awaitPromise: false, resultOwnership: 'root',
    });
    if (r.type !== 'success' || r.result.type !== 'node') throw new Error(`no ${selector} on the page`);
    await this.send('input.setFiles', { context: this.context, element: { sharedId: r.result.sharedId }, files: [path] });
  }

  async actions(actions) {
    await this.send('input.performActions', { context: this.context, actions });
    await this.send('input.releaseActions', { context: this.context });
  }
  // Types one key as a keyboard would (input.performActions).
  async setViewport(width, height) {
    await this.send('browsingContext.setViewport', { context: this.context, viewport: { width, height } });
  }
  async screenshot() {
    const { data } = await this.send('browsingContext.captureScreenshot', { context: this.context });
    return Buffer.from(data, 'base64');
  }
  async press(key) { await this.actions(keyActions(key)); }
  async mouseClick(x, y) { await this.actions(mouseActions([[x, y]])); }
  async mouseDrag(points) { await this.actions(mouseActions(points)); }
  async touchTap(x, y) { await this.actions(touchActions([[[x, y]]])); }
  async touchDrag(points) { await this.actions(touchActions([points])); }
  async touchPinch(cx, cy, from, to) { await this.actions(touchActions(pinchPoints(cx, cy, from, to))); }

  // Runs `source` in each new document of this tab before the page's own scripts.
  async addInitScript(source) {
    await this.send('script.addPreloadScript', { functionDeclaration: `() => {\n${source}\n}`, contexts: [this.context] });
  }
  async bringToFront() { await this.send('browsingContext.activate', { context: this.context }); }

  async whenLoaded(action) {
    const loaded = this.browser.conn.once('browsingContext.load', p => p.context === this.context);
    await action();
    await loaded;
  }

  async downloads() { return this.browser.downloaded; }
}
