// The run loop's events per second in headless chromium (window.idealgasBench) beside
// the native build's (idealgas-bench --rate), in one run: oxygen at 300 K, distribution
// A, relaxed first, pruned search, output off, at 300 and 2600 particles, 100000 Pa.
// Each side is measured in turns, alternately, and the best turn of each is taken.
//
//   node tests/web/bench-web.mjs [--web DIR] [--bench PROGRAM] [--seconds S] [--turns N]
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { launch, serve } from './browser.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const webDir = resolve(option('--web', 'build-web'));
const benchTool = resolve(option('--bench', 'build/tools/idealgas-bench'));
const seconds = Number(option('--seconds', '2'));
const turns = Number(option('--turns', '3'));
const pressure = 100000;

for (const path of [join(webDir, 'index.html'), benchTool])
  if (!existsSync(path)) { console.error(`bench-web: missing ${path}`); process.exit(1); }

function native(count) {
  const out = execFileSync(benchTool, ['--rate', String(count), String(pressure), String(seconds)],
                           { encoding: 'utf8' });
  const rate = name => Number((out.match(new RegExp(`^${name} (\\d+)$`, 'm')) || [])[1] || 0);
  return { native: rate('native'), soft: rate('native-soft') };
}

const server = await serve(webDir);
const browser = await launch('chromium');
const rows = [];
try {
  // The page without keys: the program waits at its title while the bench runs.
  const page = await browser.open(`${server.url}index.html?seed=1`);
  await page.waitFor('the page to start', s => s.ready);
  const web = count => page.eval(`window.idealgasBench(${count}, ${pressure}, ${seconds})`);
  for (const count of [300, 2600]) {
    const best = { web: 0, native: 0, soft: 0 };
    for (let t = 0; t < turns; ++t) {
      const n = native(count);
      best.native = Math.max(best.native, n.native);
      best.soft = Math.max(best.soft, n.soft);
      best.web = Math.max(best.web, await web(count));
    }
    rows.push({ count, ...best });
  }
  await page.close();
} finally {
  await browser.close();
  await server.close();
}

console.log(`run loop, events/s (oxygen, 300 K, ${pressure} Pa, output off; best of ${turns} turns ` +
            `of ${seconds} s; ${browser.version})`);
console.log(`${'particles'.padStart(9)} ${'web'.padStart(12)} ${'native'.padStart(12)} ` +
            `${'native soft'.padStart(12)} ${'web/native'.padStart(11)} ${'web/soft'.padStart(9)}`);
for (const r of rows)
  console.log(`${String(r.count).padStart(9)} ${r.web.toFixed(0).padStart(12)} ` +
              `${r.native.toFixed(0).padStart(12)} ${(r.soft ? r.soft.toFixed(0) : '-').padStart(12)} ` +
              `${(r.web / r.native).toFixed(2).padStart(11)} ` +
              `${(r.soft ? (r.web / r.soft).toFixed(2) : '-').padStart(9)}`);
const last = rows.find(r => r.count === 2600);
console.log(`web/native at 2600 particles, ${pressure} Pa: ${(last.web / last.native).toFixed(2)}`);
