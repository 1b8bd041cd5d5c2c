// Hint and the button bar in chromium: the blink's phases keep their length after a search
// that held the game for hundreds of milliseconds, and the marks stay; a bar button acts on
// its release, not when the pointer slides off it first.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { canvasPixels, differingPixels, expected, frameSize, openGame, serveAndLaunchForFile,
         settle, tap, tapAll } from './harness.mjs';

const shared = serveAndLaunchForFile();

const SPLASH = [120, 150];
const GAME_MENU = [25, 308];
const NEW_GAME = [40, 234];
const UNDO = [24, 332];
const BLINK_PHASE_MS = 250;

// The middle of a board cell on the screen (rows and columns 1..10), as the board screen's
// template places them: 20 pixels apart from (15, 71).
function cell(row, column) {
  return [5 + 20 * column, 61 + 20 * row];
}

// Twenty jumps into Full Board (a fixed random game: each jump drawn from the legal ones),
// after which the browser's hint searches about a million positions before it finds a win:
// most of a second of the page's time, as a hint on a busy board takes.
const SLOW_GAME = [[7, 6, 5, 6], [9, 6, 7, 6], [10, 4, 8, 6], [6, 4, 6, 6], [8, 2, 10, 4],
                   [8, 4, 8, 2], [6, 7, 6, 5], [4, 8, 6, 6], [6, 6, 6, 4], [8, 7, 6, 7],
                   [3, 7, 5, 7], [6, 9, 8, 7], [7, 10, 7, 8], [3, 9, 3, 7], [9, 9, 7, 7],
                   [6, 3, 6, 5], [4, 3, 6, 3], [7, 8, 9, 6], [4, 4, 6, 6], [6, 7, 8, 7]];

// Samples the board's hundred cells at every frame the game puts out from now on (the page
// puts each changed area into a frame-sized image, then scales that to the canvas), keeping
// each change: a signature of each cell's pixels, and when, by the page's clock. Every
// frame counts, however briefly it showed.
// The frame is as the page lays it out (a taller bar on a phone, or a bar beside).
async function startSampling(page) {
  const { width, height } = await frameSize(page);
  return page.evaluate(([WIDTH, HEIGHT]) => {
    window.cellChanges = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    let frameContext = null;
    const sample = () => {
      const data = frameContext.getImageData(15, 71, 200, 200).data;
      frameContext = null;
      const cells = new Array(100).fill(0);
      for (let y = 0; y < 200; ++y) {
        for (let x = 0; x < 200; ++x) {
          const i = (y * 200 + x) * 4;
          cells[Math.floor(y / 20) * 10 + Math.floor(x / 20)] +=
            data[i] * 3 + data[i + 1] * 5 + data[i + 2] * 7;
        }
      }
      const changes = window.cellChanges;
      const shown = cells.join(' ');
      if (changes.length === 0 || changes[changes.length - 1].shown !== shown) {
        changes.push({ at: performance.now(), shown });
      }
    };
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      if (this.canvas.width !== WIDTH || this.canvas.height !== HEIGHT || frameContext) return;
      // A frame's areas are put one by one: it is sampled once they all are.
      frameContext = this;
      queueMicrotask(sample);
    };
    window.stopSampling = () => { CanvasRenderingContext2D.prototype.putImageData = put; };
  }, [width, height]);
}

async function stopSampling(page) {
  return page.evaluate(() => {
    window.stopSampling();
    return window.cellChanges;
  });
}

test('after a slow hint the blink keeps its phases, and the marks stay', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    await tapAll(page, [SPLASH, GAME_MENU, NEW_GAME]);
    for (const [fromRow, fromColumn, toRow, toColumn] of SLOW_GAME) {
      await tap(page, ...cell(fromRow, fromColumn));
      await tap(page, ...cell(toRow, toColumn));
    }
    await settle(page);
    await startSampling(page);
    const pressedAt = await page.evaluate(() => performance.now());
    await page.keyboard.press('h');
    // The search (however long a busy machine makes it: the page reads the jump out when it
    // is found), four phases of a quarter of a second, and time to see the marks stay.
    await page.waitForFunction(() => window.tarnovelleAccessibility.state.said
      .some((words) => /^Row \d+, column \d+ jumps |^No win/.test(words)), null,
      { timeout: 60000 });
    await page.waitForTimeout(4 * BLINK_PHASE_MS + 1000);
    await settle(page);
    const changes = await stopSampling(page);
    const endedAt = await page.evaluate(() => performance.now());
    // The cells the hint changes: the marble to move and the hole it jumps into.
    const cells = changes.map((change) => change.shown.split(' '));
    const changing = [];
    for (let i = 0; i < 100; ++i) {
      if (cells.some((shown) => shown[i] !== cells[0][i])) changing.push(i);
    }
    // The board as it stood, the jump made, the marks, the jump made, the marks.
    const phases = changes.map((change, i) => ({
      shown: changing.map((at) => cells[i][at]).join(' '),
      ms: Math.round((i + 1 < changes.length ? changes[i + 1].at : endedAt) - change.at),
    }));
    const report = `search ${Math.round(changes[1]?.at - pressedAt)} ms, phases ` +
                   `${phases.map((phase) => phase.ms).join(', ')} ms, cells ${changing}`;
    console.log(report);
    assert.equal(changing.length, 2, report);
    assert.equal(phases.length, 5, report);
    const [board, made, marked] = phases.map((phase) => phase.shown);
    assert.deepEqual(phases.map((phase) => phase.shown), [board, made, marked, made, marked],
                     report);
    assert.notEqual(marked, board, report);
    for (const phase of phases.slice(1, 4)) assert.ok(phase.ms >= 200, report);
    // The marks stayed through the second the test waited after the last phase.
    assert.ok(phases[4].ms >= 1000, report);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The bar's buttons as the page's pointer drives them, each screen compared with the headless
// program's after the same steps: a tap on the bar ends the splash; Undo pressed and slid off
// does nothing, lifted inside it takes the jump back; with the Game menu open a tap on Undo
// only closes the menu.
test('the bar acts on a release inside a button, and an open menu takes its taps', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    const box = await page.locator('#screen').boundingBox();
    const frame = await frameSize(page);
    const at = ([x, y]) => [box.x + (x + 0.5) * box.width / frame.width,
                            box.y + (y + 0.5) * box.height / frame.height];
    const HINT = [100, 332];
    const [fromRow, fromColumn, toRow, toColumn] = SLOW_GAME[0];
    const jump = [cell(fromRow, fromColumn), cell(toRow, toColumn)];
    const compare = async (steps, name) => {
      await settle(page);
      assert.equal(differingPixels(await canvasPixels(page), expected(steps).pixels, name), 0,
                   name);
    };
    await tapAll(page, [UNDO]);
    await compare([UNDO], 'bar-splash');
    await tapAll(page, [GAME_MENU, NEW_GAME, ...jump]);
    const played = [UNDO, GAME_MENU, NEW_GAME, ...jump];
    // Pressed on Undo, slid onto Hint, lifted there.
    await page.mouse.move(...at(UNDO));
    await page.mouse.down();
    await page.mouse.move(...at(HINT), { steps: 4 });
    await page.mouse.up();
    await compare(played, 'bar-slid-off');
    await tapAll(page, [GAME_MENU, UNDO]);
    await compare([...played, GAME_MENU, UNDO], 'bar-menu-open');
    await tapAll(page, [UNDO]);
    await compare([...played, UNDO], 'bar-undo');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
