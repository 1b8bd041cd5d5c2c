// The game through a screen reader's eyes in chromium: the elements web/a11y.js lays over the
// canvas, found and activated by role and name only (never canvas coordinates), as a reader's
// default action does; axe-core on every kind of screen; the live region's words; and the
// trees of the board, Options and the question box against expected ARIA snapshots.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openGame, serveAndLaunchForFile, settle } from './harness.mjs';

const shared = serveAndLaunchForFile();
const here = dirname(fileURLToPath(import.meta.url));
const AXE = readFileSync(join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const DIAMOND = 3;

// The jumps of Diamond's known win, from the tests' data.
function knownWin(pattern) {
  const text = readFileSync(join(here, '..', 'data', 'pattern_endings.txt'), 'utf8');
  const line = text.split('\n').find((row) => row.startsWith(`${pattern} `));
  return line.trim().split(/\s+/).slice(1).map((jump) => {
    const [from, to] = jump.split('-').map((cell) => cell.split(',').map(Number));
    return { from, to };
  });
}

// A reader's default action on the element: a click on it, not on a point of the screen.
async function activate(page, locator) {
  await locator.dispatchEvent('click');
  await settle(page);
}

const cell = (page, [row, column]) =>
  page.getByRole('gridcell', { name: new RegExp(`^Row ${row}, column ${column},`) });

async function said(page) {
  return page.evaluate(() => window.tarnovelleAccessibility.state.said.slice());
}
// What was said since `before` (a count of lines).
async function saidSince(page, before) {
  return (await said(page)).slice(before);
}

async function menu(page, bar, item) {
  await activate(page, page.getByRole('menuitem', { name: bar }));
  await activate(page, page.getByRole('menu', { name: bar }).getByRole('menuitem', { name: item }));
}

// The splash, then Options: Diamond from the pattern list, OK.
async function startDiamond(page) {
  await activate(page, page.getByRole('button', { name: /tap to begin/ }));
  await menu(page, 'Game', 'Options');
  await activate(page, page.getByRole('combobox', { name: 'Pattern' }));
  await activate(page, page.getByRole('option', { name: 'Diamond' }));
  await activate(page, page.getByRole('button', { name: 'OK' }));
}

async function jump(page, { from, to }) {
  await activate(page, cell(page, from));
  await activate(page, cell(page, to));
}

async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: AXE });
  const result = await page.evaluate(() => window.axe.run(document));
  assert.ok(result.passes.length > 0, 'axe-core ran its rules');
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// The tree's snapshot against tests/web/expected/NAME.aria.yml, the clock's time left out (it
// counts real seconds); with TARNOVELLE_WRITE_EXPECTED=1 the file is written instead.
async function expectSnapshot(page, name) {
  const snapshot = (await page.locator('#a11y').ariaSnapshot()).replace(/Elapsed:( \d\d:\d\d)?/g, 'Elapsed: (clock)');
  const path = join(here, 'expected', `${name}.aria.yml`);
  if (process.env.TARNOVELLE_WRITE_EXPECTED === '1') {
    writeFileSync(path, `${snapshot}\n`);
    return;
  }
  assert.equal(`${snapshot}\n`, readFileSync(path, 'utf8'), `the tree differs from ${path}`);
}

test('axe-core finds nothing on any screen', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    const screens = [];
    const check = async (name) => screens.push([name, await axeViolations(page)]);
    await check('splash');
    await activate(page, page.getByRole('button', { name: /tap to begin/ }));
    await check('title');
    await menu(page, 'Help', 'How To Play...');
    await check('how to play');
    await activate(page, page.getByRole('button', { name: 'OK' }));
    await menu(page, 'Help', 'About Tarnovelle');
    await check('about');
    await activate(page, page.getByRole('button', { name: 'OK' }));
    await menu(page, 'Game', 'Options');
    await activate(page, page.getByRole('combobox', { name: 'Pattern' }));
    await check('options, list open');
    await activate(page, page.getByRole('option', { name: 'Diamond' }));
    await activate(page, page.getByRole('button', { name: 'OK' }));
    const win = knownWin(DIAMOND);
    for (const step of win.slice(0, 5)) await jump(page, step);
    await activate(page, cell(page, win[5].from));
    await check('board mid-game');
    await menu(page, 'Game', 'New Game');
    await check('question box');
    await activate(page, page.getByRole('button', { name: 'No' }));
    for (const step of win.slice(5)) await jump(page, step);
    await check('completion picture');
    await activate(page, page.getByRole('button', { name: 'OK' }));
    await activate(page, page.getByRole('menuitem', { name: 'Game' }));
    await page.getByRole('menuitem', { name: 'Exit' }).dispatchEvent('click');  // nothing settles after it
    await page.waitForFunction(() => window.tarnovelle.ended);
    await check('ended page');
    assert.deepEqual(screens.filter(([, violations]) => violations.length), []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a whole game by the accessibility tree alone: a win, an undo, a loss', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    await startDiamond(page);
    assert.equal(await page.getByRole('gridcell').count(), 40);  // Diamond's holes, no more
    const win = knownWin(DIAMOND);
    for (const step of win) await jump(page, step);
    const ending = await said(page);
    assert.ok(ending.includes('You won! One marble left.'), ending.slice(-4).join(' | '));
    await page.getByRole('img', { name: 'You won! One marble left.' }).waitFor();
    await activate(page, page.getByRole('button', { name: 'OK' }));
    assert.ok((await said(page)).includes('Picture closed.'));

    // Undo once: the last jump taken back, read from the live region and the board.
    const last = win[win.length - 1];
    const before = (await said(page)).length;
    await activate(page, page.getByRole('toolbar', { name: 'Game bar' }).getByRole('button', { name: 'Undo' }));
    const [row, column] = last.from;
    // The jumper comes back picked, as it was; the bar then shows the best time again.
    const undone = await saidSince(page, before);
    assert.equal(undone[0], `Jump taken back: row ${row}, column ${column} is picked again. 2 left.`);
    assert.match(await cell(page, last.from).getAttribute('aria-label'), /, picked marble$/);
    assert.match(await cell(page, last.to).getAttribute('aria-label'), /, hole$/);

    // A loss: a new game (the undone one runs again: Yes, abandon it) played by the first jump
    // the board's cells offer, until none is left.
    await menu(page, 'Game', 'New Game');
    await activate(page, page.getByRole('alertdialog', { name: 'Confirm...' }).getByRole('button', { name: 'Yes' }));
    for (let guard = 0; guard < 60; ++guard) {
      const labels = await page.getByRole('gridcell').evaluateAll(
        (cells) => cells.map((c) => c.getAttribute('aria-label')));
      const board = new Map(labels.map((label) => {
        const [, r, c, what] = /^Row (\d+), column (\d+), (.*)$/.exec(label);
        return [`${r},${c}`, what];
      }));
      const marble = (r, c) => /marble/.test(board.get(`${r},${c}`) || '');
      let found = null;
      for (const key of board.keys()) {
        const [r, c] = key.split(',').map(Number);
        for (const [dr, dc] of [[0, 2], [0, -2], [2, 0], [-2, 0], [2, 2], [2, -2], [-2, 2], [-2, -2]]) {
          if (!found && marble(r, c) && marble(r + dr / 2, c + dc / 2) &&
              board.get(`${r + dr},${c + dc}`) === 'hole') {
            found = { from: [r, c], to: [r + dr, c + dc] };
          }
        }
      }
      if (!found) break;
      await jump(page, found);
      if (await page.getByRole('img', { name: /^(No more jumps|You won)/ }).count()) break;
    }
    const lost = await page.getByRole('img', { name: /^No more jumps: \d+ marbles left\.$/ });
    await lost.waitFor();
    assert.ok((await said(page)).includes(await lost.getAttribute('aria-label')));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the live region: a jump, a hint, an ending', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    await startDiamond(page);
    const win = knownWin(DIAMOND);
    const place = ([row, column]) => `row ${row}, column ${column}`;
    const Place = (cell) => place(cell).replace(/^r/, 'R');
    const cases = [
      { what: 'a jump', act: () => jump(page, win[0]),
        said: [`Picked ${place(win[0].from)}.`, `${Place(win[0].from)} jumped to ${place(win[0].to)}. 38 left.`] },
      { what: 'a hint',
        act: async () => {
          await activate(page, page.getByRole('button', { name: 'Hint' }));
          await page.waitForFunction(() => window.tarnovelleAccessibility.state.said
            .some((words) => /^Row \d+, column \d+ jumps /.test(words)));
        },
        // The jump found is the page's search's to choose: its words, not which one.
        said: ['Looking for a win...', /^Row \d+, column \d+ jumps (up|down|left|right)/] },
      { what: 'an ending',
        act: async () => { for (const step of win.slice(1)) await jump(page, step); },
        said: ['You won! One marble left.'], last: true },
    ];
    for (const { what, act, said: words, last } of cases) {
      const before = (await said(page)).length;
      await act();
      const heard = await saidSince(page, before);
      if (last) {
        // The whole game's jumps come first; the ending follows the last of them.
        const at = heard.indexOf(words[0]);
        assert.ok(at > 0, `${what}: ${heard.slice(-3).join(' | ')}`);
        assert.match(heard[at - 1], /jumped to .*\. 1 left\.$/, what);
      } else {
        assert.equal(heard.length, words.length, `${what}: ${heard.join(' | ')}`);
        words.forEach((word, i) =>
          (word instanceof RegExp ? assert.match : assert.equal)(heard[i], word, what));
      }
      // What the region holds for a reader: the same words, last change last.
      const region = await page.getByRole('status').last().innerText();
      assert.ok(region.includes(heard[heard.length - 1]), `${what}: the region shows it`);
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the board, Options and the question box as a reader finds them', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url);
  try {
    await startDiamond(page);
    const win = knownWin(DIAMOND);
    await jump(page, win[0]);
    await activate(page, cell(page, win[1].from));
    // The keys move the game's cursor, and the reader's focus with it.
    await page.keyboard.press('ArrowUp');
    await settle(page);
    const [row, column] = win[1].from;
    assert.match(await page.evaluate(() => document.activeElement.getAttribute('aria-label')),
                 new RegExp(`^Row ${row - 1}, column ${column},`));
    await expectSnapshot(page, 'board');
    await menu(page, 'Game', 'Options');
    await activate(page, page.getByRole('combobox', { name: 'Pieces' }));
    await expectSnapshot(page, 'options');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await settle(page);
    await menu(page, 'Game', 'New Game');
    await expectSnapshot(page, 'question');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Pinching may zoom the page (the viewport allows it, and the canvas lets pinches through),
// while a tap on the canvas stays one tap, answered at once: no double-tap zoom to wait for.
// (Headless chromium does not carry out a synthesized pinch, so the zoom itself is not tried.)
test('a phone: pinch zoom allowed, taps stay taps', async () => {
  const { context, page, errors } = await openGame(shared.browser, shared.server.url, {
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  try {
    const allowed = await page.evaluate(() => ({
      viewport: document.querySelector('meta[name=viewport]').getAttribute('content'),
      canvas: getComputedStyle(document.getElementById('screen')).touchAction,
    }));
    assert.doesNotMatch(allowed.viewport, /user-scalable=no|maximum-scale/);
    assert.equal(allowed.canvas, 'pinch-zoom');
    const box = await page.locator('#screen').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
    await settle(page);
    await page.getByRole('menubar').waitFor();  // the splash took the tap
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
