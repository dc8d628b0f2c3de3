// The browser tests' fixture: the web build served from a local port, Debian's chromium headless
// (WebGL 2 on its software rasteriser), and each page's console read as the game's lines.
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import {startServer} from '../../tools/web_serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.ENDZONE_SITE || join(ROOT, 'build-web/site');
export const NATIVE = process.env.ENDZONE_BINARY || join(ROOT, 'build/endzone');
export const SCRIPTS = join(ROOT, 'tests/play/scripts');
export const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 1, hasTouch: true, isMobile: true};

// The browser is the one the machine has; none is ever downloaded.
export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).stdout.trim();
    if (found) return found;
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

// A scratch folder served under /scratch/ for scripts a test writes.
export const SCRATCH = mkdtempSync(join(tmpdir(), 'endzone-web-'));

export async function serveSite() {
  const server = await startServer({root: SITE, port: 0, also: {'/scripts/': SCRIPTS, '/scratch/': SCRATCH}});
  return {server, origin: `http://127.0.0.1:${server.address().port}`};
}

// A page whose console is kept: `events` the game's JSON lines, `problems` every error and
// every WebGL complaint.
export async function openPage(context) {
  const page = await context.newPage();
  const record = {page, events: [], lines: [], problems: []};
  page.on('console', (message) => {
    const text = message.text();
    record.lines.push({type: message.type(), text});
    if (message.type() === 'error' || /\[\.WebGL-|WebGL: |GL_INVALID|GL ERROR/.test(text)) record.problems.push(text);
    if (text.startsWith('{')) {
      try {
        record.events.push(JSON.parse(text));
      } catch {
        // not a game event
      }
    }
  });
  page.on('pageerror', (error) => record.problems.push('page error: ' + error.message));
  return record;
}

export async function waitForEvent(record, matches, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const found = record.events.find(matches);
    if (found) return found;
    if (Date.now() - start > timeout) {
      const last = record.events.slice(-3).map((e) => JSON.stringify(e)).join('\n');
      throw new Error(`no matching event within ${timeout} ms; the last were:\n${last}\n${record.problems.join('\n')}`);
    }
    await record.page.waitForTimeout(50);
  }
}

export const scriptEnd = (record, timeout) => waitForEvent(record, (e) => e.event === 'ScriptEnd', timeout);
export const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));

// The executable's run of the same game: its event lines and its exit status.
export function nativeRun(args) {
  const prefs = mkdtempSync(join(tmpdir(), 'endzone-native-'));
  const run = spawnSync(NATIVE, ['--headless', '--prefs', prefs, ...args], {encoding: 'utf8', maxBuffer: 64 << 20});
  if (run.error) throw run.error;
  const events = run.stdout.split('\n').filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
  return {events, status: run.status, stderr: run.stderr};
}

// Where two event streams first part: null when they agree event for event (names, fields and
// order; numbers within `tolerance`, relative to their size above 1).
export function firstDifference(expected, actual, tolerance = 1e-3) {
  const same = (a, b) => {
    if (typeof a === 'number' && typeof b === 'number') return Math.abs(a - b) <= tolerance * Math.max(1, Math.abs(a));
    if (a && b && typeof a === 'object' && typeof b === 'object') {
      const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
      return [...keys].every((key) => same(a[key], b[key]));
    }
    return a === b;
  };
  const count = Math.max(expected.length, actual.length);
  for (let i = 0; i < count; ++i) {
    if (!same(expected[i], actual[i])) {
      return `event ${i}: native ${JSON.stringify(expected[i])}\n         browser ${JSON.stringify(actual[i])}`;
    }
  }
  return null;
}

export function writeScratch(name, text) {
  writeFileSync(join(SCRATCH, name), text);
  return `/scratch/${name}`;
}

export const readScript = (level) => JSON.parse(readFileSync(join(SCRIPTS, `level${level}_win.json`), 'utf8'));

// Decodes a PNG in the browser and counts its pixels by kind: the turf's greens, near-black, all.
export async function pixelCensus(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const {data} = context.getImageData(0, 0, bitmap.width, bitmap.height);
    const census = {all: 0, turf: 0, dark: 0, colours: new Set()};
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      census.all += 1;
      if (g > 80 && g > r + 25 && g > b + 25) census.turf += 1;
      if (r + g + b < 40) census.dark += 1;
      census.colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    }
    return {all: census.all, turf: census.turf, dark: census.dark, colours: census.colours.size};
  }, png.toString('base64'));
}

export {execFileSync};
