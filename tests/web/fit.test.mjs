// The screen as large as the page allows: the layout rule held to the desktop's cases, the
// screen filling a phone held either way with a bar made for thumbs, sharp where the factor is whole, every board
// cell reached by a tap at its scaled middle; whole games won by drags, mouse and finger;
// and Exit, which ends the game and offers Play again, which starts a new one.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { HEIGHT, PLAN_GAME_START, WIDTH, canvasPixels, differingFromNearest, differingPixels, drag,
         expected, frameSize, openGame, pageNow, plan, playWon, screenshot, serveAndLaunchForFile, settle,
         shownPixels, tap, tapAll, waitForFrame } from './harness.mjs';

const shared = serveAndLaunchForFile();

const SPLASH = [120, 150];
const GAME_MENU = [25, 308];
const NEW_GAME = [40, 234];
const EXIT = [40, 284];
// The board's cells are 20 screen pixels apart; the middle of row 1, column 1.
const CELL = 20;
const FIRST_CELL = [25, 81];
const cellMiddle = (row, column) => [FIRST_CELL[0] + CELL * (column - 1),
                                     FIRST_CELL[1] + CELL * (row - 1)];
const PHONE = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// A phone's CSS pixel on its glass, for the figures: a screen 390 CSS pixels wide is about
// 64 mm wide (a 6.1-inch phone), 0.164 mm a CSS pixel; 44 CSS pixels are then 7.2 mm.
const MM_PER_CSS_PX = 0.164;

async function layoutOf(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { css: { left: box.left, top: box.top, width: box.width, height: box.height },
             device: { width: canvas.width, height: canvas.height },
             ratio: window.devicePixelRatio, whole: window.tarnovelle.whole,
             view: { width: window.innerWidth, height: window.innerHeight } };
  });
}

test('the page lays the frame out by the same cases as the desktop', async () => {
  const { context, page } = await openGame(shared.browser, shared.server.url);
  try {
    const lines = readFileSync(new URL('../platform/screen_fit_cases.txt', import.meta.url), 'utf8')
      .split('\n').filter((line) => line.trim() && !line.startsWith('#'));
    assert.ok(lines.length >= 10);
    for (const line of lines) {
      const [width, height, minButton, scale, whole, left, top, w, h, frameWidth, frameHeight] =
        line.split('#')[0].trim().split(/\s+/).map(Number);
      const place = await page.evaluate(([a, b, m]) => window.tarnovelle.placeScreen(a, b, m),
                                        [width, height, minButton]);
      assert.deepEqual(place, { scale, whole: whole === 1, left, top, width: w, height: h,
                                frameWidth, frameHeight }, line);
    }
  } finally {
    await context.close();
  }
});

// The sizes of the screen, of a board cell and of the bar's buttons in CSS pixels, at three
// phones held either way, as a player's finger meets them: the bar thicker under the screen
// upright and beside it sideways, every button at least a finger's 44 × 44 CSS pixels, the
// screen no smaller than with today's bar; and a tap just inside each corner of Undo and
// Redo presses it, the canvas then the headless frame of the same game at the same layout.
test('the screen fills a phone held either way, and the bar is made for thumbs', async () => {
  const figures = [];
  const start = [SPLASH, GAME_MENU, NEW_GAME];
  // Full Board's marble two cells left of the middle hole jumps into it.
  const jump = [cellMiddle(5, 4), cellMiddle(5, 6)];
  for (const [width, height] of [[360, 640], [390, 844], [412, 915]]) {
    for (const viewport of [{ width, height }, { width: height, height: width }]) {
      const name = `${viewport.width}x${viewport.height}`;
      const { context, page, errors } = await openGame(shared.browser, shared.server.url,
        { viewport, ...PHONE });
      try {
        const layout = await layoutOf(page);
        const place = await page.evaluate(([a, b, m]) => window.tarnovelle.placeScreen(a, b, m),
                                          [viewport.width * 3, viewport.height * 3, 44 * 3]);
        const today = await page.evaluate(([a, b]) => window.tarnovelle.placeScreen(a, b),
                                          [viewport.width * 3, viewport.height * 3]);
        const frame = { width: place.frameWidth, height: place.frameHeight };
        assert.deepEqual(await frameSize(page), frame);
        assert.equal(frame.width > WIDTH, viewport.width > viewport.height, 'beside when sideways');
        assert.deepEqual(layout.device, place.whole ? frame
                                                    : { width: place.width, height: place.height });
        assert.ok(Math.abs(layout.css.width * 3 - place.width) < 0.05, `${layout.css.width} CSS px`);
        assert.ok(Math.abs(layout.css.left * 3 - place.left) < 0.05);
        assert.ok(Math.abs(layout.css.top * 3 - place.top) < 0.05);
        // Filling the fit: the frame touches two opposite sides, short of them by a few
        // per cent at most where a whole factor is used.
        const fill = Math.max(layout.css.width / viewport.width, layout.css.height / viewport.height);
        assert.ok(fill > 0.95 && fill <= 1, `fills ${fill}`);
        const screenCss = layout.css.width * WIDTH / frame.width;
        assert.ok(screenCss * 3 >= today.width - 0.5, `the screen shrank: ${screenCss} CSS px`);
        const laidOut = `layout:${frame.width}:${frame.height}`;
        const splash = expected([laidOut]);
        assert.equal(differingPixels(await canvasPixels(page), splash.pixels, `fit-${name}`, null), 0);

        await tapAll(page, [...start, ...jump]);
        const played = expected([laidOut, ...start, ...jump]);
        assert.equal(differingPixels(await canvasPixels(page), played.pixels, `fit-${name}-jump`), 0);
        const across = layout.css.width / frame.width, down = layout.css.height / frame.height;
        const sizes = played.buttons.map((b) => ({ width: (b.right - b.left) * across,
                                                   height: (b.bottom - b.top) * down }));
        assert.equal(sizes.length, 3);
        for (const size of sizes) {
          assert.ok(size.width >= 44 && size.height >= 44,
                    `a button of ${size.width.toFixed(1)} x ${size.height.toFixed(1)} CSS px`);
        }
        const [undo, redo] = played.buttons;
        const middle = (b) => [Math.floor((b.left + b.right) / 2), Math.floor((b.top + b.bottom) / 2)];
        const undone = expected([laidOut, ...start, ...jump, middle(undo)]);
        const redone = expected([laidOut, ...start, ...jump, middle(undo), middle(redo)]);
        // A quarter of a CSS pixel inside each corner, as the finger's point lands.
        const box = layout.css;
        const corner = (b, i) => ({
          x: box.left + (i & 1 ? b.right * across - 0.25 : b.left * across + 0.25),
          y: box.top + (i & 2 ? b.bottom * down - 0.25 : b.top * down + 0.25) });
        for (let i = 0; i < 4; ++i) {
          for (const [button, wanted, what] of [[undo, undone, 'undo'], [redo, redone, 'redo']]) {
            const point = corner(button, i);
            await page.mouse.click(point.x, point.y);
            await settle(page);
            assert.equal(differingPixels(await canvasPixels(page), wanted.pixels,
                                         `fit-${name}-${what}-${i}`), 0,
                         `the tap at ${what}'s corner ${i} missed it`);
          }
        }
        await screenshot(page, `fit-${name}-bar`);
        const mm = (css) => (css * MM_PER_CSS_PX).toFixed(1);
        figures.push(`${viewport.width} x ${viewport.height}: frame ${frame.width} x ${frame.height}, ` +
                     `screen ${screenCss.toFixed(1)} CSS px wide, a cell ${(screenCss * CELL / WIDTH).toFixed(1)} CSS px ` +
                     `(${mm(screenCss * CELL / WIDTH)} mm), buttons ` +
                     sizes.map((s) => `${s.width.toFixed(1)} x ${s.height.toFixed(1)}`).join(', ') +
                     ` CSS px (the narrowest ${mm(Math.min(...sizes.map((s) => Math.min(s.width, s.height))))} mm)` +
                     `${layout.whole ? ' (whole factor)' : ''}`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
  }
  console.log(figures.join('\n'));
});

for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
  const name = `${viewport.width}x${viewport.height}`;
  test(`at ${name} × 3 a tap at each board cell's scaled middle lands on that cell`, async () => {
    const { context, page, errors } = await openGame(shared.browser, shared.server.url,
      { viewport, ...PHONE });
    try {
      const layout = await layoutOf(page);
      assert.equal(layout.whole, false);
      if (viewport.width === 390) assert.ok(Math.abs(layout.css.width - 390) < 1);
      // On the full board each cell in turn: picked (the hole: nothing), the canvas
      // compared with the headless screen for that one tap at the cell's very middle, then
      // put down again.
      const start = [SPLASH, GAME_MENU, NEW_GAME];
      await tapAll(page, start);
      for (let row = 1; row <= 10; ++row) {
        for (let column = 1; column <= 10; ++column) {
          const cell = cellMiddle(row, column);
          await tapAll(page, [cell]);
          assert.equal(differingPixels(await canvasPixels(page), expected([...start, cell]).pixels,
                                       `fit-${name}-cell-${row}-${column}`), 0,
                       `the tap on row ${row}, column ${column} landed elsewhere`);
          await tapAll(page, [cell]);
        }
      }
      await screenshot(page, `fit-${name}-board`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// The canvas's pixels, read in the page as `readCanvas(element)` does there: its RGBA bytes,
// handed over as base64 (millions of numbers one by one take minutes).
const READ_CANVAS = `(element) => {
  const bytes = element.getContext('2d').getImageData(0, 0, element.width, element.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}`;

// The bytes read so as 0xRRGGBB words.
function wordsOf(base64) {
  const bytes = Buffer.from(base64, 'base64');
  const pixels = new Uint32Array(bytes.length / 4);
  for (let i = 0; i < pixels.length; ++i) {
    pixels[i] = (bytes[i * 4] << 16) | (bytes[i * 4 + 1] << 8) | bytes[i * 4 + 2];
  }
  return pixels;
}

// The canvas's pixels (0xRRGGBB) as drawn, with its size.
async function canvasWords(page) {
  const { width, height, data } = await page.evaluate((read) => {
    const element = document.getElementById('screen');
    return { width: element.width, height: element.height, data: eval(read)(element) };
  }, READ_CANVAS);
  return { width, height, pixels: wordsOf(data) };
}

// Smoothed between factors, each device pixel is a blend of the frame pixels around its
// middle: each of its channels within theirs. The device pixels of `place` (canvas pixels
// of a canvas `width` wide, the frame `screen`) that are not, the clock's aside (it
// counts real time here).
function unblendedPixels(canvas, place, screen, width = place.width) {
  let unblended = 0;
  const channels = (pixel) => [pixel >> 16, (pixel >> 8) & 255, pixel & 255];
  for (let y = 0; y < place.height; ++y) {
    const middleY = (y + 0.5) * place.frameHeight / place.height;
    for (let x = 0; x < place.width; ++x) {
      const middleX = (x + 0.5) * place.frameWidth / place.width;
      if (middleX >= 169 && middleY >= 29 && middleY <= 53) continue;
      const low = [255, 255, 255], high = [0, 0, 0];
      for (const sy of [-1, 0, 1].map((d) => Math.floor(middleY + d))) {
        for (const sx of [-1, 0, 1].map((d) => Math.floor(middleX + d))) {
          const around = channels(screen[
            Math.min(Math.max(sy, 0), place.frameHeight - 1) * place.frameWidth +
            Math.min(Math.max(sx, 0), place.frameWidth - 1)]);
          around.forEach((c, i) => { low[i] = Math.min(low[i], c); high[i] = Math.max(high[i], c); });
        }
      }
      if (channels(canvas[y * width + x]).some((c, i) => c < low[i] || c > high[i])) ++unblended;
    }
  }
  return unblended;
}

// What the player sees, as the browser composes it, on exactly the placed device pixels
// at ratios whole or not: at a whole factor the canvas is the frame itself and every
// screen pixel is repeated to exactly `scale` device pixels each way; between factors the
// canvas is shown as it is, a device pixel for each of its pixels.
for (const [viewport, deviceScaleFactor] of [[{ width: 360, height: 640 }, 2],
                                             [{ width: 412, height: 915 }, 3],
                                             [{ width: 366, height: 800 }, 2.625],
                                             [{ width: 390, height: 844 }, 3]]) {
  const name = `${viewport.width}x${viewport.height} × ${deviceScaleFactor}`;
  test(`at ${name} every device pixel shown is where it belongs`, async () => {
    const { context, page } = await openGame(shared.browser, shared.server.url,
      { viewport, deviceScaleFactor });
    try {
      await tapAll(page, [SPLASH, GAME_MENU]);
      const place = await page.evaluate(([w, h]) => window.tarnovelle.placeScreen(
        w, h, window.tarnovelle.minButton),
        [Math.round(viewport.width * deviceScaleFactor), Math.round(viewport.height * deviceScaleFactor)]);
      const laidOut = `layout:${place.frameWidth}:${place.frameHeight}`;
      const screen = expected([laidOut, SPLASH, GAME_MENU]).pixels;
      const canvas = place.whole ? null : (await canvasWords(page)).pixels;
      const shown = await shownPixels(page);
      let mismatches = 0;
      for (let y = 0; y < place.height; ++y) {
        for (let x = 0; x < place.width; ++x) {
          const sx = Math.floor(x / place.scale), sy = Math.floor(y / place.scale);
          // The clock label counts real time here.
          if (sx >= 170 && sy >= 30 && sy <= 52) continue;
          const wanted = place.whole ? screen[sy * place.frameWidth + sx] : canvas[y * place.width + x];
          if (shown.pixels[(place.top + y) * shown.width + place.left + x] !== wanted) ++mismatches;
        }
      }
      assert.equal(mismatches, 0, `of ${place.width} x ${place.height} device pixels`);
      if (!place.whole) {
        assert.equal(unblendedPixels(canvas, place, screen), 0,
                     'device pixels that blend no frame pixels around them');
      }
      // Nothing of the frame beside it: the page's background at its four sides.
      const background = 0x2b2b2b;
      for (const [x, y] of [[place.left - 1, place.top + 10], [place.left + place.width, place.top + 10],
                            [place.left + 10, place.top - 1], [place.left + 10, place.top + place.height]]) {
        if (x >= 0 && y >= 0 && x < shown.width && y < shown.height) {
          assert.equal(shown.pixels[y * shown.width + x], background, `at ${x}, ${y}`);
        }
      }
    } finally {
      await context.close();
    }
  });
}

// Between whole factors a changed area is smoothed again alone (with the device pixels its
// blend reaches): the canvas then holds what the whole frame smoothed again would, and
// pixels no area reaches are left as they were (here marked beforehand).
for (const [viewport, deviceScaleFactor] of [[{ width: 390, height: 844 }, 3],
                                             [{ width: 412, height: 915 }, 2.625]]) {
  const name = `${viewport.width}x${viewport.height} × ${deviceScaleFactor}`;
  test(`at ${name} areas smoothed alone equal the frame smoothed whole`, async () => {
    const { context, page, errors } = await openGame(shared.browser, shared.server.url,
      { viewport, deviceScaleFactor });
    try {
      await tapAll(page, [SPLASH, GAME_MENU, NEW_GAME]);
      assert.equal(await page.evaluate(() => window.tarnovelle.whole), false);
      // Each step in one evaluation, so that no clock tick falls between its reading and
      // its marking or drawing: the canvas read, then marked all over; or read, then drawn
      // whole and read again.
      const MARK = 0x5a17c3;
      const readThen = async (then) => (await page.evaluate(([mark, step, read]) => {
        const element = document.getElementById('screen');
        const pixels = () => eval(read)(element);
        const first = pixels();
        if (step === 'mark') {
          const marking = element.getContext('2d');
          marking.fillStyle = `#${mark.toString(16).padStart(6, '0')}`;
          marking.fillRect(0, 0, element.width, element.height);
          return [first];
        }
        window.tarnovelle.drawWhole();
        return [first, pixels()];
      }, [MARK, then, READ_CANVAS])).map(wordsOf);
      // A marble picked, put down, picked: each tap changes its cell, and the clock ticks.
      for (const cell of [cellMiddle(5, 4), cellMiddle(5, 4), cellMiddle(3, 3)]) {
        const [before] = await readThen('mark');
        const frames = await page.evaluate(() => window.tarnovelle.frames);
        await tap(page, ...cell);
        await page.waitForFunction((n) => window.tarnovelle.frames > n, frames);
        await settle(page);
        const [byAreas, whole] = await readThen('whole');
        let drawn = 0;
        let changed = 0;
        let wrong = 0;
        for (let i = 0; i < whole.length; ++i) {
          if (whole[i] !== before[i]) {
            ++changed;
            if (byAreas[i] !== whole[i]) ++wrong;
          } else if (byAreas[i] !== MARK && byAreas[i] !== whole[i]) {
            ++wrong;
          }
          if (byAreas[i] !== MARK) ++drawn;
        }
        assert.ok(changed > 0, 'the tap changed the canvas');
        assert.equal(wrong, 0, `of ${changed} device pixels changed`);
        assert.ok(drawn < whole.length / 10, `${drawn} of ${whole.length} device pixels drawn`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// Pinch-zoomed (the page scaled as a pinch scales it), the screen is drawn again for the
// device pixels it then covers, in the same box and layout: at a whole factor the canvas
// stays the frame, which the browser repeats; between factors the canvas grows to the
// zoomed size, smoothed from the same frame; zoomed out, it is as before. A tap still lands
// on its cell.
for (const [viewport, deviceScaleFactor] of [[{ width: 390, height: 844 }, 3],
                                             [{ width: 412, height: 915 }, 3]]) {
  const name = `${viewport.width}x${viewport.height} × ${deviceScaleFactor}`;
  test(`at ${name} a pinch zoom draws the screen for the zoomed device pixels`, async () => {
    const { context, page, errors } = await openGame(shared.browser, shared.server.url,
      { viewport, deviceScaleFactor });
    try {
      await tapAll(page, [SPLASH, GAME_MENU]);
      const device = [Math.round(viewport.width * deviceScaleFactor),
                      Math.round(viewport.height * deviceScaleFactor)];
      const placeAt = (zoom) => page.evaluate(([w, h, z]) => window.tarnovelle.placeScreen(
        Math.round(w * z), Math.round(h * z), Math.ceil(window.tarnovelle.minButton * z)),
        [...device, zoom]);
      const place = await placeAt(1);
      const box = () => page.evaluate(() => {
        const { left, top, width, height } = document.getElementById('screen').getBoundingClientRect();
        return [left, top, width, height];
      });
      const boxBefore = await box();
      const before = await canvasWords(page);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
      await page.waitForFunction(() => window.tarnovelle.zoom === 2, null, { timeout: 5000 });
      const zoomed = await placeAt(2);
      assert.equal(zoomed.frameWidth, place.frameWidth);
      assert.equal(zoomed.frameHeight, place.frameHeight);
      const canvas = await canvasWords(page);
      if (place.whole) {
        assert.deepEqual([canvas.width, canvas.height], [place.frameWidth, place.frameHeight]);
      } else {
        assert.deepEqual([canvas.width, canvas.height], [zoomed.width, zoomed.height]);
        const laidOut = `layout:${place.frameWidth}:${place.frameHeight}`;
        const screen = expected([laidOut, SPLASH, GAME_MENU]).pixels;
        assert.equal(unblendedPixels(canvas.pixels, zoomed, screen), 0,
                     'zoomed device pixels that blend no frame pixels around them');
      }
      assert.deepEqual(await box(), boxBefore, 'the screen\'s box moved');

      await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
      await page.waitForFunction(() => window.tarnovelle.zoom === 1, null, { timeout: 5000 });
      const after = await canvasWords(page);
      assert.deepEqual([after.width, after.height], [before.width, before.height]);
      let differing = 0;
      for (let i = 0; i < after.pixels.length; ++i) {
        const x = i % after.width, y = Math.floor(i / after.width);
        const sx = x * place.frameWidth / after.width, sy = y * place.frameHeight / after.height;
        if (sx >= 169 && sy >= 29 && sy <= 53) continue;  // the clock
        if (after.pixels[i] !== before.pixels[i]) ++differing;
      }
      assert.equal(differing, 0, 'zoomed out, the canvas differs from before the zoom');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// The won game's plan is taps: on the board, a marble's then its hole's. Those pairs
// become drags; the rest stay taps.
async function winByDrags(touch) {
  const taps = plan('won');
  const { context, page, errors } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 390, height: 844 }, ...PHONE });
  try {
    // Splash, Game, Options, the pattern list, Diamond, OK; then cells, pair by pair.
    const firstCell = PLAN_GAME_START + 1;
    const onBoard = ([x, y]) => (x - FIRST_CELL[0]) % CELL === 0 && (y - FIRST_CELL[1]) % CELL === 0;
    assert.ok(taps.slice(firstCell).every(onBoard) && (taps.length - firstCell) % 2 === 0,
              'pairs of cells');
    const wins = await playWon(page, taps, async (cells) => {
      let lastDrag = 0;
      for (let i = 0; i < cells.length; i += 2) {
        await settle(page);
        lastDrag = await pageNow(page);
        await drag(page, cells[i], cells[i + 1], { touch });
      }
      return lastDrag;
    });
    const name = `drag-won-${touch ? 'touch' : 'mouse'}`;
    await screenshot(page, name);
    assert.equal(differingFromNearest(await canvasPixels(page), wins, name), 0);
    assert.deepEqual(await page.evaluate(() => window.tarnovelle.played), wins[0].sounds);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

test('a whole game won by mouse drags equals the same game won by taps', () => winByDrags(false));
test('a whole game won by finger drags equals the same game won by taps', () => winByDrags(true));

test('Exit ends the game at once: the page says so, answers nothing more, and Play again starts anew', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 390, height: 844 }, ...PHONE });
  try {
    await tapAll(page, [SPLASH, GAME_MENU]);
    await tap(page, ...EXIT);
    await page.waitForSelector('#message:not([hidden])', { timeout: 5000 });
    assert.match(await page.textContent('#message'), /has ended/);
    // Not the last frame with its menu drawn open: the screen is gone.
    assert.equal(await page.isHidden('#screen'), true);
    assert.equal(await page.evaluate(() => window.tarnovelle.ended), true);
    await page.mouse.click(195, 100);  // above the line and its button
    await page.keyboard.press('F10');
    assert.equal(await page.evaluate(() => window.tarnovelle.queued()), 0);
    // The one-game lock goes with the game, not only with the tab.
    await page.waitForFunction(async () => (await navigator.locks.query()).held.length === 0,
                               null, { timeout: 5000 });
    // Under the line, in the page (an installed app's window has no reload control), a
    // button a finger can hit starts a new game.
    const again = page.getByRole('button', { name: 'Play again' });
    assert.equal(await again.isVisible(), true);
    const box = await again.boundingBox();
    const line = await page.locator('#message').boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `${box.width} x ${box.height} CSS px`);
    assert.ok(box.y >= line.y, 'under the line');
    await screenshot(page, 'exit-play-again');
    await again.tap();
    await waitForFrame(page);
    assert.equal(await page.isVisible('#screen'), true);
    const frame = await frameSize(page);
    assert.equal(differingPixels(await canvasPixels(page),
                                 expected([`layout:${frame.width}:${frame.height}`]).pixels,
                                 'exit-played-again', null), 0);
    // The new game answers: the splash's tap leads on to the title screen.
    await tapAll(page, [SPLASH]);
    assert.equal(differingPixels(await canvasPixels(page),
                                 expected([`layout:${frame.width}:${frame.height}`, SPLASH]).pixels,
                                 'exit-played-again-title', null), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the Exit key path ends the game too', async () => {
  const { context, page } = await openGame(shared.browser, shared.server.url);
  try {
    await tapAll(page, [SPLASH]);
    for (const key of ['F10', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
    await page.waitForSelector('#message:not([hidden])', { timeout: 5000 });
    assert.match(await page.textContent('#message'), /has ended/);
    // Play again has the keyboard: Enter presses it.
    await page.keyboard.press('Enter');
    await waitForFrame(page);
    assert.equal(differingPixels(await canvasPixels(page), expected([]).pixels, 'exit-keys-again'), 0);
  } finally {
    await context.close();
  }
});
