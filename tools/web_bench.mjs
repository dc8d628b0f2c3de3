// The web build's figures, printed (a benchmark, not a test): the page's download gzipped, page
// load to the first drawn frame, the simulation frame in the browser against the executable's on
// the same script, and the frame at 390 x 844 with a pixel ratio of 3 on the software rasteriser.
//   node tools/web_bench.mjs [--runs N]     after ./play --web --build and ./play (or ./test)
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {
  NATIVE, PHONE, SCRIPTS, SITE, launchBrowser, nativeRun, openPage, scriptEnd, serveSite,
} from '../tests/web/support.mjs';

const runsFlag = process.argv.indexOf('--runs');
const runs = runsFlag > 0 ? Number(process.argv[runsFlag + 1]) : 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (bytes) => (bytes / (1 << 20)).toFixed(2) + ' MiB';

// Download: every file of the site, gzipped as a server would send it.
let raw = 0;
let zipped = 0;
const sizes = [];
for (const name of readdirSync(SITE)) {
  const file = join(SITE, name);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  const packed = gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  zipped += packed;
  sizes.push(`${name} ${mib(packed)}`);
}
console.log(`web download: ${mib(zipped)} gzipped (${mib(raw)} as built; limit 4 MiB): ${sizes.join(', ')}`);

const browser = await launchBrowser();
const site = await serveSite();

// Load to the first drawn frame, from a fresh profile each time (no cache, no service worker).
const loads = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext(PHONE);
  const {page} = await openPage(context);
  await page.goto(`${site.origin}/?seed=1`);
  await page.waitForFunction(() => window.endzoneFirstFrame, null, {timeout: 60000});
  loads.push(await page.evaluate(() => window.endzoneFirstFrame));
  await context.close();
}
console.log(`web load to first frame: median ${median(loads).toFixed(0)} ms of ${runs} (limit 2000 ms): ${loads.map((t) => t.toFixed(0)).join(', ')}`);

// The level-1 winning script with fixed frames, its --stats lines read back.
async function browserStats(device, extra) {
  const context = await browser.newContext(device);
  const record = await openPage(context);
  await record.page.goto(`${site.origin}/?fixed=1&stats=1&seed=1&level=1&script=scripts/level1_win.json${extra}`);
  await scriptEnd(record, 300000);
  await context.close();
  return record.lines.map((line) => line.text);
}
const figure = (lines, what) => {
  const line = lines.find((text) => text.startsWith(`stats: ${what} ms`));
  const [, p50, p99] = /p50 ([\d.]+) p99 ([\d.]+)/.exec(line || '') || [];
  return {p50: Number(p50), p99: Number(p99)};
};

const native = nativeRun(['--stats', '--seed', '1', '--level', '1', '--script', `${SCRIPTS}/level1_win.json`]);
const nativeSimulation = figure(native.stderr.split('\n'), 'simulation');
const web = await browserStats(PHONE, '&scale=1');
const webSimulation = figure(web, 'simulation');
console.log(`web simulation frame: p50 ${webSimulation.p50.toFixed(3)} ms, p99 ${webSimulation.p99.toFixed(3)} ms; ` +
  `native headless (${NATIVE}) p50 ${nativeSimulation.p50.toFixed(3)} ms, p99 ${nativeSimulation.p99.toFixed(3)} ms; ` +
  `ratio ${(webSimulation.p50 / nativeSimulation.p50).toFixed(2)} (limit 2)`);

const phone3 = {...PHONE, deviceScaleFactor: 3};
for (const [label, extra] of [['scale 1', '&scale=1'], ['scale auto', '&scale=auto']]) {
  const lines = await browserStats(phone3, extra);
  const frame = figure(lines, 'frame');
  const render = figure(lines, 'render');
  const scale = lines.find((text) => text.startsWith('stats: render scale')) || '';
  console.log(`web frame at 390x844 DPR 3 (1170x2532 pixels, swiftshader), ${label}: frame p50 ${frame.p50.toFixed(2)} ms ` +
    `p99 ${frame.p99.toFixed(2)} ms, render p50 ${render.p50.toFixed(2)} ms (${scale.replace('stats: ', '')})`);
}

await browser.close();
site.server.close();
