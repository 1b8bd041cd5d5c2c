// The browser monkey: the page at a phone's size driven by random taps and keys from a
// fixed seed, recording page errors, console errors, unhandled rejections and the heap.
//   node monkey.mjs SITE_FOLDER [--seed N] [--seconds N] [--steps N]
// prints the steps, the time and the faults, and exits 1 on any fault; the browser tests
// run a short one (monkey.test.mjs).
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const WIDTH = 240;
const HEIGHT = 344;  // the screen and the button bar under it
const KEYS = ['Tab', 'Shift+Tab', 'Enter', 'Escape', 'Space', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
              'ArrowDown', 'F10', 'Alt', 'F4', 'Alt+ArrowDown', 'y', 'n', 'Control+a', 'Home'];

// A small generator of its own (mulberry32), so that a seed replays the same run.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Runs the monkey on a page of `url` in `browser`; what it saw.
export async function runMonkey(browser, url, { seed = 1, steps = Infinity, seconds = 10 } = {}) {
  const random = generator(seed);
  const below = (n) => Math.floor(random() * n);
  const context = await browser.newContext({ viewport: { width: 412, height: 915 },
                                             deviceScaleFactor: 3, hasTouch: false });
  const page = await context.newPage();
  const faults = [];
  let step = 0;
  page.on('pageerror', (error) => faults.push(`step ${step}: page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') faults.push(`step ${step}: console error: ${message.text()}`);
  });
  await page.addInitScript(() => {
    // Reported once the page's own handlers had their say: the game's end (Exit) is a
    // rejection the page expects and takes.
    window.addEventListener('unhandledrejection', (event) => {
      setTimeout(() => {
        if (!event.defaultPrevented) console.error(`unhandled rejection: ${event.reason}`);
      });
    });
  });
  // Exit ends the game; a player reloads the page to play again, and so does the monkey.
  let games = 0;
  const startGame = async () => {
    games += 1;
    await page.goto(`${url}?seed=${seed + games - 1}`);
    await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.frames > 0, null,
                               { timeout: 20000 });
  };
  await startGame();
  const session = await context.newCDPSession(page);
  const heap = async () => {
    await session.send('HeapProfiler.collectGarbage');
    return (await session.send('Runtime.getHeapUsage')).usedSize;
  };
  const heapAtStart = await heap();
  let box = await page.locator('#screen').boundingBox();
  const started = Date.now();
  while (step < steps && Date.now() - started < seconds * 1000) {
    step += 1;
    const choice = below(100);
    if (choice < 70) {
      await page.mouse.click(box.x + (below(WIDTH) + 0.5) * box.width / WIDTH,
                             box.y + (below(HEIGHT) + 0.5) * box.height / HEIGHT);
    } else if (choice < 95) {
      await page.keyboard.press(KEYS[below(KEYS.length)]);
    } else {
      await page.waitForTimeout(below(1500));  // the clock runs on
    }
    if (faults.length > 0) break;
    if (await page.evaluate(() => window.tarnovelle.ended)) {
      await startGame();
      box = await page.locator('#screen').boundingBox();
    }
  }
  await page.waitForFunction(() => window.tarnovelle.waiting, null, { timeout: 20000 });
  const heapAtEnd = await heap();
  const elapsed = (Date.now() - started) / 1000;
  await context.close();
  return { seed, steps: step, games, seconds: elapsed, faults, heapAtStart, heapAtEnd };
}

export function describe(result) {
  return `browser monkey: ${result.steps} steps of seed ${result.seed} in ${result.seconds.toFixed(1)} s ` +
         `(${result.games} game${result.games === 1 ? '' : 's'}), ` +
         `JS heap ${(result.heapAtStart / 1024).toFixed(0)} KB at start, ` +
         `${(result.heapAtEnd / 1024).toFixed(0)} KB at the end, ${result.faults.length} faults` +
         result.faults.map((fault) => `\n  ${fault}`).join('') +
         (result.faults.length ? `\n  replay with: --seed ${result.seed} --steps ${result.steps}` : '');
}

async function main() {
  const [folder, ...rest] = process.argv.slice(2);
  const options = {};
  for (let i = 0; i < rest.length; i += 2) {
    const value = Number(rest[i + 1]);
    const name = { '--seed': 'seed', '--seconds': 'seconds', '--steps': 'steps' }[rest[i]];
    if (!folder || !name || !Number.isFinite(value) || value < 0) {
      console.error('usage: node monkey.mjs SITE_FOLDER [--seed N] [--seconds N] [--steps N]');
      process.exit(2);
    }
    options[name] = value;
  }
  if (!folder) {
    console.error('usage: node monkey.mjs SITE_FOLDER [--seed N] [--seconds N] [--steps N]');
    process.exit(2);
  }
  const here = dirname(fileURLToPath(import.meta.url));
  const server = spawn(process.execPath, [join(here, '..', '..', 'web', 'serve.mjs'), folder, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).trim())));
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const result = await runMonkey(browser, url, options);
    console.log(describe(result));
    process.exitCode = result.faults.length ? 1 : 0;
  } finally {
    await browser.close();
    server.kill();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();
