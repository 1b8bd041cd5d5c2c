// Whole games by real pointer taps in chromium, compared with the headless back end for
// the same taps: the canvas pixel for pixel (the clock label aside while a game runs; a won
// game's frame whole, at the seconds the page's game took), which also shows the text is
// the same, and the sounds the page played through Web Audio, in order.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { canvasPixels, differingFromNearest, differingPixels, expected, openGame, pageNow, plan,
         playWon, screenshot, serveAndLaunchForFile, settle, tap, tapAll } from './harness.mjs';

const shared = serveAndLaunchForFile();

// Screen pixels of the shell and the dialogs, as in tests/ui/screens_fixture.h.
const SPLASH = [120, 150];
const GAME_MENU = [25, 308];
const HELP_MENU = [75, 308];
const NEW_GAME = [40, 234];
const OPTIONS = [40, 259];
const HOW_TO_PLAY = [90, 259];
const ABOUT = [90, 284];
const OK = [225, 13];
// Inside the question box, the Options and How To Play (centres of the controls).
const NO = [153, 193];
const PATTERN_FIELD = [110, 142];
const NEXT = [187, 216];
// The button bar under the screen.
const UNDO = [24, 332];

async function playAndCompare(outcome) {
  const taps = plan(outcome);
  const { context, page, errors } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 412, height: 915 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  try {
    let differing;
    let sounds;
    if (outcome === 'won') {
      const wins = await playWon(page, taps, async (cells) => {
        for (const step of cells.slice(0, -1)) await tap(page, ...step);
        const lastTap = await pageNow(page);
        await tap(page, ...cells[cells.length - 1]);
        return lastTap;
      });
      differing = differingFromNearest(await canvasPixels(page), wins, `game-${outcome}`);
      sounds = wins[0].sounds;
    } else {
      await tapAll(page, taps);
      const wanted = expected(taps);
      differing = differingPixels(await canvasPixels(page), wanted.pixels, `game-${outcome}`);
      sounds = wanted.sounds;
    }
    await screenshot(page, `game-${outcome}`);
    assert.equal(differing, 0, `the ${outcome} picture differs from the headless screen`);
    const played = await page.evaluate(() => window.tarnovelle.played);
    assert.ok(sounds.length > 2 * 10, 'the game made its sounds');
    assert.deepEqual(played, sounds, 'the sounds played, in order');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

test('a whole game won on Diamond by taps ends on the won picture, with its sounds', () =>
  playAndCompare('won'));

test('a whole game lost on Diamond by taps ends on the lost picture, with its sounds', () =>
  playAndCompare('lost'));

test('every kind of screen equals the headless one: menus, board, an undo on the bar, question box, Options with a list open, How To Play, About', async () => {
  const { context, page } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const checkpoints = [
    ['title', [SPLASH]],
    ['game-menu', [GAME_MENU]],
    ['board', [NEW_GAME]],
    ['marble-picked', [[85, 161]]],
    ['jumped', [[125, 161]]],
    ['undone', [UNDO]],
    ['jumped-again', [[125, 161]]],
    ['question-box', [GAME_MENU, NEW_GAME]],
    ['answered-no', [NO]],
    ['options', [GAME_MENU, OPTIONS]],
    ['pattern-list-open', [PATTERN_FIELD]],
    ['options-ok', [OK]],
    ['how-to-play-1', [HELP_MENU, HOW_TO_PLAY]],
    ['how-to-play-2', [NEXT]],
    ['how-to-play-closed', [OK]],
    ['about', [HELP_MENU, ABOUT]],
  ];
  try {
    const steps = [];
    for (const [name, taps] of checkpoints) {
      for (const [x, y] of taps) await tap(page, x, y);
      await settle(page);
      steps.push(...taps);
      const wanted = expected(steps);
      assert.equal(differingPixels(await canvasPixels(page), wanted.pixels, `screens-${name}`), 0,
                   `${name} differs from the headless screen`);
      await screenshot(page, `screens-${name}`);
    }
  } finally {
    await context.close();
  }
});


test('key presses reach the game as on the desktop: past the splash, the menu, New Game and three jumps', async () => {
  // As tests/ui/desktop_keys_test.sh plays them: each key as the page gets it and as the
  // game's key code. On the full board the cursor starts on row 5, column 5.
  const keys = [
    ['Space', 32], ['Alt', 18], ['Enter', 13],
    ['ArrowLeft', 37], ['Enter', 13], ['ArrowRight', 39], ['ArrowRight', 39], ['Enter', 13],
    ['ArrowLeft', 37], ['ArrowLeft', 37], ['ArrowLeft', 37], ['ArrowLeft', 37], ['Space', 32],
    ['ArrowRight', 39], ['ArrowRight', 39], ['Space', 32],
    ['ArrowUp', 38], ['ArrowUp', 38], ['ArrowRight', 39], ['Enter', 13], ['ArrowDown', 40],
    ['ArrowDown', 40], ['Enter', 13],
  ];
  const { context, page, errors } = await openGame(shared.browser, shared.server.url,
    { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  try {
    for (const [name] of keys) await page.keyboard.press(name);
    await settle(page);
    await screenshot(page, 'keys');
    const wanted = expected(keys.map(([, code]) => `key:${code}`));
    assert.equal(differingPixels(await canvasPixels(page), wanted.pixels, 'keys'), 0,
                 'the screen after the keys differs from the headless one');
    const scrolled = await page.evaluate(() => window.scrollX + window.scrollY);
    assert.equal(scrolled, 0, 'the keys did not scroll the page');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
