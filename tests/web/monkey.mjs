// The browser monkey: the page driven by random taps, drags and keys (the bar's U, H and
// Backspace among them) from a fixed seed, at a desktop's size and then at a phone's,
// recording page errors, console errors, unhandled rejections, long tasks (none over
// LONG_TASK_MS outside the start and the game's Exit) and the JS heap sampled through the
// run (failing on steady growth).
//   node monkey.mjs SITE_FOLDER [--seed N] [--seconds N] [--steps N] [--heap-every N]
// prints its reach and figures for each viewport, and exits 1 on any fault; the browser
// tests run a short one (monkey.test.mjs), scripts/soak.sh a long one. Seconds and steps
// are shared between the viewports.
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const WIDTH = 240;
const HEIGHT = 344;  // the screen and the button bar under it
// The bar's keys for Undo, Redo and Hint are among them.
const KEYS = ['Tab', 'Shift+Tab', 'Enter', 'Escape', 'Space', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
              'ArrowDown', 'F10', 'Alt', 'F4', 'Alt+ArrowDown', 'y', 'n', 'Control+a', 'Home',
              'u', 'h', 'Backspace', 'Control+z', 'r', 'Control+y'];
const BAR_KEYS = new Set(['u', 'h', 'Backspace', 'Control+z', 'r', 'Control+y']);
export const VIEWPORTS = [
  { name: 'desktop', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false },
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: false },
];
// No task of the page may take longer, once it has started (its program first waits for
// input) and until its Exit.
export const LONG_TASK_MS = 200;
// How a long task's fault begins, for a reader (or a test) to pick those out.
export const LONG_TASK = 'a long task';
const LONG_TASKS_TOLD = 20;  // a viewport's first ones; the rest are counted
// The heap's steady growth: the lowest sample of each third of a run above the one before,
// by this much in all from the first third to the last.
const HEAP_GROWTH_FRACTION = 0.2;
const HEAP_GROWTH_BYTES = 1 << 20;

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

// Installed before the page's own script: long tasks as they come, and the moment the game
// ends (page.js sets `ended` on the status it shows as window.tarnovelle).
function watchPage() {
  window.monkeyLongTasks = [];
  // The last inputs, to name what a long task followed.
  window.monkeyInputs = [];
  for (const type of ['pointerdown', 'pointerup', 'keydown']) {
    window.addEventListener(type, (event) => {
      window.monkeyInputs.push({ at: performance.now(), what: `${type} ${event.key ?? ''}`.trim() });
      if (window.monkeyInputs.length > 200) window.monkeyInputs.shift();
    }, true);
  }
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.monkeyLongTasks.push({ start: entry.startTime, duration: entry.duration });
    }
  }).observe({ type: 'longtask', buffered: true });
  // Making the audio context (at the first tap) can take a second where no sound card
  // answers: that much of its task is the start, not the game.
  const AudioContextClass = window.AudioContext;
  window.AudioContext = class extends AudioContextClass {
    constructor(...options) {
      const at = performance.now();
      super(...options);
      window.monkeyAudioMade = { at, took: performance.now() - at };
    }
  };
  let status;
  Object.defineProperty(window, 'tarnovelle', {
    configurable: true,
    get: () => status,
    set: (value) => {
      status = value;
      let ended = value.ended;
      Object.defineProperty(value, 'ended', {
        get: () => ended,
        set: (now) => {
          if (now && !ended) window.monkeyEndedAt = performance.now();
          ended = now;
        },
      });
    },
  });
  // Reported once the page's own handlers had their say: the game's end (Exit) is a
  // rejection the page expects and takes.
  window.addEventListener('unhandledrejection', (event) => {
    setTimeout(() => {
      if (!event.defaultPrevented) console.error(`unhandled rejection: ${event.reason}`);
    });
  });
}

// Whether the heap samples (in order) grew steadily: see HEAP_GROWTH_FRACTION.
export function steadyGrowth(samples) {
  if (samples.length < 9) return false;
  const third = Math.floor(samples.length / 3);
  const lows = [0, 1, 2].map((i) => Math.min(...samples.slice(i * third, (i + 1) * third)));
  const growth = lows[2] - lows[0];
  return lows[1] > lows[0] && lows[2] > lows[1] &&
         growth > HEAP_GROWTH_FRACTION * lows[0] && growth > HEAP_GROWTH_BYTES;
}

// Runs the monkey on one page of `url` at one viewport; what it saw.
async function runOne(browser, url, view, random, seed, { steps, seconds, heapEvery }) {
  const below = (n) => Math.floor(random() * n);
  const context = await browser.newContext({ viewport: view.viewport,
                                             deviceScaleFactor: view.deviceScaleFactor,
                                             hasTouch: view.hasTouch });
  const page = await context.newPage();
  const faults = [];
  const reach = { taps: 0, drags: 0, keys: 0, barKeys: 0, waits: 0, games: 0,
                  longTasks: 0, longTasksExcused: 0, longestTaskMs: 0, overLimit: 0, audioMadeMs: 0, heap: [] };
  let step = 0;
  page.on('pageerror', (error) => faults.push(`step ${step}: page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') faults.push(`step ${step}: console error: ${message.text()}`);
  });
  await page.addInitScript(watchPage);
  // The long tasks of the page load now ending: those after its start and before its Exit
  // count against the limit.
  let startedAt = 0;
  let sampling = [];  // when the monkey sampled the heap, by the page's clock
  const checkLongTasks = async () => {
    const { tasks, inputs, endedAt, audioMade } = await page.evaluate(() => ({
      tasks: window.monkeyLongTasks, inputs: window.monkeyInputs,
      endedAt: window.monkeyEndedAt ?? Infinity, audioMade: window.monkeyAudioMade }));
    if (audioMade) reach.audioMadeMs = Math.max(reach.audioMadeMs, audioMade.took);
    const after = (task) => {
      const input = inputs.filter((i) => i.at <= task.start + 1).pop();
      return input ? `, ${(task.start - input.at).toFixed(0)} ms after a ${input.what}` : '';
    };
    for (const task of tasks) {
      reach.longTasks += 1;
      const end = task.start + task.duration;
      if (task.start < startedAt || end >= endedAt ||
          sampling.some(([from, to]) => task.start < to && end > from)) {
        reach.longTasksExcused += 1;
        continue;
      }
      const making = audioMade && audioMade.at >= task.start &&
                     audioMade.at <= task.start + task.duration ? audioMade.took : 0;
      const duration = task.duration - making;
      if (making > 0) reach.longTasksExcused += 1;
      reach.longestTaskMs = Math.max(reach.longestTaskMs, duration);
      if (duration > LONG_TASK_MS && ++reach.overLimit <= LONG_TASKS_TOLD) {
        faults.push(`step ${step}: ${LONG_TASK} of ${task.duration.toFixed(0)} ms ` +
                    (making > 0 ? `(${making.toFixed(0)} ms of it making the audio context) ` : '') +
                    `${(task.start - startedAt).toFixed(0)} ms after the start${after(task)}`);
      }
    }
  };
  // Exit ends the game; a player reloads the page to play again, and so does the monkey.
  const startGame = async () => {
    reach.games += 1;
    await page.goto(`${url}?seed=${seed + reach.games - 1}`);
    await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.frames > 0 &&
                               window.tarnovelle.waiting && window.tarnovelle.queued() === 0,
                               null, { timeout: 20000 });
    startedAt = await page.evaluate(() => performance.now());
    sampling = [];
  };
  await startGame();
  const session = await context.newCDPSession(page);
  // The collection the monkey forces is its own task, not the game's.
  const sampleHeap = async () => {
    const from = await page.evaluate(() => performance.now());
    await session.send('HeapProfiler.collectGarbage');
    reach.heap.push((await session.send('Runtime.getHeapUsage')).usedSize);
    sampling.push([from, await page.evaluate(() => performance.now())]);
  };
  await sampleHeap();
  let box = await page.locator('#screen').boundingBox();
  const point = (x, y) => [box.x + (x + 0.5) * box.width / WIDTH, box.y + (y + 0.5) * box.height / HEIGHT];
  const started = Date.now();
  while (step < steps && Date.now() - started < seconds * 1000) {
    step += 1;
    const choice = below(100);
    if (choice < 60) {
      reach.taps += 1;
      await page.mouse.click(...point(below(WIDTH), below(HEIGHT)));
    } else if (choice < 68) {
      // Pressed, slid in a few moves and lifted: on the canvas or beyond its edge.
      reach.drags += 1;
      const [fromX, fromY] = point(below(WIDTH), below(HEIGHT));
      const [toX, toY] = point(below(WIDTH + 40) - 20, below(HEIGHT + 40) - 20);
      await page.mouse.move(fromX, fromY);
      await page.mouse.down();
      await page.mouse.move(toX, toY, { steps: 1 + below(5) });
      await page.mouse.up();
    } else if (choice < 95) {
      const key = KEYS[below(KEYS.length)];
      reach.keys += 1;
      if (BAR_KEYS.has(key)) reach.barKeys += 1;
      await page.keyboard.press(key);
    } else {
      reach.waits += 1;
      await page.waitForTimeout(below(1500));  // the clock runs on
    }
    // A long task is told and the run goes on; an error ends it.
    if (faults.some((fault) => !fault.includes(LONG_TASK))) break;
    if (step % heapEvery === 0) await sampleHeap();
    if (await page.evaluate(() => window.tarnovelle.ended)) {
      await checkLongTasks();
      await startGame();
      box = await page.locator('#screen').boundingBox();
    }
  }
  await page.waitForFunction(() => window.tarnovelle.waiting || window.tarnovelle.ended, null,
                             { timeout: 20000 });
  await checkLongTasks();
  await sampleHeap();
  if (steadyGrowth(reach.heap)) {
    faults.push(`the JS heap grew steadily: ${reach.heap.map((b) => (b / 1024).toFixed(0)).join(' ')} KB`);
  }
  await context.close();
  return { view: view.name, steps: step, seconds: (Date.now() - started) / 1000, faults, ...reach };
}

// Runs the monkey at each viewport in turn, each given its share of steps and seconds.
export async function runMonkey(browser, url, { seed = 1, steps = Infinity, seconds = 10,
                                                heapEvery = 10, views = VIEWPORTS } = {}) {
  const random = generator(seed);
  const runs = [];
  for (const view of views) {
    const share = { steps: steps / views.length, seconds: seconds / views.length, heapEvery };
    const run = await runOne(browser, url, view, random, seed, share);
    runs.push(run);
    if (run.faults.some((fault) => !fault.includes(LONG_TASK))) break;
  }
  // A fault's run again: the same draws, up to its step.
  const failed = runs.find((run) => run.faults.length > 0);
  const replaySteps = failed ? failed.steps * views.length : steps;
  return { seed, steps, replaySteps, runs,
           faults: runs.flatMap((run) => run.faults.map((f) => `${run.view}: ${f}`)) };
}

export function describe(result) {
  const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
  const lines = result.runs.map((r) =>
    `browser monkey, ${r.view}: ${r.steps} steps in ${r.seconds.toFixed(1)} s ` +
    `(${r.games} game${r.games === 1 ? '' : 's'}): ${r.taps} taps, ${r.drags} drags, ` +
    `${r.keys} keys (${r.barKeys} of the bar's), ${r.waits} waits; ` +
    `${r.longTasks} long tasks (${r.longTasksExcused} at a start, the audio context's making, ` +
    `a heap sample or an Exit), ${r.overLimit} over ${LONG_TASK_MS} ms, the longest counted ` +
    `${r.longestTaskMs.toFixed(0)} ms, the audio context ` +
    `made in ${r.audioMadeMs.toFixed(0)} ms at most; JS heap ${r.heap.length} samples, ` +
    `${kb(r.heap[0])} at start, ${kb(Math.min(...r.heap))}–${kb(Math.max(...r.heap))}, ` +
    `${kb(r.heap[r.heap.length - 1])} at the end`);
  return `${lines.join('\n')}\nbrowser monkey: seed ${result.seed}, ${result.faults.length} faults` +
         result.faults.map((fault) => `\n  ${fault}`).join('') +
         (result.faults.length ? `\n  replay with: --seed ${result.seed} --steps ${result.replaySteps}` : '');
}

async function main() {
  const usage = 'usage: node monkey.mjs SITE_FOLDER [--seed N] [--seconds N] [--steps N] [--heap-every N]';
  const [folder, ...rest] = process.argv.slice(2);
  const options = {};
  for (let i = 0; i < rest.length; i += 2) {
    const value = Number(rest[i + 1]);
    const name = { '--seed': 'seed', '--seconds': 'seconds', '--steps': 'steps',
                   '--heap-every': 'heapEvery' }[rest[i]];
    if (!folder || !name || !Number.isFinite(value) || value < 0 ||
        (name === 'heapEvery' && value < 1)) {
      console.error(usage);
      process.exit(2);
    }
    options[name] = value;
  }
  if (!folder) {
    console.error(usage);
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
