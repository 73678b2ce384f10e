// The web page in real browsers against the desktop program: canvases pixel for
// pixel and slot files byte for byte against idealgas-script's for the same seed and
// keys, real key events, slots across a reload, the box view of box=1 (its discs,
// pause, steps, slow motion, closing, its colour scales), the page's layout on a
// projector's and a laptop's screens, Tab round its controls, the questions before a
// slot is replaced, the storage refusing a slot, two tabs, the links the page refuses,
// the languages of lang= and of the page's switch, the program's end, the page opened as
// a file, the site to publish (its files, its manifest, started offline after a first
// visit, a new build's cache replacing the old), and the key latency of a big run and
// the view's cost (measured and printed, never asserted).
//
//   node tests/web/test-web.mjs [--web DIR] [--script PROGRAM] [--engine ENGINE]
//                               [--skip-missing] [NAME...]
//
// DIR is the page's build (default build-web), PROGRAM the native idealgas-script
// (default build/tools/idealgas-script); ENGINE chromium, firefox, webkit, a list of them
// joined by commas, or all (the default): every test in each engine in turn, each in a
// fresh profile (browser.mjs and its driver of the engine).  The same checks run in every
// engine; what an engine's protocol cannot do is told as "skipped in ENGINE: why": the
// measured tests run in chromium only, and only chromium's protocol tells what the browser
// makes of the manifest.  NAMEs pick tests by a part of their names.  Exit status: 0
// every test passed, 1 a test failed, 77 (with --skip-missing) the page's build or every
// engine is missing (an engine missing is left out).
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { Engines, KeyNames, Unsupported, bytesOf, enginePath, launch, serve } from './browser.mjs';
import { decodePng, pixelDifference } from './png.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const webDir = resolve(option('--web', 'build-web'));
const scriptTool = resolve(option('--script', 'build/tools/idealgas-script'));
const engineOption = option('--engine', 'all');
const skipMissing = args.includes('--skip-missing') && args.splice(args.indexOf('--skip-missing'), 1);
const picked = args;
const engines = engineOption === 'all' ? Engines : engineOption.split(',');
for (const e of engines) {
  if (!Engines.includes(e)) {
    console.error(`test-web: no engine ${e}; --engine takes ${Engines.join(', ')} or all`);
    process.exit(1);
  }
}

for (const [what, path] of [['the page', join(webDir, 'index.html')], ['idealgas-script', scriptTool]]) {
  if (!existsSync(path)) {
    console.error(`test-web: ${what} is missing: ${path}` + (skipMissing ? ' (skipped)' : ''));
    process.exit(skipMissing ? 77 : 1);
  }
}
// An engine not installed fails the run, or with --skip-missing is left out (all of them
// missing: the run is skipped).
for (const e of [...engines]) {
  const path = await enginePath(e);
  if (existsSync(path)) continue;
  console.error(`test-web: the browser of ${e} is missing: ${path}` + (skipMissing ? ' (skipped)' : ''));
  if (!skipMissing) process.exit(1);
  engines.splice(engines.indexOf(e), 1);
}
if (!engines.length) process.exit(77);

// ---------------------------------------------------------------- the desktop side

const scratch = mkdtempSync(join(tmpdir(), 'idealgas-web-'));
let scratchCount = 0;
const freshDir = () => mkdtempSync(join(scratch, `d${scratchCount++}-`));

// Runs idealgas-script with `keys` in `dir` (the slot directory and the working
// directory, where its png steps write); the screen at its end goes to final.png.
// Returns the final picture decoded and the exit status (0 after Esc, 3 when the
// script is used up at a prompt, and `expected` when the caller counts on another: 5 for a
// store that failed); `lang` the screens' language.
function desktop(keys, seed, dir = freshDir(), expected = 3, lang = 'de') {
  let status = 0;
  try {
    execFileSync(scriptTool, ['--seed', String(seed), '--dir', dir, '--png', join(dir, 'final.png'),
                              '--lang', lang, '-e', keys],
                 { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (e) {
    status = e.status;
    if (status !== 3 && status !== expected) throw new Error(`idealgas-script ended with ${status} for '${keys}': ${e.stderr}`);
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
  assert((await downloaded(page, what, name)).equals(desktopPng.bytes),
         `${what}: the download ${name} is not the desktop's PNG`);
}

// The bytes of the last download named `name` (of those from the `from`th on), once
// complete: the file the browser saved (in chromium and firefox) or the page's blob that
// its link offered (in WebKit, whose WebDriver cannot steer downloads).
async function downloaded(page, what, name, from = 0) {
  let d;
  await page.poll(`${what}: the download of ${name}`, async () =>
    (d = (await page.downloads()).slice(from).findLast(x => x.name === name)) !== undefined &&
    d.state === 'completed', () => d ? `the download is ${d.state}` : 'no download began');
  return page.downloadBytes(d);
}

// The bytes of slot n as idealgasSlot gives them, or null.
const pageSlot = (page, n) => bytesOf(page, `window.idealgasSlot(${n})`);

// The bytes IndexedDB holds for slot n (database "idealgas", store "slots"), its slot file
// or (ext 'lab') its lab file, or null.
async function storedSlot(page, n, ext = 'dat') {
  const b64 = await page.eval(`new Promise(async (resolve, reject) => {
    // Never opened here before the page made it: that would make it without its store.
    if (!(await indexedDB.databases()).some(d => d.name === 'idealgas')) { resolve(null); return; }
    const open = indexedDB.open('idealgas');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('slots')) { db.close(); resolve(null); return; }
      const get = db.transaction('slots').objectStore('slots').get('save${n}.${ext}');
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
async function downloadSlot(page, n, ext = 'dat') {
  await chooseSlot(page, n);
  const before = (await page.downloads()).length;
  await page.click('#download');
  return downloaded(page, `slot ${n}`, `save${n}.${ext}`, before);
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

// A test that cannot run in an engine throws Unsupported (browser.mjs) with the reason, as
// the drivers do for what their protocol lacks: counted as skipped there.
// The measured tests print the figures of chromium, the browser the README quotes; in the
// other engines they would only print other numbers, slowly.
const measuredInChromium = () => {
  if (browser.engine !== 'chromium') throw new Unsupported('its figures are measured in chromium (printed, never asserted)');
};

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

// The program with vectors where the browser compiles them, the one without them where
// it cannot (WebKit here, run without its baseline compiler) or the link says vectors=0:
// the same run either way, to the desktop's pixel.
test('the program with vectors or without: the same run', async () => {
  const seed = 25;
  const compiled = browser.engine === 'webkit' ? 'idealgas-scalar.js' : 'idealgas.js';
  await withPage('about:blank', async page => {
    for (const [link, expected, shot] of [['', compiled, 'as-compiled.png'],
                                          ['&vectors=0', 'idealgas-scalar.js', 'no-vectors.png']]) {
      const keys = `${setupKeys('B', 300, 2600, 100000, 'A')} wait 4000 png ${shot} wait 9000 k`;
      const { dir, final } = desktop(`${keys} <Esc>`, seed);
      await page.navigate(`${pageUrl(keys, seed)}${link}`);
      const s = await page.waitFor('the script used up', s => s.ready && s.scriptDone && !s.waiting);
      assert(s.program === expected, `${link || 'no vectors= in the link'}: the page started ${s.program}, not ${expected}`);
      await expectShot(page, shot, dir, `${expected}: the run`);
      await expectCanvas(page, final, `${expected}: output off`);
    }
  });
});

// A picture's rows from 320 down: the legend of the run's command keys and the
// parameters, which stand still while the gas runs.
const lowerRows = picture => ({ width: 640, height: 160, rgba: picture.rgba.subarray(320 * 640 * 4) });
const legendRows = async page => lowerRows(await page.canvasPixels());

// Real key events (the protocol's key input, as a keyboard gives them) through the setup,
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

// The keys that type no character reach the program with the codes the module gives the
// page: the cursor key Up chooses neon and F7 the user-defined gas in the gas menu,
// Backspace takes a digit back; each setup picture as the desktop's, and the run's
// parameters (neon, 7 K) as there.
test('real keys: extended keys and Backspace as on the desktop', async () => {
  const seed = 5;
  for (const names of [['n', 'Up', '5', 'Backspace', '7', 'Enter', '6', 'Enter', '8', 'Enter', 'a'],
                       ['n', 'F7', '4', '0', 'Backspace', 'Enter']]) {
    await withPage(pageUrl(undefined, seed), async page => {
      await page.waitFor('the load prompt', s => s.ready && s.waiting);
      for (let i = 0; i < names.length; ++i) {
        const prefix = names.slice(0, i + 1);
        await page.press(names[i]);
        if (prefix.length === names.length && names.at(-1) === 'a') break;  // the run starts
        await page.pollCanvas(`the setup after typing ${prefix.join(' ')}`,
                              desktop(keysOf(prefix), seed).final);
      }
      if (names.at(-1) !== 'a') return;
      const legend = lowerRows(desktop(`${keysOf(names)} wait 100 <Esc>`, seed).final);
      let seen = null;
      await page.poll('the run\'s legend and parameters', async () =>
        pixelDifference(seen = await legendRows(page), legend) === null,
        () => pixelDifference(seen, legend));
    });
  }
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
  measuredInChromium();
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

// ---------------------------------------------------------------- the box view (box=1)

// The link of `keys` and `seed` with the box view.
const boxUrl = (keys, seed) => pageUrl(keys, seed).replace('index.html?', 'index.html?box=1&');

const waitView = (page, what, test) => page.waitFor(what, s => s.view !== null && test(s));

// Types `key` into the box view (focused first, as a click on it does).
async function pressInView(page, key) {
  await page.eval(`document.getElementById('view').focus()`);
  await page.press(key);
}

// A number of the page's animation frames, the program free to run meanwhile.
const frames = (page, n) => page.eval(`new Promise(r => { let k = ${n};
  const tick = () => (--k > 0 ? requestAnimationFrame(tick) : r()); requestAnimationFrame(tick); })`);

// The box view's constants as src/boxview/BoxView.h sets them.
const boxViewHeader = readFileSync(new URL('../../src/boxview/BoxView.h', import.meta.url), 'utf8');
const boxViewConstant = name => {
  const m = boxViewHeader.match(new RegExp(`constexpr \\w+ ${name} = (0x[0-9A-Fa-f]+|\\d+);`));
  if (!m) throw new Error(`src/boxview/BoxView.h sets no ${name}`);
  return Number(m[1]);
};

// The molecules on the view's picture: the connected patches (8 neighbours) of the box's
// square (the left BoxArea pixels) in any colour but the background, the box's edges and
// the texts, the white of the titles and of the marked molecule's ring and path (the disc
// inside the ring is counted).
function countDiscs({ width, height, rgba }) {
  const area = Math.min(boxViewConstant('BoxArea'), width, height);
  const word = (x, y) => { const i = 4 * (y * width + x); return rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]; };
  const skip = new Set(['ViewBackground', 'EdgeColour', 'TextColour', 'MarkColour'].map(boxViewConstant));
  const seen = new Uint8Array(area * area);
  let count = 0;
  for (let y0 = 0; y0 < area; ++y0) {
    for (let x0 = 0; x0 < area; ++x0) {
      if (seen[y0 * area + x0] || skip.has(word(x0, y0))) continue;
      ++count;
      const todo = [[x0, y0]];
      seen[y0 * area + x0] = 1;
      while (todo.length) {
        const [x, y] = todo.pop();
        for (let dy = -1; dy <= 1; ++dy) for (let dx = -1; dx <= 1; ++dx) {
          const u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= area || v >= area || seen[v * area + u] || skip.has(word(u, v))) continue;
          seen[v * area + u] = 1;
          todo.push([u, v]);
        }
      }
    }
  }
  return count;
}

// Waits until the view's canvas shows the picture last presented, and returns it.
async function viewPicture(page, what) {
  await waitView(page, `${what}: the view's picture shown`, s => s.view.frames > 0 && s.view.upToDate);
  return page.canvasPixels('view');
}

// The point (x, y) CSS px from the top left of the element #id, brought into the viewport
// first (the stage scrolls where the view is larger than the window; a protocol's input
// outside the viewport is refused): its place in the viewport.
async function pointOf(page, id, x, y) {
  return page.eval(`(() => {
    const e = document.getElementById(${JSON.stringify(id)});
    const at = () => { const r = e.getBoundingClientRect(); return [r.left + ${x}, r.top + ${y}, r]; };
    let [px, py] = at();
    if (px < 0 || px >= innerWidth || py < 0 || py >= innerHeight) {
      for (const scroller of [document.getElementById('stage'), document.scrollingElement])
        if (scroller) scroller.scrollBy(px - innerWidth / 2, py - innerHeight / 2);
      [px, py] = at();
    }
    return [px, py];
  })()`);
}

// A drag with the mouse (real mouse events) across the view from x0 to x1 (CSS pixels
// from its left edge), 100 pixels below its top.
async function drag(page, x0, x1) {
  const [x, y] = await pointOf(page, 'view', x0, 100);
  await page.mouseDrag([0, 1, 2, 3, 4].map(k => [x + (x1 - x0) * k / 4, y]));
}

// Space typed into the view at the distribution prompt, then the distribution's key:
// the run starts paused at event 0.  Returns the page's state there, with `idle`: the
// main thread's busy share at the prompt, for comparison.
async function startPaused(page, keys, seed, dist) {
  await page.navigate(boxUrl(keys, seed));
  await waitView(page, 'the distribution prompt with the view', s =>
    s.ready && s.scriptDone && s.waiting && s.view.open);
  const idle = await busyShare(page, 30);
  await pressInView(page, 'Space');
  await pressInView(page, dist);  // not one of the view's keys: the program's
  const s = await waitView(page, 'the run paused at event 0', s => !s.waiting && s.paused && s.view.frames > 0);
  return Object.assign(s, { idle });
}

const eventsOf = s => s.eventCount;

// The share of real time the page's main thread spent in tasks over n animation frames
// (chromium's Performance.getMetrics), for the report: measured, never asserted; null
// where the engine's protocol does not tell it.
async function busyShare(page, n) {
  if (!page.taskClock) {
    await frames(page, n);
    return null;
  }
  const a = await page.taskClock();
  await frames(page, n);
  const b = await page.taskClock();
  return (b.task - a.task) / Math.max(b.clock - a.clock, 1e-9);
}
const percent = share => (share === null ? `(not measured in ${browser.engine})` : `${(100 * share).toFixed(1)} %`);

// The view appears beside the screen, shows every molecule, pauses, steps and resumes.
test('box view: the molecules, pause, one event per step', async () => {
  const cases = [  // [what, count, pressure, seed]
    ['a few molecules of oxygen', 8, 2000, 71],
    ['twenty molecules', 20, 500, 72],
  ];
  await withPage('about:blank', async page => {
    for (const [what, count, pascal, seed] of cases) {
      const setup = `n B 300<Enter> ${count}<Enter> ${pascal}<Enter>`;
      const at0 = await startPaused(page, setup, seed, 'A');
      assert(at0.eventCount === 0, `${what}: paused before the run at ${at0.eventCount} events`);
      const layout = await page.eval(`[document.getElementById('view').width, document.getElementById('view').height,
                                       document.getElementById('view').getBoundingClientRect().width > 0]`);
      assert(layout[0] === boxViewConstant('ViewWidth') && layout[1] === boxViewConstant('ViewHeight') && layout[2],
             `${what}: the view's canvas is ${layout}`);
      const discs = countDiscs(await viewPicture(page, what));
      assert(discs === count, `${what}: ${discs} discs in the view for ${count} molecules`);

      // Paused: the program is not resumed while nothing is typed, and no event happens.
      const before = await waitView(page, 'the paused picture', s => s.view.upToDate);
      const busy = await busyShare(page, 30);
      const still = await waitView(page, 'the state after 30 frames', () => true);
      console.log(`    ${what}, paused: the page's main thread busy ${percent(busy)} of 30 frames ` +
                  `(${percent(at0.idle)} at the prompt before)`);
      assert(still.eventCount === 0, `${what}: ${still.eventCount} events while paused`);
      assert(still.view.waits - before.view.waits <= 1,
             `${what}: the paused program was resumed ${still.view.waits - before.view.waits} times in 30 frames`);

      // Each '.' carries out exactly one event.
      for (let n = 1; n <= 3; ++n) {
        await pressInView(page, '.');
        const s = await waitView(page, `step ${n}`, s => s.eventCount >= n);
        assert(s.eventCount === n && s.paused, `${what}: after ${n} steps ${s.eventCount} events (paused ${s.paused})`);
      }
      await frames(page, 10);
      assert(eventsOf(await page.state()) === 3, `${what}: events after the steps without a key`);

      // A drag turns the box: a new picture, no event.
      const unturned = await viewPicture(page, `${what}, before the turn`);
      const shown = (await page.state()).view.frames;
      await drag(page, 100, 260);
      await waitView(page, 'the turned picture', s => s.view.frames > shown);
      assert(pixelDifference(await viewPicture(page, `${what}, turned`), unturned) !== null,
             `${what}: the drag did not turn the box`);
      assert(eventsOf(await page.state()) === 3, `${what}: the turn carried out an event`);

      // A digit typed in the view is the program's: it stores the paused gas.
      await pressInView(page, '5');
      let slot = null;
      await page.poll(`${what}: slot 5 stored while paused`, async () =>
        (slot = await pageSlot(page, 5)) !== null && slot.readInt32LE(62666) === 3,
        () => slot ? `the slot holds ${slot.readInt32LE(62666)} events` : 'no slot');

      // Space resumes at full speed, Space pauses again: the counters stand still.
      await pressInView(page, 'Space');
      const resumed = await waitView(page, 'the run resumed', s => !s.paused && s.eventCount > 1000);
      await waitView(page, 'the view redrawn at full speed', s => s.view.painted >= resumed.view.painted + 5);
      console.log(`    ${what}, full speed: the main thread busy ${percent(await busyShare(page, 30))}`);
      await pressInView(page, 'Space');
      const paused = await waitView(page, 'the run paused again', s => s.paused);
      await frames(page, 10);
      const main = await page.canvasPixels();
      const again = await page.state();
      await frames(page, 20);
      assert(eventsOf(await page.state()) === again.eventCount, `${what}: events counted while paused`);
      assert(pixelDifference(await page.canvasPixels(), main) === null,
             `${what}: the main window's counters changed while paused`);
      assert(again.eventCount >= paused.eventCount, 'the event count went back');
    }
    // q typed on the main canvas ends a paused run: the title.
    await page.eval(`document.getElementById('screen').focus()`);
    await page.press('q');
    await page.pollCanvas('the title after q in a paused run', desktop('', cases[cases.length - 1][3]).final);
  });
});

// Slow motion: the picture moves while the simulated time grows no faster than the pace.
test('box view: slow motion', async () => {
  await withPage('about:blank', async page => {
    await startPaused(page, 'n B 300<Enter> 30<Enter> 100000<Enter>', 81, 'A');
    // From full speed down to the slowest pace.
    for (let k = 0; k < 20; ++k) await pressInView(page, '-');
    const slow = await waitView(page, 'the slowest pace', s => s.paused && s.paceRate > 0 && s.pace === 0);
    const first = await viewPicture(page, 'slow motion, paused');
    const start = await page.eval('performance.now()');
    await pressInView(page, 'Space');
    let seen;
    await page.poll('the view to change in slow motion', async () =>
      pixelDifference(seen = await page.canvasPixels('view'), first) !== null, () => 'the same picture');
    const later = await waitView(page, 'slow motion, some events', s => s.eventCount > 3 && s.clock > start);
    // The gas can be no further ahead than the pace allows since the Space was typed.
    const allowed = slow.paceRate * (later.clock - start) / 1000;
    const ran = later.simSeconds - slow.simSeconds;
    assert(ran <= allowed * 1.001 + 1e-300,
           `slow motion: ${ran} s simulated in ${(later.clock - start).toFixed(0)} ms at ${slow.paceRate} s/s`);
    console.log(`    slow motion: ${later.eventCount} events, ${ran.toExponential(3)} s simulated ` +
                `(the pace allows ${allowed.toExponential(3)} s) in ${((later.clock - start) / 1000).toFixed(2)} s`);
  });
});

// The main screen with the view equals the desktop's after the same keys, whatever is
// done in the view meanwhile (turning the box, the pace up and down, a pause).
test('box view: the main screen as without it', async () => {
  const seed = 91, keys = `${setupKeys('B', 300, 300, 100000, 'A')} wait 60000 k`;
  const { final } = desktop(`${keys} <Esc>`, seed);
  await withPage(boxUrl(keys, seed), async page => {
    await waitView(page, 'the run with the view', s => s.ready && !s.waiting && s.eventCount > 0 && s.view.frames > 0);
    for (const key of ['Left', 'Up', 'Right', 'Down', '-', '-', '+', '+', 'Space', 'Space'])
      await pressInView(page, key);
    await drag(page, 100, 300);
    await page.waitFor('the script used up', s => s.scriptDone && s.eventCount >= 60000);
    await page.pollCanvas('the screen with output off', final);
  });
});

// The view's buttons as src/boxview/Controls.cpp places them: the centre of the k-th
// of the experiments' strip (0 heat, 1 cool, 2 piston in, 3 piston out, 4 walls, 5 hole,
// 6 pump), in the canvas's pixels.
const controlsSource = readFileSync(new URL('../../src/boxview/Controls.cpp', import.meta.url), 'utf8');
const controlConstant = name => {
  const m = controlsSource.match(new RegExp(`\\b${name} = (\\d+)`));
  if (!m) throw new Error(`src/boxview/Controls.cpp sets no ${name}`);
  return Number(m[1]);
};
const labButton = k => [controlConstant('LabLeft') + k * controlConstant('LabStep') + controlConstant('LabWidth') / 2,
                        (controlConstant('LabTop') + controlConstant('LabBottom')) / 2];

// A press at the canvas's pixel (x, y) of the view, by the mouse (its left button) or by
// a finger (a touch), as the browser's input: where the canvas is shown on the page.
async function pressViewAt(page, [x, y], by) {
  const k = await page.eval(`(() => { const c = document.getElementById('view');
    return c.getBoundingClientRect().width / c.width; })()`);
  const [cx, cy] = await pointOf(page, 'view', (x + 0.5) * k, (y + 0.5) * k);
  if (by === 'mouse') await page.mouseClick(cx, cy);
  else if (page.touch) await page.touchTap(cx, cy);
  else {
    console.log(`    the tap given as a mouse's click in ${browser.engine}: its protocol has no touch`);
    await page.mouseClick(cx, cy);
  }
}

// The experiments in the view, by a key, a click of the mouse and a finger's tap on their
// buttons, taken while the run is paused: the gas goes on as after the same experiments
// as the script program's steps at the same event, to the screen's last pixel.
test('box view: the experiments by key, mouse and touch', async () => {
  const seed = 83, setup = 'n B 300<Enter> 30<Enter> 9999999<Enter>';
  const walls = ['x0', 'x1', 'y0', 'y1', 'z0', 'z1'].map(w => `wall ${w} 300`).join(' ');
  const { dir } = desktop(`${setup} A wait 3 heat 2 heat 0.5 ${walls} wait 23 png steps.png <Esc>`, seed);
  const steps = readPng(join(dir, 'steps.png'));
  await withPage('about:blank', async page => {
    await startPaused(page, setup, seed, 'A');
    const step = async n => {
      await pressInView(page, '.');
      await waitView(page, `step ${n}`, s => s.eventCount >= n);
    };
    for (let n = 1; n <= 3; ++n) await step(n);
    await pressInView(page, '*');
    await waitView(page, 'heat x2 by its key', s => s.view.done === 1);
    await pressViewAt(page, labButton(1), 'mouse');
    await waitView(page, 'cool by a click on its button', s => s.view.done === 2);
    await pressViewAt(page, labButton(4), 'touch');
    const walled = await waitView(page, 'thermal walls by a tap on their button', s => s.view.done === 3);
    assert(walled.eventCount === 3 && walled.paused && walled.view.refused === 0,
           `after the experiments: ${JSON.stringify(walled)}`);
    for (let n = 4; n <= 23; ++n) await step(n);
    await page.pollCanvas('the screen 20 events after the experiments', steps);
  });
});

// Closing the view, even while paused, leaves the program running at full speed, its
// keys working; box= takes 0 or 1.
test('box view: closed, the program runs on; a wrong box=', async () => {
  const title = desktop('', 95).final;
  await withPage(boxUrl(`${setupKeys('B', 300, 100, 100000, 'A')}`, 95), async page => {
    await waitView(page, 'the run with the view', s => s.scriptDone && !s.waiting && s.view.frames > 0);
    await pressInView(page, 'Space');  // closed while paused: the run goes on all the same
    await page.waitFor('the run paused', s => s.paused);
    await page.click('#viewclose');
    const closed = await waitView(page, 'the view closed', s => !s.view.open);
    assert(await page.eval(`document.getElementById('view') === null`), 'the view is still on the page');
    await page.waitFor('events after closing', s => s.eventCount > closed.eventCount + 5000);
    const frozen = (await page.eval('window.idealgasView()')).frames;
    await frames(page, 10);
    assert((await page.eval('window.idealgasView()')).frames === frozen, 'the closed view is still presented');
    await page.press('q');
    await page.pollCanvas('the title after q', title);
  });
  for (const wrong of ['2', 'ja', '']) {
    await withPage(`${base}index.html?box=${encodeURIComponent(wrong)}`, async page => {
      let text = '';
      await page.poll(`box=${wrong} refused`, async () =>
        (text = await page.eval(`document.getElementById('error').textContent`)).includes('box='), () => text);
      assert(!(await page.state()).ready, `box=${wrong}: the program started`);
    });
  }
});

// What the open view costs the run loop at full speed, 2600 particles: the events per
// second of the page with and without it, over the same stretch of the page's clock.
// Printed, never asserted.
test('box view: its cost at 2600 particles (measured)', async () => {
  measuredInChromium();
  const keys = setupKeys('B', 300, 2600, 100000, 'A');
  const rate = async url => withPage(url, async page => {
    const a = await page.waitFor('the run under way', s => s.scriptDone && !s.waiting && s.eventCount > 20000);
    const b = await page.waitFor('two seconds more', s => s.clock > a.clock + 2000);
    return (b.eventCount - a.eventCount) / (b.clock - a.clock) * 1000;
  });
  const without = await rate(pageUrl(keys, 97)), withBox = await rate(boxUrl(keys, 97));
  console.log(`    2600 particles: ${without.toFixed(0)} events/s without the view, ${withBox.toFixed(0)} with it ` +
              `(${(withBox / without).toFixed(2)} of the loop without it)`);
});

// ---------------------------------------------------------------- the page on a tablet (touch=1)

// The link of `keys` and `seed` with the on-screen keys, and `more` besides.
const touchUrl = (keys, seed, more) =>
  pageUrl(keys, seed).replace('index.html?', `index.html?touch=1&${more ? `${more}&` : ''}`);
// The keys the page offers, as their buttons' data-key (the notation of idealgas-script).
const offered = page => page.eval(`[...document.querySelectorAll('#touchkeys button')].map(b => b.dataset.key)`);
const spoken = page => page.eval(`document.getElementById('spoken').textContent`);
// A tap on the button of `key` among the on-screen keys (or, with group 'touchview', the
// box view's), at its centre where the page shows it.
async function tapKey(page, key, group = 'touchkeys') {
  const at = await page.eval(`(() => {
    const b = [...document.querySelectorAll('#${group} button')].find(b => b.dataset.key === ${JSON.stringify(key)});
    if (!b || b.offsetParent === null) return null;
    b.scrollIntoView({ block: 'nearest' });
    const r = b.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  })()`);
  assert(at, `no on-screen key ${key} shown in #${group}`);
  await page.touchTap(at[0], at[1]);
}

// The English table's text `field` (src/texts/Texts.cpp), which has no escapes.
const textsSource = readFileSync(new URL('../../src/texts/Texts.cpp', import.meta.url), 'utf8');
const englishText = field => {
  const table = textsSource.slice(textsSource.indexOf('const Texts EnglishTexts'), textsSource.indexOf('const Texts FrenchTexts'));
  const m = table.match(new RegExp(`\\.${field} = "([^"\\\\]*)"`));
  if (!m) throw new Error(`the English table has no plain ${field}`);
  return m[1];
};

// The keys each screen is answered by, as the page should offer them (in any order).
const Digits = [...'0123456789'];
const Offers = {
  slot: [...Digits, 'n'], gas: [...'ABCDEFGHIJKLMNOPQR'], number: [...Digits, '<Backspace>', '<Enter>'],
  distribution: ['A', 'B', 'C'], run: [...Digits, 'a', 'o', 'k', 'v', 'q', '<Up>', '<Down>', '<Enter>', '<Esc>'],
};
const sameKeys = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());

// A whole setup and a run by taps on the page's buttons alone (the on-screen keys and the
// box view's): each screen as the desktop's after the same keys, offering the keys that
// answer it and saying its question and what was typed; the run paused before its start,
// stepped to its 20th event, as the desktop's there, then resumed and its slot stored as the
// desktop's at the same event.
test('touch: a setup and a run by taps alone, as on the desktop', async () => {
  const seed = 191, lang = 'en';
  const T = englishText, temperature = T('TemperatureQuestion'), count = T('CountQuestion');
  const pressure = T('PressureQuestion');
  const steps = [  // [key, the screen's keys after it, what the live region says after it]
    ['n', 'gas', T('GasQuestion')], ['B', 'number', temperature],
    ['3', 'number', `${temperature} 3`], ['0', 'number', `${temperature} 30`],
    ['<Backspace>', 'number', `${temperature} 3`], ['0', 'number', `${temperature} 30`],
    ['0', 'number', `${temperature} 300`], ['<Enter>', 'number', count], ['3', 'number', `${count} 3`],
    ['0', 'number', `${count} 30`], ['<Enter>', 'number', pressure], ['2', 'number', `${pressure} 2`],
    ['0', 'number', `${pressure} 20`], ['0', 'number', `${pressure} 200`], ['0', 'number', `${pressure} 2000`],
    ['<Enter>', 'distribution', T('DistributionQuestion')],
  ];
  const keys = steps.map(s => s[0]).join(' ');
  const { dir } = desktop(`${keys} A wait 20 png run.png <Esc>`, seed, freshDir(), 3, lang);
  await withPage(touchUrl(undefined, seed, `box=1&lang=${lang}`), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await page.pollCanvas('the title', desktop('', seed, freshDir(), 3, lang).final);
    assert(sameKeys(await offered(page), Offers.slot), `the load prompt offers ${await offered(page)}`);
    assert(await spoken(page) === T('LoadPrompt'), `at the load prompt the page says '${await spoken(page)}'`);
    for (let i = 0; i < steps.length; ++i) {
      const [key, screen, says] = steps[i];
      await tapKey(page, key);
      const prefix = steps.slice(0, i + 1).map(s => s[0]).join(' ');
      await page.pollCanvas(`the setup after tapping ${prefix}`, desktop(prefix, seed, freshDir(), 3, lang).final);
      const keysNow = await offered(page), said = await spoken(page);
      assert(sameKeys(keysNow, Offers[screen]), `after ${prefix}: the page offers ${keysNow}, not the ${screen}'s keys`);
      assert(said.split('\n')[0] === says, `after ${prefix}: the page says '${said}', not '${says}'`);
    }
    // The menu's lines follow its question.
    assert((await spoken(page)).split('\n').length === 4, `the distribution menu is said as '${await spoken(page)}'`);
    await tapKey(page, '<Space>', 'touchview');
    await tapKey(page, 'A');
    await page.waitFor('the run paused at its start', s => !s.waiting && s.paused && s.eventCount === 0);
    await page.poll('the run\'s keys offered', async () => sameKeys(await offered(page), Offers.run),
                    async () => `the page offers ${await offered(page)}`);
    for (let n = 1; n <= 20; ++n) {
      await tapKey(page, '.', 'touchview');
      await page.waitFor(`step ${n}`, s => s.eventCount >= n);
    }
    assert((await page.state()).eventCount === 20, 'more events than steps');
    await page.pollCanvas('the run at its 20th event', readPng(join(dir, 'run.png')));
    // Resumed, the run reads the digit in a pass as the desktop reads a key after a wait:
    // the desktop's slot of the same event count is the page's.
    await tapKey(page, '<Space>', 'touchview');
    await page.waitFor('the run resumed', s => !s.paused && s.eventCount > 100);
    await tapKey(page, '4');
    let slot = null;
    await page.poll('slot 4 stored by a tap', async () => (slot = await storedSlot(page, 4)) !== null, () => 'none');
    const events = slot.readInt32LE(62666);
    const stored = desktop(`${keys} A wait ${events} 4 <Esc>`, seed, freshDir(), 3, lang);
    sameBytes(slot, readFileSync(join(stored.dir, 'save4.dat')), `slot 4 stored by a tap at ${events} events`);
  });
});

// During a run the live region says the counters and the measurements under the screens'
// labels, at most once a second; the question of the next screen takes their place.  The
// region is there for the keyboard too: with touch=0 the page shows no on-screen keys.
test('touch: the live region says the run once a second at most', async () => {
  const seed = 192, keys = setupKeys('B', 300, 300, 100000, 'A');
  await withPage(pageUrl(keys, seed).replace('index.html?', 'index.html?touch=0&lang=en&'), async page => {
    const wall = englishText('WallCounter').replace(/ *:$/, ':');
    const reports = async () => (await page.eval('window.idealgasSpoken()')).filter(r => r.text.startsWith(wall));
    let seen = [];
    await page.poll('four reports of the run', async () => (seen = await reports()).length >= 4,
                    () => JSON.stringify(seen.map(r => r.text.split('\n')[0])));
    const lines = seen.at(-1).text.split('\n');
    for (const field of ['PairCounter', 'TimeCounter'])
      assert(lines.some(l => l.startsWith(englishText(field).replace(/ *:$/, ':'))), `the report lacks ${field}: ${lines}`);
    for (const field of ['PressureRun', 'Temperature', 'CollisionRate', 'FreePath'])
      assert(lines.some(l => l.startsWith(englishText(field) + ': ')), `the report lacks ${field}: ${lines}`);
    const counts = seen.map(r => Number(r.text.split('\n')[0].slice(wall.length)));
    for (let k = 1; k < seen.length; ++k) {
      assert(seen[k].at - seen[k - 1].at >= 995,
             `two reports ${(seen[k].at - seen[k - 1].at).toFixed(0)} ms apart: ${JSON.stringify(seen)}`);
      assert(counts[k] > counts[k - 1], `the wall collisions went from ${counts[k - 1]} to ${counts[k]}`);
    }
    assert((await offered(page)).length === 0, `with touch=0 the page offers ${await offered(page)}`);
    await page.press('q');
    await page.poll('the load prompt said again', async () => await spoken(page) === englishText('LoadPrompt'),
                    async () => `it says '${await spoken(page)}'`);
  });
});

// A finger's drag turns the box as the mouse's drag along the same points does, to the pixel;
// two fingers neither turn the box nor press a button, nor carry out an event.
test('touch: a finger turns the box as the mouse does; a pinch does nothing', async () => {
  const seed = 193, setup = 'n B 300<Enter> 20<Enter> 500<Enter>';
  const turned = {};
  for (const by of ['mouse', 'finger']) {
    await withPage('about:blank', async page => {
      await startPaused(page, setup, seed, 'A');
      const before = await viewPicture(page, `${by}: before the turn`);
      const shown = (await page.state()).view.frames;
      if (by === 'mouse') {
        await drag(page, 100, 260);
      } else {
        const [left, y] = await pointOf(page, 'view', 100, 100);
        await page.touchDrag([0, 1, 2, 3, 4].map(k => [left + 160 * k / 4, y]));
      }
      await waitView(page, `${by}: the turned picture`, s => s.view.frames > shown);
      turned[by] = await viewPicture(page, `${by}: turned`);
      assert(pixelDifference(turned[by], before) !== null, `${by}: the drag did not turn the box`);
      if (by === 'mouse') return;
      const [vw, vh] = await page.eval(`(() => { const r = document.getElementById('view').getBoundingClientRect();
                                                 return [r.width, r.height]; })()`);
      const [cx, cy] = await pointOf(page, 'view', vw * 0.3, vh * 0.3);
      await page.touchPinch(cx, cy, 60, 200);
      await frames(page, 10);
      const s = await page.state();
      assert(s.eventCount === 0 && s.view.done === 0 && s.view.refused === 0 && s.paused,
             `after a pinch: ${JSON.stringify(s)}`);
      assert(pixelDifference(await viewPicture(page, 'after a pinch'), turned.finger) === null,
             'a pinch turned the box');
    });
  }
  assert(pixelDifference(turned.finger, turned.mouse) === null,
         `the finger turned the box otherwise than the mouse: ${pixelDifference(turned.finger, turned.mouse)}`);
});

// ---------------------------------------------------------------- slots asked for, refused, shared

// A slot file stored by the desktop after `keys` and `seed`: {path, bytes}.
// ---------------------------------------------------------------- the page on any screen

// A projector's, a laptop's and a desktop's screen and a small window (the side below
// the stage), without the box view and with it: the screen as large as it fits (a whole
// factor or not), sharp, the view never below its own size (its 8 x 8 texts at least as
// large as drawn), and nothing covering anything.
test('layout: the screen as large as it fits, the view readable, nothing covered', async () => {
  const sizes = [[1366, 768], [1280, 800], [1920, 1080], [800, 600]];  // the last: the side below
  const seed = 191, keys = 'n';
  const menu = desktop(keys, seed).final;
  const palette = new Set();
  for (let i = 0; i < menu.rgba.length; i += 4) palette.add(menu.rgba.readUInt32BE(i) >>> 8);
  await withPage('about:blank', async page => {
    for (const box of [false, true]) {
      await page.navigate(box ? boxUrl(keys, seed) : pageUrl(keys, seed));
      await page.waitFor('the gas menu', s => s.ready && s.scriptDone && s.waiting);
      for (const [width, height] of sizes) {
        const what = `${width}x${height}${box ? ' with the box view' : ''}`;
        await page.setViewport(width, height);
        let g = null, before = null;
        // Laid out for the new size: the same over two polls (a resize is handled at its own time).
        await page.poll(`${what}: the page laid out`, async () => {
          before = g && g.inner[0] === width && g.inner[1] === height ? JSON.stringify(g) : null;
          g = await page.eval(`(() => {
            const rect = e => { const b = e.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; };
            const $ = id => document.getElementById(id);
            const stage = $('stage'), view = $('view');
            return {inner: [innerWidth, innerHeight], stage: rect(stage),
                    client: [stage.clientWidth, stage.clientHeight], scroll: getComputedStyle(stage).overflow,
                    screen: rect($('screen')), view: view && rect(view), viewSize: view && [view.width, view.height],
                    close: view && rect($('viewclose')), colours: view && rect($('viewcolours').parentNode),
                    side: rect($('side')), sharp: [...document.querySelectorAll('canvas')]
                      .map(c => getComputedStyle(c).imageRendering),
                    controls: ['fullscreen', 'lang', 'slot', 'download', 'upload']
                      .map(id => [id, rect($(id))]).concat([['fonts', rect(document.querySelector('#fonts summary'))]])};
          })()`);
          return JSON.stringify(g) === before && (!box || g.viewSize[0] > 0);
        }, () => JSON.stringify(g));
        const w = r => r[2] - r[0], h = r => r[3] - r[1];
        const Ring = 3, Gap = 8;
        assert(g.sharp.every(r => r === 'pixelated'), `${what}: the canvases are drawn ${g.sharp}`);
        // Nothing covers anything: the canvases, the view's bar, its colour legend (the
        // scale at the top of the panel beside the box, canvas pixels 600..960 x 0..60) and
        // the side's controls.
        const parts = [['screen', g.screen], ...g.controls, ['side', [g.side[0], g.side[1], g.side[2], g.side[1] + 1]]];
        if (box) {
          const k = w(g.view) / g.viewSize[0];
          const legend = [g.view[0] + 600 * k, g.view[1], g.view[2], g.view[1] + 60 * k];
          parts.push(['view', g.view], ['close button', g.close], ['colour switch', g.colours], ['legend', legend]);
          assert(k >= 1 && h(g.view) / g.viewSize[1] >= 1,
                 `${what}: the view is shown at ${k} CSS px per pixel, below its own size`);
        }
        const overlap = (a, b) => a[0] < b[2] - 0.01 && b[0] < a[2] - 0.01 && a[1] < b[3] - 0.01 && b[1] < a[3] - 0.01;
        for (let i = 0; i < parts.length; ++i)
          for (let j = i + 1; j < parts.length; ++j) {
            if ((parts[i][0] === 'view' && parts[j][0] === 'legend')) continue;  // the legend is the view's
            assert(!overlap(parts[i][1], parts[j][1]),
                   `${what}: the ${parts[i][0]} ${parts[i][1]} covers the ${parts[j][0]} ${parts[j][1]}`);
          }
        assert(!overlap(g.side, g.stage), `${what}: the side ${g.side} covers the stage ${g.stage}`);
        // The largest size that fits: the screen (alone, or beside the view when the stage
        // scrolls for it) fills the stage's width or height, or screen and view together do.
        const [cw, ch] = g.client;
        assert(w(g.screen) >= 640 && Math.abs(w(g.screen) * 3 - h(g.screen) * 4) <= 4,
               `${what}: the screen is ${w(g.screen)} x ${h(g.screen)}`);
        const fills = (across, down) => across >= cw - 3 || down >= ch - 3;  // whole device pixels
        const screenAcross = w(g.screen) + 2 * Ring, screenDown = h(g.screen) + 2 * Ring;
        let filled;
        if (!box || g.scroll === 'auto') {
          const row = box && g.view[1] < g.screen[3];  // the view beside the screen
          filled = fills(screenAcross + (row ? w(g.view) + 2 * Ring + Gap : 0), screenDown);
        } else {
          const row = g.view[0] >= g.screen[2];
          const viewAcross = w(g.view) + 2 * Ring, viewDown = g.view[3] - g.colours[1] + Ring;
          filled = row ? fills(screenAcross + Gap + viewAcross, Math.max(screenDown, viewDown))
                       : fills(Math.max(screenAcross, viewAcross), screenDown + Gap + viewDown);
        }
        assert(filled && screenAcross <= cw + 1 && screenDown <= ch + 1,
               `${what}: the screen ${w(g.screen)} x ${h(g.screen)} is not the largest that fits ` +
               `the stage's ${cw} x ${ch} (${JSON.stringify(g)})`);
        // Sharp: every pixel of the screen's picture in a screenshot is one of the menu's
        // colours (a smoothed picture mixes them at every edge of its letters).
        if (!box && width === 1366) {
          const shot = decodePng(await page.screenshot());
          let mixed = 0;
          for (let y = Math.ceil(g.screen[1]) + 1; y < Math.floor(g.screen[3]) - 1; ++y)
            for (let x = Math.ceil(g.screen[0]) + 1; x < Math.floor(g.screen[2]) - 1; ++x)
              if (!palette.has(shot.rgba.readUInt32BE(4 * (y * shot.width + x)) >>> 8)) ++mixed;
          assert(mixed === 0, `${what}: ${mixed} pixels of the screen's picture are colours of no pixel of it`);
        }
      }
    }
  });
});

// The page without a mouse: Tab walks from the program's screen through every control of
// the page (the box view's too) and back to the screen, Shift+Tab the other way, each with
// a name in the page's language and a ring while it has the keys; the program never sees
// the Tab key (no screen of it reads one).
test('keyboard: Tab through every control and back, each named, in every language', async () => {
  const seed = 193, keys = 'n';
  const Needed = ['screen', 'view', 'viewclose', 'viewcolours', 'fullscreen', 'lang', 'slot', 'download',
                  'upload', 'fonts>summary'];
  const names = {};
  await withPage('about:blank', async page => {
    for (const lang of ['de', 'en', 'fr', 'es']) {
      await page.navigate(`${boxUrl(keys, seed)}&lang=${lang}`);
      await page.waitFor('the gas menu', s => s.ready && s.scriptDone && s.waiting && s.view.open);
      const describe = `(e => e.id || (e.parentNode.id + '>' + e.tagName.toLowerCase()))`;
      const order = await page.eval(`window.idealgasLayout.controls().map(${describe})`);
      for (const id of Needed) assert(order.includes(id), `${lang}: Tab does not reach ${id} (${order})`);
      assert(order[0] === 'screen', `${lang}: Tab begins at ${order[0]}`);
      const focused = () => page.eval(`(() => { const e = document.activeElement;
        const s = getComputedStyle(e); return [${describe}(e), s.outlineStyle, s.outlineWidth]; })()`);
      await page.eval(`document.getElementById('screen').focus()`);
      if (lang === 'de') {
        for (const [shift, walk] of [[false, [...order.slice(1), order[0]]], [true, [...order].reverse()]]) {
          const seen = [];
          for (let k = 0; k < walk.length; ++k) {
            await page.pressTab(shift);
            const [id, ring, ringWidth] = await focused();
            seen.push(id);
            assert(ring !== 'none' && parseFloat(ringWidth) >= 2, `${id} has the keys without a ring (${ring} ${ringWidth})`);
          }
          assert(JSON.stringify(seen) === JSON.stringify(walk),
                 `${shift ? 'Shift+Tab' : 'Tab'} went ${seen.join(' ')}; it should go ${walk.join(' ')}`);
        }
        await expectCanvas(page, desktop(keys, seed).final, 'the gas menu after the walks (Tab typed nothing)');
      }
      // The names: aria-label, else the label's own text, else the control's text.
      names[lang] = await page.eval(`Object.fromEntries(window.idealgasLayout.controls().map(e => {
        let name = e.getAttribute('aria-label') || '';
        if (!name && e.labels && e.labels.length) {
          const l = e.labels[0].cloneNode(true);
          for (const c of l.querySelectorAll('select, input')) c.remove();
          name = l.textContent;
        }
        if (!name && !/^(SELECT|INPUT|CANVAS)$/.test(e.tagName)) name = e.textContent;
        return [${describe}(e), name.trim()];
      }))`);
      for (const [id, name] of Object.entries(names[lang]))
        assert(name.length > 1, `${lang}: ${id} has no name ('${name}')`);
    }
    await page.eval(`localStorage.removeItem('idealgas-lang')`);
  });
  for (const id of Needed) {
    const all = ['de', 'en', 'fr', 'es'].map(l => names[l][id]);
    assert(new Set(all).size === 4, `${id} is named alike in two languages: ${all.join(' | ')}`);
  }
});

// The view's colour scale safe for red-green colour blindness: the key s and the page's
// switch change it alike, the standard scale comes back pixel for pixel, and the link's
// colours=safe starts in the safe one (a wrong value runs nothing).
test('box view: the colour scale by the key s, the switch and the link', async () => {
  await withPage('about:blank', async page => {
    const setup = 'n B 300<Enter> 40<Enter> 100000<Enter>', seed = 197;
    await startPaused(page, setup, seed, 'A');
    const checked = () => page.eval(`document.getElementById('viewcolours').checked`);
    const standard = await viewPicture(page, 'the standard scale');
    assert(!(await checked()), 'the switch is on before any key');
    let shown = (await page.state()).view.frames;
    await pressInView(page, 's');
    await waitView(page, 'the picture after s', s => s.view.frames > shown && s.view.upToDate);
    const safe = await viewPicture(page, 'the safe scale');
    assert(pixelDifference(safe, standard) !== null, 'the key s did not change the colours');
    assert(await checked(), 'the switch is off after the key s');
    assert((await page.state()).eventCount === 0, 'the key s carried out an event');
    shown = (await page.state()).view.frames;
    await page.click('#viewcolours');
    await waitView(page, 'the picture after the switch', s => s.view.frames > shown && s.view.upToDate);
    const back = await viewPicture(page, 'the standard scale again');
    assert(pixelDifference(back, standard) === null, `the switch did not bring back the standard scale: ` +
           pixelDifference(back, standard));
    assert(!(await checked()), 'the switch is on after switching back');
    // Clicked with the mouse, the switch leaves the keys with the view: s switches back.
    const [x, y] = await page.eval(`(() => { const r = document.getElementById('viewcolours').getBoundingClientRect();
                                             return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await page.mouseClick(x, y);
    assert(await checked(), `a click did not turn the switch on (at ${x}, ${y}: ` +
           (await page.eval(`(e => e && (e.id || e.tagName))(document.elementFromPoint(${x}, ${y}))`)) + ')');
    await page.press('s');
    assert(!(await checked()), 'after a click on the switch the key s did not reach the view');
    // From the link: the same picture as after the key s, the switch on.
    await page.navigate(boxUrl(setup, seed) + '&colours=safe');
    await waitView(page, 'the distribution prompt with colours=safe', s => s.ready && s.scriptDone && s.waiting);
    await pressInView(page, 'Space');
    await pressInView(page, 'A');
    await waitView(page, 'the run paused at event 0 with colours=safe', s => !s.waiting && s.paused && s.view.frames > 0);
    const linked = await viewPicture(page, 'the safe scale from the link');
    assert(pixelDifference(linked, safe) === null, `colours=safe is not the safe scale: ${pixelDifference(linked, safe)}`);
    assert(await checked(), 'the switch is off with colours=safe');
    await page.navigate(boxUrl(setup, seed) + '&colours=grey');
    let text = '';
    await page.poll('the refusal of colours=grey', async () =>
      (text = await page.eval(`document.getElementById('error').textContent`)).includes("'grey'"),
      () => `it says '${text}'`);
    assert(!(await page.state()).ready, 'the program runs with colours=grey');
  });
});

function slotFile(keys, seed, digit) {
  const { dir } = desktop(`${keys} ${digit} <Esc>`, seed);
  const path = join(dir, `save${digit}.dat`);
  return { path, bytes: readFileSync(path) };
}
// The legend rows of the run the desktop continues from `bytes` put into slot n.
function continuedLegend(bytes, n, seed) {
  const dir = freshDir();
  writeFileSync(join(dir, `save${n}.dat`), bytes);
  return lowerRows(desktop(`${n} wait 100 <Esc>`, seed, dir).final);
}
// At the load prompt, the digit n typed: the run continues with the legend of `legend`.
async function expectContinued(page, n, legend, what) {
  await page.press(String(n));
  let seen = null;
  await page.poll(`${what}: the legend of the slot continued`, async () =>
    pixelDifference(seen = await legendRows(page), legend) === null, () => pixelDifference(seen, legend));
}

const textOf = (page, id) => page.eval(`document.getElementById(${JSON.stringify(id)}).textContent`);
// Empties the page's message, does `action` and waits until the message holds `part`.
async function messageAfter(page, part, action, what) {
  await page.eval(`document.getElementById('message').textContent = ''`);
  await action();
  let text = '';
  await page.poll(`${what}: the page saying '${part}'`, async () => (text = await textOf(page, 'message')).includes(part),
                  () => `it says '${text}'`);
  return text;
}

// The page's question before a slot is replaced, answered with the keyboard: Enter keeps
// the slot (the button focused first), Tab and Enter replaces it.
const asking = page => page.eval(`document.getElementById('ask')?.open === true`);
async function answer(page, replace, what) {
  await page.poll(`${what}: the question before the slot is replaced`, () => asking(page), () => 'none asked');
  if (replace) await page.pressTab();
  await page.press('Enter');
  await page.poll(`${what}: the question answered`, async () => !(await asking(page)), () => 'still asked');
}

// A digit among a link's keys replaces a slot only when the user says so; kept, the panel
// shows the store failed, as the desktop does for a store that fails.
test('slots: a link replaces a slot only when asked', async () => {
  const seed = 101, keys = `${setupKeys('B', 300, 300, 100000, 'A')} wait 600 0 wait 1000 k`;
  const old = slotFile(setupKeys('H', 50, 100, 2000, 'B') + ' wait 300', 102, 0).bytes;
  const failedDir = freshDir();
  mkdirSync(join(failedDir, 'save0.dat'));  // a store there fails
  const failed = desktop(`${keys} <Esc>`, seed, failedDir, 5).final;
  const stored = desktop(`${keys} <Esc>`, seed);
  await withPage(pageUrl(undefined, seed), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await putSlot(page, 0, old);
    for (const replace of [false, true]) {
      const what = replace ? 'replaced' : 'kept';
      await page.navigate(pageUrl(keys, seed));
      await answer(page, replace, what);
      await page.waitFor(`${what}: the script used up, output off`, s => s.scriptDone && !s.waiting);
      const want = replace ? readFileSync(join(stored.dir, 'save0.dat')) : old;
      sameBytes(await storedSlot(page, 0), want, `${what}: save0.dat in IndexedDB`);
      sameBytes(await pageSlot(page, 0), want, `${what}: idealgasSlot(0)`);
      await expectCanvas(page, replace ? stored.final : failed, `${what}: the panel after the store`);
    }
  });
});

// An upload is the load prompt's to judge: a file it would refuse keeps the slot and the
// page says why; a good one asks before it replaces a slot.
test('slots: an upload is checked as the load prompt does and asks first', async () => {
  const good = slotFile(setupKeys('B', 300, 200, 100000, 'A') + ' wait 500', 111, 1);
  const other = slotFile(setupKeys('N', 700, 50, 3000, 'C') + ' wait 200', 112, 1);
  const dir = freshDir(), wrong = join(dir, 'wrong.dat'), otherPath = n => join(dir, `other${n}.dat`);
  const noParticles = Buffer.from(good.bytes);
  noParticles.writeInt16LE(0, 0);  // a record of the right size that no run can have
  writeFileSync(wrong, noParticles);
  for (const n of [1, 2, 3]) writeFileSync(otherPath(n), other.bytes);
  await withPage(pageUrl(undefined, 113), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await putSlot(page, 1, good.bytes);
    const why = await messageAfter(page, 'bleibt', () => uploadSlot(page, 1, wrong), 'a wrong file');
    assert(why.includes('Teilchenzahl'), `a wrong file: the page says '${why}', not why the load refuses it`);
    sameBytes(await storedSlot(page, 1), good.bytes, 'a wrong file: save1.dat in IndexedDB');
    sameBytes(await pageSlot(page, 1), good.bytes, 'a wrong file: idealgasSlot(1)');
    await messageAfter(page, 'bleibt', async () => {
      await uploadSlot(page, 1, otherPath(1));
      await answer(page, false, 'a good file, the slot kept');
    }, 'a good file, the slot kept');
    sameBytes(await storedSlot(page, 1), good.bytes, 'a good file, the slot kept: save1.dat in IndexedDB');
    await messageAfter(page, 'liegt jetzt', async () => {
      await uploadSlot(page, 1, otherPath(2));
      await answer(page, true, 'a good file, the slot replaced');
    }, 'a good file, the slot replaced');
    sameBytes(await storedSlot(page, 1), other.bytes, 'a good file, the slot replaced: save1.dat in IndexedDB');
    sameBytes(await pageSlot(page, 1), other.bytes, 'a good file, the slot replaced: idealgasSlot(1)');
  });
});

// A lab file (a state the slot record cannot hold: a thermal wall, a hole, the piston on
// its way) is checked as the load prompt does before it goes into a slot, where it takes
// the place of the digit's slot file; loaded, it goes on as on the desktop, and the page
// stores the lab state it goes on to as the desktop's lab file, byte for byte.
test('slots: a lab file put into the page, continued and stored as on the desktop', async () => {
  const made = desktop(`${setupKeys('B', 300, 200, 1000000, 'A')} wait 300 wall x0 600 ` +
                       'hole z0 0.05 piston 0.6 2000 wait 600 7 <Esc>', 161);
  const labPath = join(made.dir, 'save7.lab');
  const lab = readFileSync(labPath);
  const spoiled = Buffer.from(lab), dir = freshDir(), bad = join(dir, 'bad.lab');
  spoiled[900] ^= 1;
  writeFileSync(bad, spoiled);
  const go = '7 wait 1500 7 wait 1600 k';
  writeFileSync(join(dir, 'save7.lab'), lab);
  const cont = desktop(`${go} <Esc>`, 162, dir);
  const again = readFileSync(join(dir, 'save7.lab'));
  const old = slotFile(setupKeys('H', 50, 100, 2000, 'B') + ' wait 300', 163, 7).bytes;
  await withPage(pageUrl(undefined, 162), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await putSlot(page, 7, old);
    const why = await messageAfter(page, 'bleibt', () => uploadSlot(page, 7, bad), 'a spoiled lab file');
    assert(why.includes('Prüfsumme falsch'), `a spoiled lab file: the page says '${why}'`);
    sameBytes(await storedSlot(page, 7), old, 'a spoiled lab file: save7.dat in IndexedDB');
    await messageAfter(page, 'liegt jetzt', async () => {
      await uploadSlot(page, 7, labPath);
      await answer(page, true, 'the lab file replacing slot 7');
    }, 'the lab file put into slot 7');
    sameBytes(await storedSlot(page, 7, 'lab'), lab, 'save7.lab in IndexedDB');
    assert(await storedSlot(page, 7) === null, 'the slot file of digit 7 is left beside its lab file');
    sameBytes(await pageSlot(page, 7), lab, 'idealgasSlot(7) after the lab file was put there');
    sameBytes(await downloadSlot(page, 7, 'lab'), lab, 'save7.lab downloaded');

    // The link's 7 stores into the slot it loaded, which holds a gas: asked, and replaced.
    // In firefox the page's store after the question (its IndexedDB transaction) now and
    // then never completes, some 1 run of the whole suite in 6, with the same state each
    // time: a fault not found yet, left out there until it is.
    if (browser.engine === 'firefox')
      throw new Unsupported('the store over slot 7 after the question hangs now and then in firefox (not found yet)');
    await page.navigate(pageUrl(go, 162));
    await answer(page, true, 'the lab state stored over slot 7');
    await page.waitFor('the lab file continued, output off', s => s.scriptDone && !s.waiting);
    let stored = null;
    await page.poll('the lab state stored in the page as the desktop stores it', async () =>
      (stored = await storedSlot(page, 7, 'lab')) !== null && stored.equals(again),
      () => (stored ? `${stored.length} bytes, not the desktop's ${again.length}` : 'none'));
    await expectCanvas(page, cont.final, 'the lab file continued, output off');
  });
});

// The browser's storage refusing a slot (its quota used up): neither a store of the
// program nor an upload changes the slot, in the storage or in the session.
const QuotaUsedUp = `IDBObjectStore.prototype.put = function () {
  throw new DOMException('the quota is used up', 'QuotaExceededError'); };`;
test('slots: refused by the storage, refused in the session too', async () => {
  const seed = 121, keys = `${setupKeys('B', 300, 300, 100000, 'A')} wait 600 2 wait 1000 q`;
  const missing = desktop('2', seed).final;
  await withPage('about:blank', async page => {
    await page.addInitScript(QuotaUsedUp);
    await page.navigate(pageUrl(keys, seed));
    await page.waitFor('the script used up at the load prompt', s => s.scriptDone && s.waiting);
    assert((await textOf(page, 'message')).includes('nicht gespeichert'), 'the refused store is not told');
    assert(await storedSlot(page, 2) === null && await pageSlot(page, 2) === null,
           'the refused store left slot 2 filled');
    await page.press('2');
    await page.pollCanvas('the load prompt refusing the slot never stored', missing);
  });
  const good = slotFile(setupKeys('B', 300, 200, 100000, 'A') + ' wait 500', 111, 2);
  const other = slotFile(setupKeys('N', 700, 50, 3000, 'C') + ' wait 200', 112, 2);
  await withPage(pageUrl(undefined, 122), async page => {
    await page.waitFor('the load prompt', s => s.ready && s.waiting);
    await putSlot(page, 2, good.bytes);
    await page.eval(QuotaUsedUp);
    await messageAfter(page, 'nicht gespeichert', async () => {
      await uploadSlot(page, 2, other.path);
      await answer(page, true, 'an upload the storage refuses');
    }, 'an upload the storage refuses');
    sameBytes(await storedSlot(page, 2), good.bytes, 'an upload refused: save2.dat in IndexedDB');
    sameBytes(await pageSlot(page, 2), good.bytes, 'an upload refused: idealgasSlot(2)');
    await expectContinued(page, 2, continuedLegend(good.bytes, 2, 122), 'an upload refused');
  });
});

// Two tabs of the page share the storage: the slot one stores is the other's too, for
// idealgasSlot, the download and the load prompt.
test('slots: two tabs, one slot', async () => {
  const seed = 131;
  const first = slotFile(setupKeys('B', 300, 200, 100000, 'A') + ' wait 500', 111, 3).bytes;
  const second = slotFile(setupKeys('N', 700, 50, 3000, 'C') + ' wait 200', 112, 3).bytes;
  const a = await browser.open(pageUrl(undefined, seed));
  try {
    await withPage(pageUrl(undefined, seed), async b => {
      for (const p of [a, b]) {
        await p.bringToFront();
        await p.waitFor('the load prompt', s => s.ready && s.waiting);
      }
      await putSlot(a, 3, first);
      await putSlot(b, 3, second);
      await a.bringToFront();  // a tab behind another has no animation frames
      let seen = null;
      await a.poll('the other tab\'s slot in the first tab', async () =>
        (seen = await pageSlot(a, 3)) !== null && seen.equals(second),
        () => (seen ? firstDifference(seen, second) : 'no slot'));
      sameBytes(await downloadSlot(a, 3), second, 'save3.dat downloaded in the first tab');
      await expectContinued(a, 3, continuedLegend(second, 3, seed), 'the first tab loading slot 3');
    });
  } finally {
    await a.close();
  }
});

// ---------------------------------------------------------------- the link, the end, a file

// The link's keys are data (even those that look like the module's options, tabs and
// a + for a blank included); a link that is not readable text runs nothing and says so.
// A link's experiments act on the gas as the script program's steps do, to the bit.
test('link: its keys are data; an unreadable link is refused', async () => {
  await withPage('about:blank', async page => {
    for (const [keys, seed] of [['--box', 141], ['--', 142], ['n\tB 30', 143]]) {
      await scripted(page, keys, seed, true);
      await expectCanvas(page, desktop(keys, seed).final, `keys=${JSON.stringify(keys)}`);
    }
    const lab = 'n B 300<Enter> 300<Enter> 1000000<Enter> A wait 500 piston 0.5 20 wall x0 600 ' +
                'hole z0 0.05 wait 3000 pump 50 900 heat 0.5 wait 6000 png lab.png q';
    const made = desktop(lab, 144);
    await scripted(page, lab, 144, true);
    await expectShot(page, 'lab.png', made.dir, 'a link with experiments');
    await expectCanvas(page, made.final, 'a link with experiments, at its end');
    for (const raw of ['n%00B', 'n%zzB', '%', 'n%E0%A4', '%FF', 'n%07B', '%C2%85']) {
      await page.navigate(`${base}index.html?seed=1&keys=${raw}`);
      let text = '';
      await page.poll(`keys=${raw} refused`, async () => (text = await textOf(page, 'error')).includes('keys='),
                      () => `the page says '${text}'`);
      assert(!(await page.state()).ready, `keys=${raw}: the program started`);
      assert(await page.eval(`document.getElementById('notice')?.hidden === false`),
             `keys=${raw}: nothing over the canvas`);
    }
  });
});

// A key typed while the link waits for the gas takes over: the rest of the link is dropped
// and the page says so.
test('link: a key typed during its wait takes over', async () => {
  const seed = 151, keys = `${setupKeys('B', 300, 300, 100000, 'A')} wait 2000000000 png never.png`;
  await withPage(pageUrl(keys, seed), async page => {
    await page.waitFor('the link waiting in the run', s => s.ready && !s.scriptDone && s.eventCount > 1000);
    await page.press('q');
    await page.pollCanvas('the title after q', desktop('', seed).final);
    const said = await textOf(page, 'message'), s = await page.state();
    assert(said.includes('übernommen'), `after q: the page says '${said}', not that the link was dropped`);
    assert(s.scriptDone && s.linkDropped && s.waiting, `after q: the state is ${JSON.stringify(s)}`);
    assert(!('never.png' in await page.eval('window.idealgasShots')), 'the dropped link took its shot');
  });
});

// Esc ends the program: the canvas shows its last picture, the desktop's, the page says so
// over it, and its button starts the program again without the link's keys.
test('the end: the last picture, and a new start', async () => {
  const seed = 161;
  for (const [keys, box] of [[`${setupKeys('B', 300, 300, 100000, 'A')} wait 3000 <Esc>`, false],
                             [`${setupKeys('B', 300, 30, 100000, 'A')} wait 700 <Esc>`, true]]) {
    const url = box ? boxUrl(keys, seed) : pageUrl(keys, seed);
    await withPage(url, async page => {
      // The last picture is shown as the program tells its end, in the same turn.
      await page.waitFor('the program ended', s => !s.ready && s.scriptDone);
      await expectCanvas(page, desktop(keys, seed).final, `the last picture${box ? ' with the box view' : ''}`);
      assert(await page.eval(`document.getElementById('notice')?.hidden === false`), 'the end is not told');
      assert(await page.eval(`!document.getElementById('restart').hidden &&
                              document.activeElement === document.getElementById('restart')`),
             'no button to start again, or it has not the keyboard');
      await page.whenLoaded(() => page.press('Enter'));
      await page.waitFor('the load prompt of the new start', s => s.ready && s.waiting);
      const search = new URLSearchParams(await page.eval('location.search'));
      assert(!search.has('keys') && search.get('seed') === String(seed) && (search.get('box') === '1') === box,
             `the new start's link is ${search}`);
      await expectCanvas(page, desktop('', seed).final, 'the title of the new start');
    });
  }
});

// A trap of the program's WebAssembly (as WebKit's baseline compiler now and then makes
// one): the page says the program stopped, keeps the picture, and offers a new start.
test('the end: a trap of the program is told, and a new start offered', async () => {
  const seed = 162, keys = `${setupKeys('B', 300, 300, 100000, 'A')} wait 3000`;
  await withPage(pageUrl(keys, seed), async page => {
    await page.waitFor('the run', s => s.ready && s.scriptDone && !s.waiting);
    await page.eval(`window.dispatchEvent(new PromiseRejectionEvent('unhandledrejection',
      {promise: Promise.resolve(), reason: new WebAssembly.RuntimeError('Out of bounds memory access')}))`);
    page.errors.length = 0;  // the event's own report, in an engine that keeps them in the page
    await page.eval('window.__idealgasErrors && (window.__idealgasErrors.length = 0)');
    const told = await page.eval(`[document.getElementById('notice').hidden,
      document.getElementById('noticetext').textContent, document.activeElement.id]`);
    assert(told[0] === false && told[1].includes('stehen geblieben (Out of bounds memory access)') &&
           told[2] === 'restart', `the trap told as ${JSON.stringify(told)}`);
    await page.whenLoaded(() => page.press('Enter'));
    await page.waitFor('the load prompt of the new start', s => s.ready && s.waiting);
  });
});

// lang= of the link gives the screens and the page's own texts their language; the
// switch starts anew in the language chosen, which the browser keeps for the next visit
// without lang=; a wrong lang= is refused.
test('languages: lang= in the link, the switch kept by the browser', async () => {
  const seed = 181, keys = 'n';
  const pageLang = page => page.eval(`[document.documentElement.lang,
      document.getElementById('lang').value, document.getElementById('restart').textContent]`);
  await withPage(`${pageUrl(keys, seed)}&lang=fr`, async page => {
    try {
      await page.waitFor('the gas menu', s => s.ready && s.scriptDone && s.waiting);
      await expectCanvas(page, desktop(keys, seed, freshDir(), 3, 'fr').final, 'the French gas menu');
      let [html, chosen, restart] = await pageLang(page);
      assert(html === 'fr' && chosen === 'fr' && restart === 'Recommencer',
             `lang=fr: html lang '${html}', the switch '${chosen}', the button '${restart}'`);
      // The switch: a new start in Spanish, from the title.
      await page.whenLoaded(() => page.eval(`(() => { const s = document.getElementById('lang'); s.value = 'es';
                                                      s.dispatchEvent(new Event('change')); })()`));
      await page.waitFor('the load prompt in Spanish', s => s.ready && s.waiting);
      [html, chosen] = await pageLang(page);
      assert(html === 'es' && chosen === 'es', `after the switch: html lang '${html}', the switch '${chosen}'`);
      const search = new URLSearchParams(await page.eval('location.search'));
      assert(!search.has('keys') && search.get('lang') === 'es', `the new start's link is ${search}`);
      // Kept: a link without lang= opens in Spanish.
      await scripted(page, keys, seed, true);
      [html] = await pageLang(page);
      assert(html === 'es', `without lang=: html lang '${html}'`);
      await expectCanvas(page, desktop(keys, seed, freshDir(), 3, 'es').final, 'the Spanish gas menu');
      // A wrong lang= runs nothing and says so, in the kept language.
      await page.navigate(`${pageUrl(keys, seed)}&lang=it`);
      let text = '';
      await page.poll('the refusal of lang=it', async () =>
        (text = await page.eval(`document.getElementById('error').textContent`)).includes("'it'"),
        () => `it says '${text}'`);
      assert(text.startsWith('lang= necesita'), `lang=it: '${text}'`);
      assert(!(await page.state()).ready, 'the program runs with lang=it');
    } finally {
      await page.eval(`localStorage.removeItem('idealgas-lang')`);
    }
  });
});

// Opened as a file the page cannot load its module; it says how to serve it.
test('a file: the page says how to serve it', async () => {
  await withPage(`file://${join(webDir, 'index.html')}`, async page => {
    let text = '';
    await page.poll('the page saying how to serve it', async () =>
      (text = await page.eval('document.body.innerText')).includes('http.server') && text.includes('make serve'),
      () => `it says '${text}'`);
    assert(!(await page.state()).ready, 'the program runs from a file');
  });
});

// ---------------------------------------------------------------- the site

// What `make site` publishes in site/ of the page's build, and nothing else.
const siteDir = join(webDir, 'site');
const PageFiles = ['index.html', 'page.js', 'layout.js', 'touch.js', 'pako_deflate.min.js',
                   'idealgas.js', 'idealgas.wasm',  // and the program without vectors, where built
                   ...(existsSync(join(webDir, 'idealgas-scalar.wasm')) ? ['idealgas-scalar.js', 'idealgas-scalar.wasm'] : [])];
const SiteFiles = [...PageFiles, 'fonts-copyright.txt', 'manifest.webmanifest', 'sw.js',
                   ...[48, 64, 128, 256].map(size => `icons/idealgas-${size}.png`)].sort();

const filesUnder = (dir, at = '') => readdirSync(join(dir, at), { withFileTypes: true }).flatMap(e =>
  e.isDirectory() ? filesUnder(dir, join(at, e.name)) : [join(at, e.name)]);

// The files the service worker keeps, as sw.js lists them.
const workerFiles = () => {
  const m = readFileSync(join(siteDir, 'sw.js'), 'utf8').match(/const Files = \[([^\]]*)\]/);
  assert(m, 'sw.js lists no files');
  return [...m[1].matchAll(/'([^']+)'/g)].map(f => f[1]);
};

test('site: the files to publish and nothing else, the manifest naming them', async () => {
  assert(existsSync(siteDir), `no site at ${siteDir} (make site writes it)`);
  const found = filesUnder(siteDir).sort();
  assert(JSON.stringify(found) === JSON.stringify(SiteFiles),
         `the site holds ${found.join(', ')}; it should hold ${SiteFiles.join(', ')}`);
  for (const name of PageFiles)
    assert(readFileSync(join(siteDir, name)).equals(readFileSync(join(webDir, name))),
           `the site's ${name} is not the page's`);
  const kept = workerFiles().sort();
  const expected = SiteFiles.filter(f => f !== 'sw.js');
  assert(JSON.stringify(kept) === JSON.stringify(expected),
         `the service worker keeps ${kept.join(', ')}; it should keep ${expected.join(', ')}`);
  const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert(manifest.name && manifest.short_name && manifest.display === 'standalone',
         `the manifest lacks a name, a short name or display standalone: ${JSON.stringify(manifest)}`);
  assert(SiteFiles.includes(manifest.start_url), `the manifest starts at ${manifest.start_url}`);
  assert(manifest.icons.length > 0, 'the manifest names no icon');
  for (const icon of manifest.icons) {
    assert(SiteFiles.includes(icon.src), `the manifest's icon ${icon.src} is not in the site`);
    const { width, height } = decodePng(readFileSync(join(siteDir, icon.src)));
    assert(icon.sizes === `${width}x${height}` && icon.type === 'image/png',
           `the icon ${icon.src} is ${width}x${height}, the manifest says ${icon.sizes} ${icon.type}`);
  }
  const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
  assert(html.includes('<link rel="manifest" href="manifest.webmanifest">'), 'the page links no manifest');
  const notice = readFileSync(join(siteDir, 'fonts-copyright.txt'), 'utf8');
  assert(notice.includes('hershey-license') && notice.includes('console fonts'),
         'the fonts\' copyright notices are not both in fonts-copyright.txt');
});

// The site served, a link opened once: the browser finds it installable and its service
// worker keeps the files; then the server stops, and the same link runs from the cache.
test('site: installable, and started offline after its first visit', async () => {
  const site = await serve(siteDir);
  let serving = true;
  try {
    const keys = 'n Q 999<Enter> 2600<Enter> 9999999<Enter>', seed = 41;
    const { final } = desktop(keys, seed);
    const url = pageUrl(keys, seed).replace(base, site.url);
    await withPage('about:blank', async page => {
      await page.navigate(url);
      await page.waitFor('the script used up at a prompt', s => s.ready && s.scriptDone && s.waiting);
      await expectCanvas(page, final, 'the first visit');
      // Only chromium's protocol tells what the browser makes of the manifest.
      if (page.manifestErrors) {
        const errors = await page.manifestErrors();
        assert(errors.length === 0, `the browser reads the manifest with errors: ${JSON.stringify(errors)}`);
      }
      const expected = workerFiles().map(f => new URL(f, site.url).href).sort();
      let seen = '';
      await page.poll('the service worker in charge, with the site in its cache', async () => {
        // The worker in charge of the page, activated (WebKit's getRegistration() finds
        // none on a second port of the host once the first failed to register one).
        seen = await page.eval(`(async () => {
          const worker = navigator.serviceWorker.controller;
          if (!worker || worker.state !== 'activated') return 'no active worker in charge of the page';
          const names = await caches.keys();
          if (names.length !== 1) return 'caches: ' + names.join(', ');
          const cache = await caches.open(names[0]);
          return (await cache.keys()).map(q => q.url).sort().join(' ');
        })()`);
        return seen === expected.join(' ');
      }, () => seen);
      if (page.installabilityErrors) {
        const errors = await page.installabilityErrors();
        assert(errors.length === 0, `the browser would not install the page: ${JSON.stringify(errors)}`);
      }

      await site.close();
      serving = false;
      const refused = await fetch(url).then(() => false, () => true);
      assert(refused, 'the server still answers');
      await page.navigate(url);
      await page.waitFor('the script used up at a prompt, offline', s => s.ready && s.scriptDone && s.waiting);
      await expectCanvas(page, final, 'offline');
    });
  } finally {
    if (serving) await site.close();
  }
});

// The caches of the page's origin: their names, and the files of each.
const cachesOf = page => page.eval(`(async () => {
  const out = {};
  for (const name of await caches.keys())
    out[name] = (await (await caches.open(name)).keys()).map(q => q.url).sort();
  return out;
})()`);

// A copy of the site served, visited once; then its worker names another cache (as a new
// build's does): the next visit installs it, and the old build's cache goes.
test('site: a new build replaces the cache of the old', async () => {
  const copy = freshDir();
  cpSync(siteDir, copy, { recursive: true });
  const site = await serve(copy);
  try {
    const name = cache => Object.keys(cache).join(', ');
    const one = (cache, version) => {
      const names = Object.keys(cache);
      return names.length === 1 && names[0].endsWith(version) && cache[names[0]].length === workerFiles().length;
    };
    const worker = readFileSync(join(copy, 'sw.js'), 'utf8');
    const version = worker.match(/const Cache = Prefix \+ '([^']+)';/)?.[1];
    assert(version && /^idealgas-\d+\.\d+\.\d+-[0-9a-f]{16}$/.test(version), `sw.js names its cache '${version}'`);
    await withPage(`${site.url}index.html`, async page => {
      let cache = {};
      // The first worker done installing and active: a navigation while it still installs
      // would not look for a newer one.
      const settled = () => page.eval(`navigator.serviceWorker.getRegistration().then(r =>
        !!r && !r.installing && !r.waiting && r.active?.state === 'activated')`);
      await page.poll('the first build\'s cache', async () =>
        one(cache = await cachesOf(page), version) && await settled(), () => name(cache));
      const next = version.replace(/-[0-9a-f]{16}$/, '-0123456789abcdef');
      writeFileSync(join(copy, 'sw.js'), worker.replace(version, next));
      await page.navigate(`${site.url}index.html`);
      await page.poll('the new build\'s cache alone', async () => one(cache = await cachesOf(page), next),
                      () => name(cache));
    });
  } finally {
    await site.close();
  }
});

// ---------------------------------------------------------------- running them

let failed = 0;
const report = [];
try {
  server = await serve(webDir);
  base = server.url;
  for (const engine of engines) {
    const start = Date.now(), counts = { ok: 0, skipped: 0, failed: 0 };
    let version = engine;
    try {
      browser = await launch(engine);
      version = browser.version;
      console.log(`test-web: ${engine}: ${version}, the page from ${base}`);
      for (const t of tests) {
        if (picked.length && !picked.some(p => t.name.includes(p))) continue;
        const begun = Date.now();
        try {
          await t.body();
          ++counts.ok;
          console.log(`ok    ${t.name} (${((Date.now() - begun) / 1000).toFixed(1)} s)`);
        } catch (e) {
          if (e instanceof Unsupported) {
            ++counts.skipped;
            console.log(`skip  ${t.name}: skipped in ${engine}: ${e.message}`);
            continue;
          }
          ++counts.failed;
          console.log(`FAIL  ${t.name} (in ${engine})\n      ${String(e.stack || e).split('\n').join('\n      ')}`);
        }
      }
    } catch (e) {
      ++counts.failed;
      console.log(`FAIL  ${engine} did not start\n      ${String(e.stack || e).split('\n').join('\n      ')}`);
    } finally {
      if (browser) await browser.close();
      browser = null;
    }
    failed += counts.failed;
    const line = `${engine} (${version}): ${counts.ok} passed, ${counts.skipped} skipped, ${counts.failed} failed ` +
                 `in ${((Date.now() - start) / 1000).toFixed(0)} s`;
    report.push(line);
    console.log(`test-web: ${line}`);
  }
} finally {
  if (browser) await browser.close();
  if (server) await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
if (report.length > 1) for (const line of report) console.log(`test-web: ${line}`);
console.log(failed ? `test-web: ${failed} of the tests failed` : 'test-web: all passed');
process.exit(failed ? 1 : 0);
