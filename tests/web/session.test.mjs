// The browser session around the game: each file sent once on a first visit, offline
// after it, one game per browser profile, and the clock counting real seconds when the
// page wakes up late.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { CLOCK_MASK, HEIGHT, WIDTH, canvasPixels, differingPixels, expected, launch,
         openGame, settle, startServer, tap, waitForFrame } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

test('after the first visit the game starts with no network at all', async () => {
  const server = await startServer();
  const { context, page } = await openGame(browser, server.url);
  try {
    // The service worker has every file in its cache once it is active.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active.state;
    });
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((name) => name.startsWith('tarnovelle-')));
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    });
    for (const file of ['/', '/index.html', '/page.js', '/tarnovelle.js', '/tarnovelle.wasm',
                        '/manifest.webmanifest', '/icons/icon-192.png', '/icons/icon-512.png']) {
      assert.ok(cached.includes(file), `${file} is cached`);
    }
    // Each file came down once: the service worker's own requests were answered "not
    // changed" for what the page had fetched already.
    const sent = new Map();
    for (const answer of server.answers.filter((each) => each.status === 200)) {
      sent.set(answer.path, (sent.get(answer.path) || 0) + 1);
    }
    for (const [path, times] of sent) assert.equal(times, 1, `${path} sent ${times} times`);
    assert.ok(server.answers.some((each) => each.path === '/tarnovelle.wasm' && each.status === 304),
              'the service worker asked for the program again with its tag');
    const bytes = server.answers.reduce((sum, each) => sum + each.bytes, 0);
    assert.ok(bytes < 1024 * 1024, `a first visit sent ${bytes} bytes`);
    // No server at all now, and the browser offline too.
    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await waitForFrame(page);
    assert.equal(differingPixels(await canvasPixels(page), expected([]).pixels, 'offline-splash'), 0);
    await tap(page, 120, 150);
    await settle(page);
    assert.equal(differingPixels(await canvasPixels(page), expected([[120, 150]]).pixels,
                                 'offline-title'), 0);
  } finally {
    await context.close();
    await server.stop();
  }
});

test('the manifest makes the game installable: names, icons, standalone, portrait, theme', async () => {
  const server = await startServer();
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, 'Tarnovelle');
    assert.equal(manifest.short_name, 'Tarnovelle');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.theme_color, '#000080');
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.deepEqual(sizes, ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      const size = await page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      assert.equal(size, icon.sizes);
    }
  } finally {
    await context.close();
    await server.stop();
  }
});

test('a second tab shows the one-copy line and the first keeps its game', async () => {
  const server = await startServer();
  const { context, page: first } = await openGame(browser, server.url);
  try {
    await tap(first, 120, 150);  // on to the title screen
    await settle(first);
    const second = await context.newPage();
    const secondErrors = [];
    second.on('pageerror', (error) => secondErrors.push(error.message));
    // The tab that will not run the game fetches none of its program, and the browser has
    // nothing fetched in vain to warn of.
    const programFetched = [];
    second.on('request', (request) => {
      if (/tarnovelle\.(wasm|js)$/.test(new URL(request.url()).pathname)) programFetched.push(request.url());
    });
    const secondWarnings = [];
    second.on('console', (message) => {
      if (message.type() === 'warning' || message.type() === 'error') secondWarnings.push(message.text());
    });
    await second.goto(server.url);
    await second.waitForSelector('#message:not([hidden])');
    assert.match(await second.textContent('#message'), /already running in another tab/);
    assert.equal(await second.isHidden('#screen'), true);
    assert.equal(await second.evaluate(() => typeof window.Module), 'undefined',
                 'the second tab started no program');
    await second.waitForLoadState('load');
    await second.waitForTimeout(3500);  // chromium warns of an unused preload 3 s after load
    assert.deepEqual(programFetched, [], 'the second tab fetched the program');
    assert.deepEqual(secondWarnings, [], 'the second tab\'s console');
    // The first was asked to come forward and goes on: still its title screen, still taking taps.
    await first.waitForFunction(() => window.tarnovelle.raised === 1);
    await settle(first);
    assert.equal(differingPixels(await canvasPixels(first), expected([[120, 150]]).pixels,
                                 'one-copy-first'), 0);
    await tap(first, 25, 308);
    await settle(first);
    assert.equal(differingPixels(await canvasPixels(first), expected([[120, 150], [25, 308]]).pixels,
                                 'one-copy-first-menu'), 0);
    assert.deepEqual(secondErrors, []);
  } finally {
    await context.close();
    await server.stop();
  }
});

// The clock label alone, as pixels.
function clockOf(pixels) {
  const label = [];
  for (let y = CLOCK_MASK.top; y <= CLOCK_MASK.bottom; ++y) {
    for (let x = CLOCK_MASK.left; x <= Math.min(CLOCK_MASK.right, WIDTH - 1); ++x) {
      label.push(pixels[y * WIDTH + x]);
    }
  }
  return label.join(',');
}

test('the clock counts the real seconds of a page that wakes up late, as in a hidden tab', async () => {
  // A hidden tab's timers fire late, up to a minute late; a page too busy to run them is
  // the same to the game. The player expects the clock to have gone on counting.
  const server = await startServer();
  const { context, page } = await openGame(browser, server.url);
  try {
    const start = [[120, 150], [25, 308], [40, 234]];  // splash, Game, New Game
    for (const [x, y] of start) await tap(page, x, y);
    await settle(page);
    const startedAt = await page.evaluate(() => performance.now());
    await page.evaluate(() => {
      const until = performance.now() + 6500;
      while (performance.now() < until) { /* no timer can run */ }
    });
    await settle(page);
    const elapsed = (await page.evaluate(() => performance.now())) - startedAt;
    const seconds = Math.floor(elapsed / 1000);
    const shown = clockOf(await canvasPixels(page));
    // The label after `seconds` (or, at the edge of a second, one more) virtual seconds.
    const candidates = [seconds, seconds + 1].map((s) => clockOf(expected([...start, `+${s * 1000}`]).pixels));
    assert.ok(seconds >= 6);
    assert.ok(candidates.includes(shown), `the clock does not show ${seconds} s`);
  } finally {
    await context.close();
    await server.stop();
  }
});
