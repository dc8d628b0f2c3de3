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

// The browser draws every frame; the executable is measured both without drawing (--headless)
// and drawing offscreen (--render), whose simulation share is the browser's like for like.
const web = figure(await browserStats(PHONE, '&scale=1'), 'simulation');
for (const [label, extra] of [['headless', []], ['headless --render', ['--render']]]) {
  const native = nativeRun(['--stats', ...extra, '--seed', '1', '--level', '1', '--script', `${SCRIPTS}/level1_win.json`]);
  const simulation = figure(native.stderr.split('\n'), 'simulation');
  console.log(`web simulation frame: p50 ${web.p50.toFixed(3)} ms, p99 ${web.p99.toFixed(3)} ms; ` +
    `native ${label} (${NATIVE}) p50 ${simulation.p50.toFixed(3)} ms, p99 ${simulation.p99.toFixed(3)} ms; ` +
    `ratio ${(web.p50 / simulation.p50).toFixed(2)} (limit 2)`);
}

await browser.close();

// The frame at a phone's pixel ratio. The page's own figure (--stats's frame) ends where WebGL
// hands the commands over; the software rasteriser draws them in chromium's GPU process after
// that. So the frames here are not held to the display's 60 a second, and the mean time between
// frames over the whole script is the frame time as drawn.
const unpaced = await launchBrowser(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
const phone3 = {...PHONE, deviceScaleFactor: 3};
for (const [label, extra] of [['scale 1', '&scale=1'], ['scale auto', '&scale=auto']]) {
  const context = await unpaced.newContext(phone3);
  const record = await openPage(context);
  await record.page.goto(`${site.origin}/?fixed=1&stats=1&seed=1&level=1&script=scripts/level1_win.json${extra}`);
  await scriptEnd(record, 300000);
  const wall = await record.page.evaluate(() => window.endzoneRunEnded - window.endzoneFirstFrame);
  const lines = record.lines.map((line) => line.text);
  await context.close();
  const frames = Number(/frames (\d+)/.exec(lines.find((text) => text.startsWith('stats: frames')) || '')?.[1]);
  const frame = figure(lines, 'frame');
  const scale = (lines.find((text) => text.startsWith('stats: render scale')) || '').replace('stats: ', '');
  console.log(`web frame at 390x844 DPR 3 (1170x2532 pixels, swiftshader), ${label}: ${(wall / (frames - 1)).toFixed(2)} ms ` +
    `between frames over ${frames} frames; the page's own share p50 ${frame.p50.toFixed(2)} ms, p99 ${frame.p99.toFixed(2)} ms (${scale})`);
}
await unpaced.close();
site.server.close();
