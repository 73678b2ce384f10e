// The web page in a real browser against the desktop program: canvases pixel for
// pixel and slot files byte for byte against idealgas-script's for the same seed and
// keys, real key events, slots across a reload, and the key latency of a big run
// (measured and printed, never asserted).
//
//   node tests/web/test-web.mjs [--web DIR] [--script PROGRAM] [--skip-missing] [NAME...]
//
// DIR is the page's build (default build-web), PROGRAM the native idealgas-script
// (default build/tools/idealgas-script); NAMEs pick tests by a part of their names.
// Exit status: 0 every test passed, 1 a test failed, 77 (with --skip-missing) the
// page's build or the browser is missing.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { ChromiumPath, KeyNames, launch, serve } from './browser.mjs';
import { decodePng, pixelDifference } from './png.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const webDir = resolve(option('--web', 'build-web'));
const scriptTool = resolve(option('--script', 'build/tools/idealgas-script'));
const skipMissing = args.includes('--skip-missing') && args.splice(args.indexOf('--skip-missing'), 1);
const picked = args;

for (const [what, path] of [['the page', join(webDir, 'index.html')], ['the browser', ChromiumPath],
                            ['idealgas-script', scriptTool]]) {
  if (!existsSync(path)) {
    console.error(`test-web: ${what} is missing: ${path}` + (skipMissing ? ' (skipped)' : ''));
    process.exit(skipMissing ? 77 : 1);
  }
}

// ---------------------------------------------------------------- the desktop side

const scratch = mkdtempSync(join(tmpdir(), 'idealgas-web-'));
let scratchCount = 0;
const freshDir = () => mkdtempSync(join(scratch, `d${scratchCount++}-`));

// Runs idealgas-script with `keys` in `dir` (the slot directory and the working
// directory, where its png steps write); the screen at its end goes to final.png.
// Returns the final picture decoded and the exit status (0 after Esc, 3 when the
// script is used up at a prompt).
function desktop(keys, seed, dir = freshDir()) {
  let status = 0;
  try {
    execFileSync(scriptTool, ['--seed', String(seed), '--dir', dir, '--png', join(dir, 'final.png'), '-e', keys],
                 { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    status = e.status;
    if (status !== 3) throw new Error(`idealgas-script ended with ${status} for '${keys}': ${e.stderr}`);
  }
  return { dir, status, final: readPng(join(dir, 'final.png')) };
}

const readPng = path => ({ bytes: readFileSync(path), ...decodePng(readFileSync(path)) });

// ---------------------------------------------------------------- the page side

const setupKeys = (gas, kelvin, count, pascal, dist) =>
  `n ${gas} ${kelvin}<Enter> ${count}<Enter> ${pascal}<Enter> ${dist}`;

let server, browser, base;

function pageUrl(keys, seed) {
  const q = new URLSearchParams();
  if (keys !== undefined) q.set('keys', keys);
  if (seed !== undefined) q.set('seed', String(seed));
  return `${base}index.html?${q}`;
}

// A fresh tab for each test (the same profile, so IndexedDB is shared within a run).
async function withPage(url, body) {
  const page = await browser.open(url);
  try {
    return await body(page);
  } finally {
    await page.close();
  }
}

// Opens `keys` with `seed` in the page and waits until every scripted key is used;
// `atPrompt`: also until the program waits for a key.
async function scripted(page, keys, seed, atPrompt) {
  await page.navigate(pageUrl(keys, seed));
  return page.waitFor(atPrompt ? 'the script used up at a prompt' : 'the script used up',
                      s => s.ready && s.scriptDone && (!atPrompt || s.waiting));
}

function assert(ok, message) {
  if (!ok) throw new Error(message);
}

// The canvas equals the picture, pixel for pixel.
async function expectCanvas(page, picture, what) {
  const difference = pixelDifference(await page.canvasPixels(), picture);
  assert(difference === null, `${what}: the canvas is not the desktop's picture: ${difference}`);
}

// The page's shot NAME: the same PNG as the desktop's file, bytes and pixels.
async function expectShot(page, name, dir, what) {
  let url = null;
  await page.poll(`${what}: the shot '${name}' in idealgasShots`, async () =>
    (url = await page.eval(`(window.idealgasShots || {})[${JSON.stringify(name)}] || null`)) !== null,
    () => 'not there');
  assert(url.startsWith('data:image/png;base64,'), `${what}: the shot '${name}' is not a PNG data URL`);
  const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  const desktopPng = readPng(join(dir, name));
  const difference = pixelDifference(decodePng(bytes), desktopPng);
  assert(difference === null, `${what}: shot '${name}' differs from the desktop's: ${difference}`);
  assert(bytes.equals(desktopPng.bytes),
         `${what}: shot '${name}' has the desktop's pixels but not its PNG bytes ` +
         `(${bytes.length} against ${desktopPng.bytes.length} bytes)`);
  // The same file offered as a download named NAME.
  let d;
  await page.poll(`${what}: the download of ${name}`, async () =>
    (d = browser.downloaded.findLast(x => x.name === name)) !== undefined && d.state === 'completed',
    () => d ? `the download is ${d.state}` : 'no download began');
  assert(readFileSync(d.path).equals(desktopPng.bytes), `${what}: the download ${name} is not the desktop's PNG`);
}

// The bytes of slot n as idealgasSlot gives them, or null.
async function pageSlot(page, n) {
  const b64 = await page.eval(`(() => {
    const b = window.idealgasSlot(${n});
    if (!b) return null;
    let s = '';
    for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

// The bytes IndexedDB holds for slot n (database "idealgas", store "slots"), or null.
async function storedSlot(page, n) {
  const b64 = await page.eval(`new Promise(async (resolve, reject) => {
    // Never opened here before the page made it: that would make it without its store.
    if (!(await indexedDB.databases()).some(d => d.name === 'idealgas')) { resolve(null); return; }
    const open = indexedDB.open('idealgas');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('slots')) { db.close(); resolve(null); return; }
      const get = db.transaction('slots').objectStore('slots').get('save${n}.dat');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        const v = get.result;
        if (v === undefined) { resolve(null); return; }
        const b = v instanceof Uint8Array ? v : new Uint8Array(v instanceof Blob ? [] : v);
        let s = '';
        for (let i = 0; i < b.length; i += 0x8000) s += String.fromCharCode.apply(null, b.subarray(i, i + 0x8000));
        resolve(btoa(s));
      };
    };
  })`);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

// The slot controls beside the canvas: the slot chosen, then its file downloaded (the
// bytes of the file the browser saved) or a file put into it.
async function chooseSlot(page, n) {
  await page.eval(`(() => { const s = document.getElementById('slot'); s.value = '${n}';
                            s.dispatchEvent(new Event('change')); })()`);
}
async function downloadSlot(page, n) {
  await chooseSlot(page, n);
  const before = browser.downloaded.length;
  await page.click('#download');
  let d;
  await page.poll(`the download of save${n}.dat`, async () =>
    (d = browser.downloaded.slice(before).find(x => x.name === `save${n}.dat`)) !== undefined &&
    d.state === 'completed', () => d ? `the download is ${d.state}` : 'no download began');
  return readFileSync(d.path);
}
async function uploadSlot(page, n, path) {
  await chooseSlot(page, n);
  await page.chooseFile('#upload', path);
}

async function putSlot(page, n, bytes) {
  await page.eval(`window.idealgasPutSlot(${n}, Uint8Array.from(atob('${bytes.toString('base64')}'), c => c.charCodeAt(0)))`);
}

// Waits until IndexedDB holds slot n (each test stores a slot once), then expects `bytes`.
async function waitStored(page, n, bytes, what) {
  let stored = null;
  await page.poll(`${what}: IndexedDB holding the slot file save${n}.dat`, async () =>
    (stored = await storedSlot(page, n)) !== null, () => 'nothing stored');
  sameBytes(stored, bytes, `${what}: save${n}.dat in IndexedDB`);
}

// The fields of a slot record by their first byte (src/slots/SaveRecord.h).
const RecordFields = [[0, 'the particle count'], [2, 'the particles'], [62402, 'the averaged histogram'],
  [62642, 'the averaged samples'], [62646, 'the clock'], [62656, 'the temperature'],
  [62658, 'the pressure'], [62662, 'the diameter'], [62666, 'the event count'],
  [62670, 'the pair collisions'], [62674, 'the gas name'], [62930, 'the molar mass'],
  [62934, 'the rms speed'], [62938, 'the box edge'], [62948, 'the volume'],
  [62958, 'the averaging flag'], [62959, 'the scales'], [62975, 'the view']];

// Where two slot files differ, as a short text naming the fields.
function firstDifference(a, b) {
  if (a.length !== b.length) return `${a.length} bytes against the desktop's ${b.length}`;
  const fields = new Set();
  let n = 0;
  a.forEach((x, i) => {
    if (x === b[i]) return;
    ++n;
    fields.add(RecordFields.findLast(([at]) => at <= i)[1]);
  });
  return `${n} bytes differ, in ${[...fields].join(', ')}`;
}
const sameBytes = (a, b, what) =>
  assert(a !== null && a.equals(b),
         `${what}: ${a === null ? 'no slot' : firstDifference(a, b)} (against the desktop's file)`);

// ---------------------------------------------------------------- the tests

const tests = [];
const test = (name, body) => tests.push({ name, body });

// Each prompt of the setup as the page shows it while it waits for the next key.
test('setup screens', async () => {
  const cases = [
    ['the title and load prompt', '', 11],
    ['the gas menu', 'n', 12],
    ['the temperature prompt while typing', 'n B 3ä', 13],
    ['a temperature refused', 'n B 0<Enter>', 14],
    ['the user gas: its molar mass', 'n A', 15],
    ['the distribution menu', 'n Q 999<Enter> 2600<Enter> 9999999<Enter>', 16],
  ];
  await withPage('about:blank', async page => {
    for (const [what, keys, seed] of cases) {
      const { final } = desktop(keys, seed);
      await scripted(page, keys, seed, true);
      await expectCanvas(page, final, what);
    }
  });
});

// Runs taken by png steps and, after `k` has frozen the output, the canvas itself.
test('runs: averaging, the theory curve, the scales, the particle view', async () => {
  const cases = [
    ['oxygen averaged, with the theory curve', 21,
     `${setupKeys('B', 300, 300, 100000, 'A')} wait 3000 a wait 20000 png avg.png <Up> k`],
    ['neon, the curve off and on, scale down', 22,
     `${setupKeys('H', 50, 1000, 2000, 'B')} wait 2000 v a wait 6000 png v.png v <Down><Down> wait 9000 k`],
    ['the particle view', 23,
     `${setupKeys('N', 700, 2600, 100000, 'C')} wait 5000 <Enter> wait 9000 png bars.png a wait 12000 k`],
    ['the particle view and back', 24,
     `${setupKeys('A', 999, 40, 100, 'B').replace('n A ', 'n A 2<Enter> 150<Enter> ')} ` +
     `<Enter> wait 400 <Enter> wait 800 png back.png k`],
  ];
  await withPage('about:blank', async page => {
    for (const [what, seed, keys] of cases) {
      const { dir, final } = desktop(`${keys} <Esc>`, seed);
      await scripted(page, keys, seed, false);
      for (const m of keys.matchAll(/png (\S+)/g)) await expectShot(page, m[1], dir, what);
      await page.waitFor('the output off (k)', s => !s.waiting);
      await expectCanvas(page, final, `${what}, output off`);
    }
  });
});

// A picture's rows from 320 down: the legend of the run's command keys and the
// parameters, which stand still while the gas runs.
const lowerRows = picture => ({ width: 640, height: 160, rgba: picture.rgba.subarray(320 * 640 * 4) });
const legendRows = async page => lowerRows(await page.canvasPixels());

// Real key events (Input.dispatchKeyEvent, as a keyboard gives them) through the setup,
// the run's commands and back to the title.
test('real keys drive the setup and the run', async () => {
  const seed = 31, setup = setupKeys('B', 300, 300, 100000, 'A');
  const title = desktop('', seed).final;
  // The legend with output off and the theory curve off, as the desktop shows it.
  const legendOff = lowerRows(desktop(`${setup} wait 100 v k <Esc>`, seed).final);
  await withPage(pageUrl(undefined, seed), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await expectCanvas(page, title, 'the title');
    const names = KeyNames(setup);
    for (let i = 0; i < names.length; ++i) {
      const prefix = names.slice(0, i + 1);
      await page.press(names[i]);
      if (i === names.length - 1) break;  // the run starts
      const { final } = desktop(keysOf(prefix), seed);
      await page.pollCanvas(`the setup after typing ${prefix.join(' ')}`, final);
    }
    const started = await page.waitFor('the run to start', s => !s.waiting && s.eventCount > 200);
    await page.press('v');
    await page.press('k');
    let seen = null;
    await page.poll('the legend of output off and no theory curve', async () =>
      pixelDifference(seen = await legendRows(page), legendOff) === null,
      () => pixelDifference(seen, legendOff));
    // Output off: the picture stands still while the gas runs on.
    const frozen = await page.canvasPixels();
    const later = await page.waitFor('more events', s => s.eventCount > started.eventCount + 5000);
    assert(pixelDifference(await page.canvasPixels(), frozen) === null, 'the canvas changed with output off');
    assert(later.simTime !== started.simTime, 'the clock stood still');
    await page.press('q');
    await page.pollCanvas('the title after q', title);
    assert((await page.state()).waiting, 'the title does not wait for a key');
  });
});

// Key names back to the script notation.
const keysOf = names => names.map(n => n.length > 1 ? `<${n}>` : n).join(' ');

// A digit stores the state in the page's slot, as the desktop's file; a reload keeps it,
// and the load prompt continues it as the desktop does.
test('slots: stored as on the desktop, kept by a reload, continued as on the desktop', async () => {
  const seed = 41;
  const store = `${setupKeys('B', 300, 300, 100000, 'A')} wait 3000 4 wait 4000 k`;
  const first = desktop(`${store} <Esc>`, seed);
  const desktopSlot = readFileSync(join(first.dir, 'save4.dat'));
  await withPage('about:blank', async page => {
    await scripted(page, store, seed, false);
    await waitStored(page, 4, desktopSlot, 'the store of slot 4');
    sameBytes(await pageSlot(page, 4), desktopSlot, 'idealgasSlot(4) after the store');
    sameBytes(await downloadSlot(page, 4), desktopSlot, 'save4.dat downloaded');
    await page.waitFor('output off', s => !s.waiting);
    await expectCanvas(page, first.final, 'the run after the store');

    // A reload: the slot is still there, for idealgasSlot and for the load prompt.
    await page.navigate(pageUrl(undefined, seed));
    await page.waitFor('the load prompt after the reload', s => s.ready && s.waiting);
    sameBytes(await pageSlot(page, 4), desktopSlot, 'idealgasSlot(4) after a reload');
    await page.reload();
    await page.waitFor('the load prompt after another reload', s => s.ready && s.waiting);
    sameBytes(await storedSlot(page, 4), desktopSlot, 'IndexedDB after two reloads');

    const again = '4 wait 8000 png cont.png 6 wait 9000 k';
    const cont = desktop(`${again} <Esc>`, seed, first.dir);
    await scripted(page, again, seed, false);
    await expectShot(page, 'cont.png', first.dir, 'slot 4 continued');
    const desktopSix = readFileSync(join(first.dir, 'save6.dat'));
    await waitStored(page, 6, desktopSix, 'the store of slot 6 after loading 4');
    sameBytes(await pageSlot(page, 6), desktopSix, 'slot 6 stored after loading slot 4');
    await page.waitFor('output off', s => !s.waiting);
    await expectCanvas(page, cont.final, 'slot 4 continued, output off');
  });
});

// A file the desktop stored, put into the page, continues exactly as on the desktop.
test('slots: a desktop file put into the page continues as on the desktop', async () => {
  const seed = 51;
  const made = desktop(`${setupKeys('P', 1, 300, 1250000, 'C')} wait 600 8 <Esc>`, seed);
  const file = readFileSync(join(made.dir, 'save8.dat'));
  const go = '8 wait 1500 png cont8.png 9 wait 2000 k';
  const cont = desktop(`${go} <Esc>`, 52, made.dir);
  await withPage(pageUrl(undefined, 52), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await uploadSlot(page, 8, join(made.dir, 'save8.dat'));
    await waitStored(page, 8, file, 'save8.dat put into slot 8');
    sameBytes(await pageSlot(page, 8), file, 'idealgasSlot(8) after the file was put there');
    await scripted(page, go, 52, false);
    await expectShot(page, 'cont8.png', made.dir, 'the desktop slot continued');
    const nine = readFileSync(join(made.dir, 'save9.dat'));
    await waitStored(page, 9, nine, 'the store of slot 9');
    sameBytes(await pageSlot(page, 9), nine, 'slot 9 stored from the desktop slot');
    await page.waitFor('output off', s => !s.waiting);
    await expectCanvas(page, cont.final, 'the desktop slot continued, output off');

    // Put while the load prompt already waits: a real key there finds it.
    await page.navigate(pageUrl(undefined, 53));
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await putSlot(page, 7, file);
    await page.press('7');
    await page.waitFor('the run continued from slot 7', s => !s.waiting && s.eventCount > 600);
  });
});

// How soon the page answers a key while a 2600-particle run computes: the time from
// the key event to the first animation frame that shows the program at the load prompt
// after q, in ms and in frames; and the frame rate meanwhile.  Printed, never asserted.
test('key latency of a 2600-particle run (measured)', async () => {
  const setup = setupKeys('B', 300, 2600, 100000, 'A');
  const results = [];
  let fps = 0;
  await withPage('about:blank', async page => {
    for (let turn = 0; turn < 5; ++turn) {
      await scripted(page, setup, 61 + turn, false);
      const running = await page.waitFor('the run computing', s => !s.waiting && s.eventCount > 20000);
      if (turn === 0) fps = await page.eval(`new Promise(resolve => {
        let frames = 0, start = 0;
        const tick = t => {
          if (!start) start = t;
          if (t - start < 2000) { ++frames; requestAnimationFrame(tick); } else resolve(frames * 1000 / (t - start));
        };
        requestAnimationFrame(tick);
      })`);
      await page.eval(`(() => {
        const m = window.__latency = { key: 0, answered: 0, frames: 0 };
        addEventListener('keydown', e => { if (!m.key) m.key = e.timeStamp; }, { capture: true, once: true });
        const tick = t => {
          if (m.key) ++m.frames;
          if (m.key && window.idealgasState().waiting) m.answered = t; else requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      })()`);
      await page.press('q');
      let m;
      await page.poll('the load prompt after q', async () =>
        (m = await page.eval('window.__latency')).answered > 0, () => JSON.stringify(m));
      results.push({ ms: m.answered - m.key, frames: m.frames, events: running.eventCount });
    }
  });
  const ms = results.map(r => r.ms).sort((a, b) => a - b);
  console.log(`    frame rate while the run computes: ${fps.toFixed(1)} frames/s`);
  for (const r of results)
    console.log(`    q answered after ${r.ms.toFixed(1)} ms, at the ${r.frames}. frame (run at ${r.events} events)`);
  console.log(`    key latency at 2600 particles: median ${ms[ms.length >> 1].toFixed(1)} ms, ` +
              `worst ${ms[ms.length - 1].toFixed(1)} ms`);
});

// ---------------------------------------------------------------- running them

let failed = 0;
try {
  server = await serve(webDir);
  base = server.url;
  browser = await launch();
  console.log(`test-web: ${browser.version.product}, the page from ${base}`);
  for (const t of tests) {
    if (picked.length && !picked.some(p => t.name.includes(p))) continue;
    const start = Date.now();
    try {
      await t.body();
      console.log(`ok    ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      ++failed;
      console.log(`FAIL  ${t.name}\n      ${String(e.stack || e).split('\n').join('\n      ')}`);
    }
  }
} finally {
  if (browser) await browser.close();
  if (server) await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(failed ? `test-web: ${failed} of the tests failed` : 'test-web: all passed');
process.exit(failed ? 1 : 0);
