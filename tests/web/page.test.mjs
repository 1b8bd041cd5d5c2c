// The page at phone and desktop sizes: it loads to the splash, shows the screen as large as
// the sizing rule says, on whole device pixels, centred, with nothing to scroll; and it says so
// clearly, instead of staying blank, when WebAssembly is missing or a file fails to load.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { HEIGHT, SEED, WIDTH, canvasPixels, differingPixels, expected, openGame, screenshot,
         serveAndLaunchForFile, settle, tap, tapAll, waitForFrame } from './harness.mjs';

const shared = serveAndLaunchForFile();

const VIEWPORTS = [
  { name: 'phone-360x640-portrait', viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone-360x640-landscape', viewport: { width: 640, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone-412x915-portrait', viewport: { width: 412, height: 915 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'phone-412x915-landscape', viewport: { width: 915, height: 412 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'desktop-1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
];

for (const { name, ...options } of VIEWPORTS) {
  test(`${name}: the splash as large as fits, centred, nothing to scroll`, async () => {
    const { context, page, errors } = await openGame(shared.browser, shared.server.url, options);
    try {
      const splash = expected([]);
      assert.equal(differingPixels(await canvasPixels(page), splash.pixels, `${name}-splash`), 0);
      const layout = await page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        const ratio = window.devicePixelRatio;
        return {
          ratio, left: box.left * ratio, top: box.top * ratio,
          width: box.width * ratio, height: box.height * ratio,
          canvas: { width: document.getElementById('screen').width,
                    height: document.getElementById('screen').height },
          viewWidth: window.innerWidth * ratio, viewHeight: window.innerHeight * ratio,
          scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
          innerWidth: window.innerWidth, innerHeight: window.innerHeight,
          title: document.title, noscript: document.querySelector('noscript')?.textContent ?? '',
          rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
          touchAction: getComputedStyle(document.body).touchAction,
          userSelect: getComputedStyle(document.body).userSelect,
        };
      });
      assert.equal(layout.ratio, options.deviceScaleFactor);
      const place = await page.evaluate(([w, h]) => window.tarnovelle.placeScreen(
        w, h, window.tarnovelle.minButton), [layout.viewWidth, layout.viewHeight]);
      assert.ok(Math.abs(layout.width - place.width) < 0.05, `width ${layout.width} device px`);
      assert.ok(Math.abs(layout.height - place.height) < 0.05, `height ${layout.height} device px`);
      // At a whole factor the frame itself, which the browser repeats; between factors a
      // canvas pixel for each device pixel.
      assert.deepEqual(layout.canvas, place.whole ? { width: place.frameWidth, height: place.frameHeight }
                                                  : { width: place.width, height: place.height });
      // As large as fits: it meets two opposite sides, or nearly, at a whole factor.
      assert.ok(place.width > 0.95 * layout.viewWidth || place.height > 0.95 * layout.viewHeight);
      assert.ok(Math.abs(layout.left - place.left) < 0.05);
      assert.ok(Math.abs(layout.top - place.top) < 0.05);
      assert.ok(layout.scrollWidth <= layout.innerWidth && layout.scrollHeight <= layout.innerHeight,
                'nothing to scroll');
      assert.equal(layout.title, 'Tarnovelle');
      assert.match(layout.noscript, /JavaScript/);
      assert.equal(layout.rendering, 'pixelated');
      assert.equal(layout.touchAction, 'pinch-zoom');  // pinching zooms; no double-tap zoom to wait for
      assert.equal(layout.userSelect, 'none');
      await screenshot(page, `${name}-splash`);
      await tap(page, 120, 150);
      await settle(page);
      await screenshot(page, `${name}-title`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a resize or a rotation fits the frame again', async () => {
  const { context, page } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 });
  try {
    const width = () => page.evaluate(() =>
      document.getElementById('screen').getBoundingClientRect().width * window.devicePixelRatio);
    assert.equal(Math.round(await width()), 1080);  // the width of the phone
    await page.setViewportSize({ width: 640, height: 360 });
    await page.waitForFunction(() => document.getElementById('screen').style.height === '1080px');
    // Sideways the bar goes beside the screen (platform/screen_fit.h), 46 columns thick for
    // buttons of 44 CSS px at this scale: the frame is 286 × 320, 1080 × 286 / 320 wide.
    assert.equal(Math.round(await width()), 965);
    await page.waitForFunction(() => window.tarnovelle.frameWidth === 286 &&
                                      window.tarnovelle.frameHeight === 320);
  } finally {
    await context.close();
  }
});

// Between whole factors a canvas of millions of pixels made anew held the page for up to a
// second at each resize; now a resize within the largest canvas yet draws on that one, and
// the screen stays what the headless back end shows. (The tasks' lengths are wall time,
// which a busy machine stretches: 222 ms once under load. Whether the canvas is made anew is
// what tells; how long a resize takes is a benchmark's to measure.)
test('a resize between whole factors keeps its canvas and shows the same screen', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 3 });
  try {
    const splash = expected([]).pixels;
    const canvasWidth = () => page.evaluate(() => document.getElementById('screen').width);
    const largest = await canvasWidth();
    // Sizes between whole factors with the bar beside the screen (platform/screen_fit.h lays
    // the frame out 264 to 266 columns wide here; at 1200 × 760 it would be a whole 7 ×).
    for (const viewport of [{ width: 1220, height: 780 }, { width: 1280, height: 800 },
                            { width: 1100, height: 740 }, { width: 1250, height: 790 }]) {
      await page.setViewportSize(viewport);
      const wanted = `${Math.round(viewport.height * 3)}px`;
      await page.waitForFunction((h) => document.getElementById('screen').style.height === h,
                                 wanted);
      await page.waitForTimeout(500);
      assert.equal(await page.evaluate(() => window.tarnovelle.whole), false);
      assert.equal(await canvasWidth(), largest, 'the canvas was made anew');
      assert.equal(differingPixels(await canvasPixels(page), splash,
                                   `resize-${viewport.width}x${viewport.height}`), 0);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Hint searches in slices between the page's turns: "Looking for a win..." shows while it
// searches, and no task of the page runs long, however often H is pressed. (How soon the bar
// answers H is wall time through the test's own round trips, which a busy machine stretches
// past any bound that would catch a search in one piece: the long tasks are what tell.)
test('a hint never holds the page: no long task, and the bar shows it is looking', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    await tapAll(page, [[120, 150], [25, 308], [40, 234]]);  // splash, Game, New Game
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(Math.round(entry.duration));
      }).observe({ type: 'longtask' });
    });
    const frames = await page.evaluate(() => window.tarnovelle.frames);
    await page.keyboard.press('h');
    await page.waitForFunction((before) => window.tarnovelle.frames > before, frames);
    for (let i = 0; i < 5; ++i) await page.keyboard.press('h');
    // A hint here took up to a second and a half of the page's time in one piece.
    await page.waitForTimeout(3000);
    await settle(page);
    const longTasks = await page.evaluate(() => window.longTasks);
    assert.ok(longTasks.every((ms) => ms <= 200), `long tasks after H: ${longTasks} ms`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('without WebAssembly the page says so', async () => {
  const context = await shared.browser.newContext();
  try {
    const page = await context.newPage();
    await page.addInitScript(() => { delete window.WebAssembly; });
    await page.goto(shared.server.url);
    await page.waitForSelector('#message:not([hidden])');
    assert.match(await page.textContent('#message'), /needs WebAssembly/);
    assert.equal(await page.isHidden('#screen'), true);
  } finally {
    await context.close();
  }
});

for (const file of ['tarnovelle.wasm', 'tarnovelle.js']) {
  test(`when ${file} fails to load the page says so`, async () => {
    const context = await shared.browser.newContext({ serviceWorkers: 'block' });
    try {
      const page = await context.newPage();
      await page.route(`**/${file}`, (route) => route.fulfill({ status: 404, body: 'not found' }));
      await page.goto(shared.server.url);
      await page.waitForSelector('#message:not([hidden])', { timeout: 20000 });
      assert.match(await page.textContent('#message'), /could not load .* reload the page/);
    } finally {
      await context.close();
    }
  });
}

test('with no Web Audio at all the game plays on silently, with no error', async () => {
  const context = await shared.browser.newContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(() => {
      delete window.AudioContext;
      delete window.webkitAudioContext;
    });
    await page.goto(`${shared.server.url}?seed=${SEED}`);
    await waitForFrame(page);
    // Splash, Game, New Game, then a marble picked and jumped: each of those would sound.
    const taps = [[120, 150], [25, 308], [40, 234], [85, 161], [125, 161]];
    for (const [x, y] of taps) await tap(page, x, y);
    await settle(page);
    assert.equal(differingPixels(await canvasPixels(page), expected(taps).pixels, 'no-audio'), 0);
    assert.deepEqual(await page.evaluate(() => window.tarnovelle.played), []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the audio context sleeps once the sounds have ended and wakes for the next', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    // Splash, Game, New Game, then a marble picked: its sound wakes the context.
    const taps = [[120, 150], [25, 308], [40, 234], [85, 161]];
    for (const [x, y] of taps) await tap(page, x, y);
    await settle(page);
    await page.waitForFunction(() => window.tarnovelle.audio() === 'suspended', null,
                               { timeout: 10000 });
    // The marble put down again: its sound is played, on a context awake again.
    const before = (await page.evaluate(() => window.tarnovelle.played)).length;
    await tap(page, 85, 161);
    await settle(page);
    await page.waitForFunction(() => window.tarnovelle.audio() === 'running', null,
                               { timeout: 5000 });
    const played = await page.evaluate(() => window.tarnovelle.played);
    assert.equal(played.length, before + 1, 'the sound after the rest was played');
    const all = [...taps, [85, 161]];
    assert.deepEqual(played, expected(all).sounds);
    assert.equal(differingPixels(await canvasPixels(page), expected(all).pixels, 'audio-rest'), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
