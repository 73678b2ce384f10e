// The browser side of the web tests: a static server of build-web/ on 127.0.0.1, and one
// Browser/Page interface over three engines, each driven over its own protocol by a file
// of its own (no npm package):
//   chromium  Debian's chromium, headless, the DevTools protocol over a pipe (cdp.mjs)
//   firefox   Debian's firefox-esr, headless, WebDriver BiDi over a WebSocket (bidi.mjs)
//   webkit    Debian's WebKitWebDriver with its MiniBrowser under a private Xvfb,
//             W3C WebDriver over HTTP (webdriver.mjs)
// What the tests use of a Page: navigate, reload, close, eval (awaiting a promise, the
// value back), click, chooseFile, press (a key in the script notation), pressTab,
// mouseClick, mouseDrag, touchTap, touchDrag, touchPinch (CSS pixels in the viewport),
// addInitScript, bringToFront, whenLoaded, downloads and downloadBytes; state, waitFor,
// poll, pollCanvas and canvasPixels are the same in every engine (BasePage).  What an
// engine's protocol cannot do throws Unsupported, which the runner counts as a skip there.
// Each engine's quirks stay in its own file.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, extname, normalize } from 'node:path';

import { pixelDifference } from './png.mjs';

export const Engines = ['chromium', 'firefox', 'webkit'];

// Bounds of every wait (ms): only to stop a hung test with a clear message, never a
// measure of speed.
export const WaitBound = Number(process.env.IDEALGAS_WEB_WAIT_MS || 120000);

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.css': 'text/css', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// Scripts every server puts first into the <head> of its HTML pages, for an engine whose
// protocol cannot run a script in a new document before the page's own (webdriver.mjs).
export const InjectedScripts = new Set();

// Serves the files of `root` on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(root) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    let file = join(root, path);
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!existsSync(file)) { res.writeHead(404).end('not found'); return; }
    let body = readFileSync(file);
    if (extname(file) === '.html' && InjectedScripts.size) {
      const scripts = [...InjectedScripts].map(s => `<script>${s}</script>`).join('');
      body = Buffer.from(body.toString('utf8').replace('<head>', `<head>${scripts}`));
    }
    res.writeHead(200, {
      'Content-Type': Types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    res.end(body);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise(r => { server.close(r); server.closeAllConnections(); }),
    }));
  });
}

// Starts a browser's process (or its driver) in a process group of its own, so that
// whatever it starts ends with it: endProcess() kills what is left of the group.
const groups = new Set();
export function startProcess(path, args, options) {
  const child = spawn(path, args, { ...options, detached: true });
  groups.add(child.pid);
  child.exited = new Promise(r => child.on('exit', (code, signal) => r({ code, signal })));
  return child;
}
// Waits up to `graceMs` for the process to end on its own (after a close asked of it),
// then kills its group.
export async function endProcess(child, graceMs = 10000) {
  await Promise.race([child.exited, new Promise(r => setTimeout(r, graceMs))]);
  try { process.kill(-child.pid, 'SIGKILL'); } catch { /* the group is gone */ }
  groups.delete(child.pid);
  await child.exited;
}
process.on('exit', () => {
  for (const pid of groups) try { process.kill(-pid, 'SIGKILL'); } catch { /* gone */ }
});

const Drivers = { chromium: './cdp.mjs', firefox: './bidi.mjs', webkit: './webdriver.mjs' };

// The program that runs `engine`, to tell whether it is installed.
export async function enginePath(engine) {
  return (await import(Drivers[engine])).BrowserPath;
}

// Starts `engine` with a fresh profile in a temporary folder; resolves to a Browser with
// `engine`, `version` (its product and version, to print), open(url) and close().
export async function launch(engine = 'chromium') {
  if (!Drivers[engine]) throw new Error(`no such engine: ${engine} (${Engines.join(', ')})`);
  return (await import(Drivers[engine])).launch();
}

// Thrown by what an engine's protocol cannot do: the runner counts the test as skipped
// in that engine, with the reason.
export class Unsupported extends Error {}

// What a Page does alike in every engine, on top of its engine's eval.
export class BasePage {
  constructor(boundFactor = 1) {
    this.errors = [];  // the page's uncaught exceptions and console errors
    this.bound = WaitBound * boundFactor;  // the bound of this page's waits (ms)
    this.touch = true;  // touchTap, touchDrag and touchPinch give real touches
  }
  // The page's errors seen so far (an engine without events asks the page).
  async failures() { return this.errors; }

  // Clicks the element `selector` (as a script's click, with a user gesture where the
  // protocol gives one).
  async click(selector) {
    await this.eval(`document.querySelector(${JSON.stringify(selector)}).click()`);
  }

  // Shift+Tab or Tab, where the engine moves the focus as a keyboard's Tab does.
  async pressTab(shift = false) {
    await this.press(shift ? 'ShiftTab' : 'Tab');
  }

  // window.idealgasState(), with the box view's state (window.idealgasView) as `view`.
  state() {
    return this.eval('window.idealgasState ? Object.assign(window.idealgasState(), ' +
                     '{view: window.idealgasView ? window.idealgasView() : null}) : null');
  }

  // The page's next animation frame (and a turn after it).
  nextFrame() {
    return this.eval('new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)))');
  }

  // Polls `test(state)` until it holds (each poll after the page's next animation
  // frame); fails after WaitBound ms with `what` and the last state seen.
  async waitFor(what, test, bound = this.bound) {
    const start = Date.now();
    let s;
    for (;;) {
      s = await this.state();
      if (s && test(s)) return s;
      const errors = await this.failures();
      if (errors.length) throw new Error(`the page failed while waiting for ${what}: ${errors.join('\n')}`);
      if (Date.now() - start > bound)
        throw new Error(`waited ${bound / 1000} s for ${what}; the state is ${JSON.stringify(s)}`);
      await this.nextFrame();
    }
  }

  // Polls the async `test()` (each poll after the page's next animation frame) until
  // it holds; fails after `bound` ms with `what` and `why()`, the last thing seen.
  async poll(what, test, why = () => '', bound = this.bound) {
    const start = Date.now();
    for (;;) {
      if (await test()) return;
      const errors = await this.failures();
      if (errors.length) throw new Error(`the page failed while waiting for ${what}: ${errors.join('\n')}`);
      if (Date.now() - start > bound) throw new Error(`waited ${bound / 1000} s for ${what}: ${why()}`);
      await this.nextFrame();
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

  // Does `action` (a key that follows a link, a change that starts the page anew) and
  // waits until the page it leads to has loaded.  This default marks the document and
  // polls for a new one, loaded; an engine with load events uses those.
  async whenLoaded(action) {
    const mark = `m${Date.now()}${Math.random()}`;
    await this.eval(`window.__idealgasMark = ${JSON.stringify(mark)}`);
    await action();
    const start = Date.now();
    for (;;) {
      let now;
      try {
        now = await this.eval('document.readyState === "complete" ? (window.__idealgasMark ?? null) : 0');
      } catch { now = 0; }  // the old document going
      if (now !== mark && now !== 0) return;
      if (Date.now() - start > this.bound) throw new Error(`waited ${this.bound / 1000} s for the new page`);
      await new Promise(r => setTimeout(r, 20));
    }
  }

  // The bytes of download `d` (one of downloads()): the file the browser saved.
  async downloadBytes(d) { return readFileSync(d.path); }
}

// The bytes of the Uint8Array that `expression` gives in the page, or null.
export async function bytesOf(page, expression) {
  const b64 = await page.eval(`(() => {
    const b = ${expression};
    if (!b) return null;
    let s = '';
    for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

// The keys that type no character: their DOM key and code, Windows' virtual key code (for
// the DevTools protocol) and WebDriver's code point (for BiDi and WebDriver).
const Named = {
  Enter: { key: 'Enter', code: 'Enter', vk: 13, text: '\r', wd: '\uE007' },
  Esc: { key: 'Escape', code: 'Escape', vk: 27, wd: '\uE00C' },
  Backspace: { key: 'Backspace', code: 'Backspace', vk: 8, wd: '\uE003' },
  Tab: { key: 'Tab', code: 'Tab', vk: 9, wd: '\uE004' },
  Space: { key: ' ', code: 'Space', vk: 32, text: ' ', wd: ' ' },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38, wd: '\uE013' },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40, wd: '\uE015' },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', vk: 37, wd: '\uE012' },
  Right: { key: 'ArrowRight', code: 'ArrowRight', vk: 39, wd: '\uE014' },
  Home: { key: 'Home', code: 'Home', vk: 36, wd: '\uE011' },
  End: { key: 'End', code: 'End', vk: 35, wd: '\uE010' },
  PgUp: { key: 'PageUp', code: 'PageUp', vk: 33, wd: '\uE00E' },
  PgDn: { key: 'PageDown', code: 'PageDown', vk: 34, wd: '\uE00F' },
  Ins: { key: 'Insert', code: 'Insert', vk: 45, wd: '\uE016' },
  Del: { key: 'Delete', code: 'Delete', vk: 46, wd: '\uE017' },
};
for (let n = 1; n <= 10; ++n)
  Named[`F${n}`] = { key: `F${n}`, code: `F${n}`, vk: 111 + n, wd: String.fromCharCode(0xE030 + n) };
// Shift held with Tab (the key before).
Named.ShiftTab = { ...Named.Tab, shift: true };
export const ShiftKey = { key: 'Shift', code: 'ShiftLeft', vk: 16, wd: '\uE008' };

// A key named as in the script notation ('a', 'Ä', '7', 'Enter', 'Down', 'F1').
export function KeyOf(name) {
  if (Named[name]) return Named[name];
  if ([...name].length !== 1) throw new Error(`no such key: ${name}`);
  const upper = name.toUpperCase();
  let code = '', vk = 0;
  if (/^[A-Z]$/.test(upper)) { code = `Key${upper}`; vk = upper.charCodeAt(0); }
  else if (/^[0-9]$/.test(name)) { code = `Digit${name}`; vk = name.charCodeAt(0); }
  return { key: name, code, vk, text: name, wd: name };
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

// The WebDriver actions (BiDi's and WebDriver's alike) of one key typed, Shift held
// around it where the key says so.
export function keyActions(name) {
  const k = KeyOf(name);
  const actions = [{ type: 'keyDown', value: k.wd }, { type: 'keyUp', value: k.wd }];
  if (k.shift) {
    actions.unshift({ type: 'keyDown', value: ShiftKey.wd });
    actions.push({ type: 'keyUp', value: ShiftKey.wd });
  }
  return [{ type: 'key', id: 'keyboard', actions }];
}

// The WebDriver pointer actions of a mouse press at (x, y) or a drag along `points`, and of
// fingers: each of `fingers` a list of points it touches along, down at the first, up
// after the last, all moving together (one tick a point).  `round`: whole pixels, as
// WebDriver's HTTP side takes them.
export function mouseActions(points, round = false) {
  const at = ([x, y]) => (round ? { x: Math.round(x), y: Math.round(y) } : { x, y });
  const actions = [{ type: 'pointerMove', ...at(points[0]), duration: 0 }, { type: 'pointerDown', button: 0 }];
  for (const p of points.slice(1)) actions.push({ type: 'pointerMove', ...at(p), duration: 0 });
  actions.push({ type: 'pointerUp', button: 0 });
  return [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }];
}
export function touchActions(fingers, round = false) {
  const at = ([x, y]) => (round ? { x: Math.round(x), y: Math.round(y) } : { x, y });
  const ticks = Math.max(...fingers.map(f => f.length));
  return fingers.map((points, k) => {
    const actions = [{ type: 'pointerMove', ...at(points[0]), duration: 0 }, { type: 'pointerDown', button: 0 }];
    for (let t = 1; t < ticks; ++t) {
      const p = points[Math.min(t, points.length - 1)];
      actions.push(t < points.length ? { type: 'pointerMove', ...at(p), duration: 0 } : { type: 'pause', duration: 0 });
    }
    actions.push({ type: 'pointerUp', button: 0 });
    return { type: 'pointer', id: `finger${k}`, parameters: { pointerType: 'touch' }, actions };
  });
}

// The two fingers of a pinch about (cx, cy), from `from` to `to` CSS pixels apart, in
// `steps` moves: [left finger's points, right finger's points].
export function pinchPoints(cx, cy, from, to, steps = 5) {
  const left = [], right = [];
  for (let k = 0; k <= steps; ++k) {
    const half = (from + (to - from) * k / steps) / 2;
    left.push([cx - half, cy]);
    right.push([cx + half, cy]);
  }
  return [left, right];
}
