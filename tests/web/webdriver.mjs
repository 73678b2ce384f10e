// WebKit's side of the web tests (browser.mjs): Debian's WebKitWebDriver starting its
// MiniBrowser (WebKitGTK) in a private Xvfb, driven over W3C WebDriver, plain HTTP with
// fetch.  The protocol has no events and runs no script before a page's own; so the
// servers of browser.mjs put the scripts first into each page they serve (InjectedScripts):
// one that keeps the page's uncaught errors, and one that catches the page's downloads
// (a link with `download` clicked on a blob) in the page instead of the browser's
// download, which WebDriver cannot steer.
import { mkdtempSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { BasePage, InjectedScripts, Unsupported, WaitBound, endProcess, keyActions, mouseActions,
         startProcess } from './browser.mjs';

export const BrowserPath = process.env.IDEALGAS_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const MiniBrowser = process.env.IDEALGAS_MINIBROWSER ||
  ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser']
    .find(p => existsSync(p)) || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Put first into every page served while WebKit runs the tests: the page's errors kept in
// __idealgasErrors, and each download caught as {name, state, b64} in __idealgasDownloads.
const PageHooks = `(() => {
  const errors = window.__idealgasErrors = [];
  addEventListener('error', e => errors.push(String(e.error && e.error.stack || e.message)));
  addEventListener('unhandledrejection', e => errors.push('unhandled rejection: ' + String(e.reason) + ' ' + String(e.reason && e.reason.stack)));
  const consoleError = console.error;
  console.error = function (...a) { errors.push(a.map(String).join(' ')); return consoleError.apply(this, a); };
  const downloads = window.__idealgasDownloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.hasAttribute('download') || !this.href.startsWith('blob:')) return click.call(this);
    const d = { name: this.download, state: 'inProgress', b64: null };
    downloads.push(d);
    fetch(this.href).then(r => r.arrayBuffer()).then(b => {
      const a = new Uint8Array(b);
      let s = '';
      for (let i = 0; i < a.length; i += 0x8000) s += String.fromCharCode.apply(null, a.subarray(i, i + 0x8000));
      d.b64 = btoa(s);
      d.state = 'completed';
    }, e => { d.state = 'failed: ' + e; });
  };
})();`;

const NoTouch = 'WebKitGTK\'s WebDriver gives touch actions to the page as mouse events';

const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// A free port on 127.0.0.1 for the driver to listen on.
const freePort = () => new Promise((resolve, reject) => {
  const s = createServer();
  s.on('error', reject);
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

// Starts Xvfb on a free display (it writes the display's number to fd 3); resolves to
// {child, display}.
async function startXvfb(log) {
  const child = startProcess('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                             { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  child.stderr.on('data', d => log(`Xvfb: ${d}`));
  const display = await new Promise((resolve, reject) => {
    let s = '';
    child.stdio[3].on('data', d => { s += d; if (s.includes('\n')) resolve(s.trim()); });
    child.exited.then(e => reject(new Error(`Xvfb exited (${e.code ?? e.signal}) at start`)));
  });
  return { child, display: `:${display}` };
}

// Starts the driver under its own Xvfb with a home of its own; resolves to a Browser.
export async function launch() {
  for (const p of [BrowserPath, MiniBrowser])
    if (!existsSync(p)) throw new Error(`no ${p} (make deps-web)`);
  const profile = mkdtempSync(join(tmpdir(), 'idealgas-webkit-'));
  let text = '';
  const log = d => { text = (text + d).slice(-20000); };
  const xvfb = await startXvfb(log);
  const home = join(profile, 'home');
  for (const d of ['config', 'data', 'cache', 'runtime']) mkdirSync(join(home, d), { recursive: true, mode: 0o700 });
  const env = {
    ...process.env, DISPLAY: xvfb.display, HOME: home, XDG_CONFIG_HOME: join(home, 'config'),
    XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache'), XDG_RUNTIME_DIR: join(home, 'runtime'),
    NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11',
    // WebKitGTK 2.50's baseline WebAssembly compiler (BBQ) now and then computes the page
    // wrong: some 1 start of a run in 200 stops on a trap ("Out of bounds memory access"
    // in the start's loop over the molecules) or hangs, a different one each time, never
    // in chromium or firefox (1 in 25 while the screen's line drawing still called the
    // compiler's 128-bit division).  The tests run the page on JavaScriptCore's
    // interpreter and optimising compiler alone, which compile no vector code: the page
    // starts its program without vectors there (idealgas-scalar.js), as in any browser
    // that cannot compile them.
    JSC_useBBQJIT: 'false',
  };
  delete env.WAYLAND_DISPLAY;
  let driver = null, url = null;
  try {
    for (let attempt = 0; attempt < 5 && !url; ++attempt) {
      const port = await freePort();
      driver = startProcess(BrowserPath, [`--port=${port}`], { stdio: ['ignore', 'pipe', 'pipe'], env });
      driver.stdout.on('data', log);
      driver.stderr.on('data', log);
      const start = Date.now();
      for (;;) {
        const status = await fetch(`http://127.0.0.1:${port}/status`).then(r => r.ok, () => false);
        if (status) { url = `http://127.0.0.1:${port}`; break; }
        const gone = await Promise.race([driver.exited.then(() => true), new Promise(r => setTimeout(r, 20, false))]);
        if (gone || Date.now() - start > WaitBound) break;  // the port taken meanwhile: another
      }
      if (!url) await endProcess(driver, 0);
    }
    if (!url) throw new Error(`WebKitWebDriver did not start:\n${text}`);
    const r = await request(url, 'POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] },
    } } });
    const browser = new Browser(url, r.sessionId, driver, xvfb.child, profile,
                                `WebKitGTK/${r.capabilities.browserVersion} (${r.capabilities.browserName})`);
    browser.first = await browser.cmd('GET', '/window');
    await browser.cmd('POST', '/timeouts', { script: 4 * WaitBound, pageLoad: 4 * WaitBound });
    InjectedScripts.add(PageHooks);
    return browser;
  } catch (e) {
    if (driver) await endProcess(driver, 0);
    await endProcess(xvfb.child, 0);
    rmSync(profile, { recursive: true, force: true });
    throw new Error(`${e.message}\n${text}`);
  }
}

// One command: its value, or the driver's error thrown.
async function request(url, method, path, body) {
  const r = await fetch(url + path, {
    method, headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await r.text();
  let json;
  try { json = JSON.parse(text); } catch { throw new Error(`${method} ${path}: ${r.status} ${text.slice(0, 300)}`); }
  if (!r.ok || (json.value && json.value.error))
    throw new Error(`${method} ${path}: ${json.value?.error}: ${json.value?.message}`);
  return json.value;
}

class Browser {
  constructor(url, session, driver, xvfb, profile, version) {
    Object.assign(this, { url, session, driver, xvfb, profile, version });
    this.engine = 'webkit';
    this.current = null;  // the window the session's commands go to
  }
  cmd(method, path, body) { return request(this.url, method, `/session/${this.session}${path}`, body); }

  // Opens a new window on `url`; resolves to a Page once its document has loaded.  The
  // first window stays, so that closing the tests' windows never ends the session.
  async open(url) {
    const { handle } = await this.cmd('POST', '/window/new', { type: 'window' });
    const page = new Page(this, handle);
    await page.use();
    await this.cmd('POST', '/window/rect', { x: 0, y: 0, width: 1280, height: 1024 });
    await page.navigate(url);
    return page;
  }
  async close() {
    try {
      await this.cmd('DELETE', '');
    } catch { /* the browser ends with the session */ }
    InjectedScripts.delete(PageHooks);
    await endProcess(this.driver);
    await endProcess(this.xvfb, 0);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page extends BasePage {
  constructor(browser, handle) {
    // Four times the bound of a wait: without BBQ (above) the page computes several times
    // slower, most of all on a machine of two cores.
    super(4);
    this.touch = false;
    Object.assign(this, { browser, handle });
    this.scripts = [];  // the page's init scripts, in InjectedScripts while it is open
  }
  async use() {
    if (this.browser.current === this.handle) return;
    await this.browser.cmd('POST', '/window', { handle: this.handle });
    this.browser.current = this.handle;
  }
  async cmd(method, path, body) {
    await this.use();
    return this.browser.cmd(method, path, body);
  }

  async navigate(url) { await this.cmd('POST', '/url', { url }); }
  async reload() { await this.cmd('POST', '/refresh', {}); }
  async close() {
    await this.cmd('DELETE', '/window');
    // The session's commands go to the first window again (a new window needs one).
    await this.browser.cmd('POST', '/window', { handle: this.browser.first });
    this.browser.current = this.browser.first;
    for (const s of this.scripts) InjectedScripts.delete(s);
  }

  // Evaluates the expression in the page (awaiting a promise) and returns its value.
  async eval(expression) {
    try {
      return await this.cmd('POST', '/execute/sync', { script: 'return (0, eval)(arguments[0]);', args: [expression] });
    } catch (e) {
      throw new Error(`in the page: ${expression.slice(0, 200)}\n  ${e.message}`);
    }
  }
  async failures() {
    return (await this.eval('window.__idealgasErrors || []')) || [];
  }

  async chooseFile(selector, path) {
    const element = await this.cmd('POST', '/element', { using: 'css selector', value: selector });
    await this.cmd('POST', `/element/${element[ElementKey]}/value`, { text: path });
  }

  async actions(actions) {
    await this.cmd('POST', '/actions', { actions });
    await this.cmd('DELETE', '/actions');
  }
  // WebDriver sets the window's outer size: the viewport is that less the window's own
  // parts, measured and made up for until the page's inner size is the one asked for.
  // The page learns of a new size a while after the command returns (the X server and
  // GTK in between, slower on a busy machine): each size is read once it has held for
  // three reads 50 ms apart (or after 5 s).
  async setViewport(width, height) {
    const settled = async () => {
      let last = '', same = 0, size = null;
      for (const end = Date.now() + 5000; Date.now() < end && same < 3;) {
        await new Promise(r => setTimeout(r, 50));
        size = await this.eval('[innerWidth, innerHeight]');
        same = String(size) === last ? same + 1 : 1;
        last = String(size);
        if (size[0] === width && size[1] === height) break;
      }
      return size;
    };
    let [w, h] = [width, height];
    for (let k = 0; k < 4; ++k) {
      await this.cmd('POST', '/window/rect', { width: w, height: h });
      const [iw, ih] = await settled();
      if (iw === width && ih === height) return;
      [w, h] = [w + width - iw, h + height - ih];
    }
    throw new Error(`the window gives no viewport of ${width} x ${height}`);
  }
  async screenshot() { return Buffer.from(await this.cmd('GET', '/screenshot'), 'base64'); }
  async press(key) { await this.actions(keyActions(key)); }
  // Tab as a keyboard's; Shift+Tab reaches the page as the key "Unidentified" (code Tab),
  // which no page takes for Tab, and the browser moves the focus.
  async pressTab(shift = false) {
    if (shift) throw new Unsupported('WebKitGTK\'s WebDriver gives Shift+Tab as the key "Unidentified"');
    await this.press('Tab');
  }
  async mouseClick(x, y) { await this.actions(mouseActions([[x, y]], true)); }
  async mouseDrag(points) { await this.actions(mouseActions(points, true)); }
  // WebKitGTK's WebDriver takes touch actions but gives them to the page as the mouse's
  // events (pointerType "mouse", no touch events, one pointer for two fingers).
  async touchTap() { throw new Unsupported(NoTouch); }
  async touchDrag() { throw new Unsupported(NoTouch); }
  async touchPinch() { throw new Unsupported(NoTouch); }

  // Runs `source` first in each page served while this one is open (the servers put it in).
  async addInitScript(source) {
    this.scripts.push(source);
    InjectedScripts.add(source);
  }
  async bringToFront() {
    await this.browser.cmd('POST', '/window', { handle: this.handle });
    this.browser.current = this.handle;
  }

  // The downloads caught in this page, in order: {name, state, index}.
  async downloads() {
    return this.eval('(window.__idealgasDownloads || []).map((d, index) => ({ name: d.name, state: d.state, index }))');
  }
  async downloadBytes(d) {
    return Buffer.from(await this.eval(`window.__idealgasDownloads[${d.index}].b64`), 'base64');
  }
}
