// endzone's web build in a real browser: the first frame, real touches, the kept winning scripts
// against the executable's runs, the saved level, a hidden page, and the offline copy.
// Run by ./test (node --test tests/web/); needs build-web/site/ and build/endzone.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before, describe, test} from 'node:test';

import {
  PHONE, firstDifference, launchBrowser, nativeRun, nextFrame, openPage, pixelCensus, readScript, scriptEnd,
  serveSite, waitForEvent, writeScratch, SCRATCH, SCRIPTS,
} from './support.mjs';

let browser;
let site;

before(async () => {
  browser = await launchBrowser();
  site = await serveSite();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

const firstFrame = (page) => page.waitForFunction(() => window.endzoneFirstFrame, null, {timeout: 60000});

describe('the page', () => {
  test('draws its first frame: the field, not a blank canvas', async () => {
    const context = await browser.newContext(PHONE);
    const record = await openPage(context);
    await record.page.goto(`${site.origin}/?seed=1`);
    await firstFrame(record.page);
    for (let i = 0; i < 10; ++i) await nextFrame(record.page);
    const census = await pixelCensus(record.page, await record.page.locator('canvas').screenshot());
    // The route view is mostly turf and stands: many colours, a good share of green, little black.
    assert.ok(census.turf / census.all > 0.2, `turf share ${census.turf / census.all}`);
    assert.ok(census.dark / census.all < 0.2, `dark share ${census.dark / census.all}`);
    assert.ok(census.colours > 50, `${census.colours} colours`);
    assert.deepEqual(record.problems, []);
    await context.close();
  });

  test('a browser without WebGL 2 gets one sentence instead of a blank canvas', async () => {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const {page} = await openPage(context);
    await page.goto(`${site.origin}/`);
    await page.locator('#message').waitFor({state: 'visible', timeout: 10000});
    assert.match(await page.locator('#sentence').textContent(), /needs WebGL 2/);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', 'the game was not even loaded');
    await context.close();
  });

  // The executable records the level-1 script's fingers as screen positions, one per frame:
  // the tap that hides the tutorial, then the route, up to its lift.
  const recordedRoute = () => {
    const recording = `${SCRATCH}/touches.json`;
    const run = nativeRun(['--seed', '1', '--level', '1', '--script', `${SCRIPTS}/level1_win.json`, '--record', recording]);
    assert.equal(run.status, 0, run.stderr);
    const steps = JSON.parse(readFileSync(recording, 'utf8')).steps;
    const lifts = steps.map((s, i) => (s.touch?.phase === 'ended' ? i : -1)).filter((i) => i >= 0);
    return steps.slice(0, lifts[1] + 1);
  };

  // Plays touch-script steps through the browser's own touch input, one step per frame.
  const playTouches = async (context, page, steps) => {
    const cdp = await context.newCDPSession(page);
    const kinds = {began: 'touchStart', moved: 'touchMove', ended: 'touchEnd', cancelled: 'touchCancel'};
    for (const step of steps) {
      if (step.wait) {
        for (let t = 0; t < step.wait; t += 1 / 60) await nextFrame(page);
        continue;
      }
      // Script points have their origin at the bottom left, y up; the page's at the top left.
      const {phase, x} = step.touch;
      const y = PHONE.viewport.height - step.touch.y;
      const ending = phase === 'ended' || phase === 'cancelled';
      await cdp.send('Input.dispatchTouchEvent', {type: kinds[phase], touchPoints: ending ? [] : [{x, y, id: 0}]});
      await nextFrame(page);
    }
  };

  test('real touches through the browser draw a route the game accepts, the run starts, and the sound with it', async () => {
    const route = recordedRoute();
    const context = await browser.newContext(PHONE);
    const record = await openPage(context);
    await record.page.goto(`${site.origin}/?events=1&fixed=1&seed=1&level=1`);
    await firstFrame(record.page);
    // Headless chromium lets a page sound without a gesture; a phone's browser holds the sound
    // back as this suspended context is, until the first touch.
    const audioState = () => record.page.evaluate(() => AL.currentCtx.audioCtx.state);
    await record.page.evaluate(() => AL.currentCtx.audioCtx.suspend());
    assert.equal(await audioState(), 'suspended');
    await playTouches(context, record.page, route);
    const accepted = await waitForEvent(record, (e) => e.event === 'RouteAccepted', 10000);
    assert.ok(accepted.points > 20, `a route of ${accepted.points} points`);
    await waitForEvent(record, (e) => e.event === 'RunStart', 15000);
    assert.equal(await audioState(), 'running', 'sound once touched');
    assert.deepEqual(record.problems, []);
    await context.close();
  });

  test('a cancelled touch is no lift: the route it drew is not run', async () => {
    const route = recordedRoute();
    route[route.length - 1] = {touch: {...route[route.length - 1].touch, phase: 'cancelled'}};
    const context = await browser.newContext(PHONE);
    const record = await openPage(context);
    await record.page.goto(`${site.origin}/?events=1&fixed=1&seed=1&level=1`);
    await firstFrame(record.page);
    await playTouches(context, record.page, [...route, {wait: 1}]);
    assert.ok(record.events.some((e) => e.event === 'Tutorial' && e.name === 'Path' && e.shown === false),
      'the tap reached the game');
    assert.equal(record.events.find((e) => e.event === 'RouteAccepted'), undefined);
    assert.deepEqual(record.problems, []);
    await context.close();
  });
});

describe('the kept winning scripts', () => {
  for (const level of [1, 2, 3]) {
    test(`level ${level} wins in the browser with the executable's events, and no error on the way`, async () => {
      readScript(level);  // read from the tree, as the executable reads it
      const native = nativeRun(['--events', '--seed', '1', '--level', String(level), '--script',
        `${SCRIPTS}/level${level}_win.json`]);
      assert.equal(native.status, 0, native.stderr);

      const context = await browser.newContext(PHONE);
      const record = await openPage(context);
      await record.page.goto(`${site.origin}/?fixed=1&events=1&seed=1&level=${level}&script=scripts/level${level}_win.json`);
      const end = await scriptEnd(record, 180000);
      assert.equal(end.status, native.status);
      const browserEvents = record.events.filter((e) => e.event !== 'ScriptEnd');
      assert.ok(browserEvents.some((e) => e.event === 'Touchdown'), 'the browser run scores');
      const parted = firstDifference(native.events, browserEvents);
      assert.equal(parted, null, `the event streams part at ${parted}`);
      assert.deepEqual(record.problems, []);
      await context.close();
    });
  }
});

describe('the saved level', () => {
  // Level 1 won and its final hit played: the game stores level 2.
  const wholeLevel = () => {
    const script = readScript(1);
    script.steps.push({waitFor: 'FinalHitWindow', where: {open: true}, timeout: 10}, {tap: []},
      {waitFor: 'LevelStart', where: {level: 2}, timeout: 60}, {wait: 0.5});
    return writeScratch('level1_whole.json', JSON.stringify(script));
  };

  test('survives a reload, and a whole game shows no error', async () => {
    const context = await browser.newContext(PHONE);
    const record = await openPage(context);
    await record.page.goto(`${site.origin}/?fixed=1&events=1&seed=1&script=${wholeLevel().slice(1)}`);
    assert.equal((await scriptEnd(record, 240000)).status, 0);
    assert.deepEqual(record.problems, []);
    await record.page.waitForTimeout(500);  // the last write-back
    record.events.length = 0;
    await record.page.goto(`${site.origin}/?events=1&seed=1`);
    const start = await waitForEvent(record, (e) => e.event === 'LevelStart');
    assert.equal(start.level, 2);
    await context.close();
  });

  test('refused storage: the game plays from level 1 with one warning', async () => {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', {get: () => undefined}));
    const record = await openPage(context);
    await record.page.goto(`${site.origin}/?fixed=1&events=1&seed=1&script=scripts/level1_win.json`);
    const end = await scriptEnd(record, 180000);
    assert.equal(end.status, 0);
    assert.equal(record.events.find((e) => e.event === 'LevelStart').level, 1);
    const warnings = record.lines.filter((l) => l.type === 'warning' && /saved level/.test(l.text));
    assert.equal(warnings.length, 1, JSON.stringify(warnings));
    assert.deepEqual(record.problems, []);
    await context.close();
  });
});

describe('a hidden page', () => {
  test('stands still while hidden and activates once on return', async () => {
    const context = await browser.newContext(PHONE);
    const record = await openPage(context);
    await record.page.goto(`${site.origin}/?events=1&seed=1`);
    await firstFrame(record.page);
    for (let i = 0; i < 30; ++i) await nextFrame(record.page);
    const setHidden = (hidden) => record.page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => value});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (value ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const gameTime = () => record.page.evaluate(() => Module._endzone_game_seconds());
    const activations = () => record.events.filter((e) => e.event === 'Sdk' && e.call === 'activate').length;

    const before = activations();
    await setHidden(true);
    await nextFrame(record.page);
    const hiddenAt = await gameTime();
    await record.page.waitForTimeout(1500);  // animation frames go on in a headless page
    assert.equal(await gameTime(), hiddenAt, 'game time moved while hidden');
    await setHidden(false);
    for (let i = 0; i < 10; ++i) await nextFrame(record.page);
    // Back: the first frame is a fixed one, so the time away is no time of the game.
    assert.ok((await gameTime()) - hiddenAt < 0.5, `game time jumped by ${(await gameTime()) - hiddenAt} s`);
    await waitForEvent(record, () => activations() === before + 1, 10000);
    await record.page.waitForTimeout(1000);
    assert.equal(activations(), before + 1);
    assert.deepEqual(record.problems, []);
    await context.close();
  });
});

describe('offline', () => {
  test('after one load the page loads again with the server stopped', async () => {
    const own = await serveSite();
    const context = await browser.newContext(PHONE);
    const record = await openPage(context);
    await record.page.goto(`${own.origin}/?seed=1`);
    await firstFrame(record.page);
    await record.page.evaluate(() => navigator.serviceWorker.ready);
    const closed = new Promise((done) => own.server.close(done));
    own.server.closeAllConnections();
    await closed;
    await record.page.reload();
    await firstFrame(record.page);
    assert.ok(await record.page.evaluate(() => navigator.serviceWorker.controller !== null));
    assert.deepEqual(record.problems, []);
    await context.close();
  });
});
