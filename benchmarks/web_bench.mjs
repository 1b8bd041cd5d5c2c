// The browser build's costs, measured in Debian's headless chromium from a local server:
//   node benchmarks/web_bench.mjs SITE_FOLDER [RUNS] [REST_RUNS]   (scripts/build_web.sh makes the folder)
// - bytes of a first visit: every file of the site as sent raw, gzip-compressed and
//   Brotli-compressed; and what the server (web/serve.mjs) really sent on a first visit,
//   the service worker's requests included, beside the floor: each file once, gzipped;
// - load to the first splash frame: from the start of navigation to the first frame put
//   on the canvas, on a first visit (empty cache) and on a second one (service worker);
//   beside it, its floor: the program downloaded, compiled and ready to run; and at a phone's
//   layout where the screen comes at a whole factor and at one where it comes between;
// - tap to the changed frame: from the pointer event to the frame it changed;
// - the page at rest: CPU and context switches a second of the renderer processes, on the
//   title screen and mid-game (the clock ticking; at a whole factor and between), beside an
//   empty page's and beside a page
//   that only ticks a clock-sized area of a canvas as the game draws its screen.
// Each figure is printed with the load average when it was taken: the machine may be busy.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const require = createRequire(fileURLToPath(new URL('../tests/web/', import.meta.url)));
const { chromium } = require('playwright-core');
const here = fileURLToPath(new URL('.', import.meta.url));
process.env.TARNOVELLE_WEB_SITE ||= process.argv[2];
process.env.TARNOVELLE_SCREEN_STEPS ||= 'unused';
const { startServer, tap } = await import(join(here, '..', 'tests', 'web', 'harness.mjs'));

const site = process.argv[2];
if (!site) {
  console.error('usage: node benchmarks/web_bench.mjs SITE_FOLDER');
  process.exit(2);
}
const RUNS = Number(process.argv[3] || 15);

function filesOf(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesOf(path) : [path];
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
let raw = 0;
let gzip = 0;
let brotli = 0;
console.log('file                       raw        gzip -9    brotli 11');
for (const file of filesOf(site).sort()) {
  const bytes = readFileSync(file);
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length;
  gzip += g;
  brotli += b;
  console.log(`${relative(site, file).padEnd(24)} ${kb(bytes.length).padStart(10)} ${kb(g).padStart(10)} ${kb(b).padStart(10)}`);
}
console.log(`${'first visit, all files'.padEnd(24)} ${kb(raw).padStart(10)} ${kb(gzip).padStart(10)} ${kb(brotli).padStart(10)}`);

const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ')[0];
const server = await startServer(site);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'] });
// A phone's page where the screen comes at a whole factor (412 × 915 × 3: 4 ×) and the most
// common one, where it comes between factors (390 × 844 × 3: smoothed from 5 ×).
const LAYOUTS = {
  'whole factor, 412 × 915 × 3': { viewport: { width: 412, height: 915 }, deviceScaleFactor: 3 },
  'between factors, 390 × 844 × 3': { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
};
const firstVisits = [];
const runtimeReady = [];
const secondVisits = [];
const taps = [];
const visitBytes = [];
const visitAnswers = [];
const loads = { visits: [], rest: [] };
// The first frame at each layout, runs interleaved, with the program's own part (from the
// runtime ready to the first frame).
const layoutFrames = Object.fromEntries(Object.keys(LAYOUTS).map((name) => [name, { frame: [], own: [] }]));
for (let run = 0; run < RUNS; ++run) {
  for (const [name, layout] of Object.entries(LAYOUTS)) {
    const context = await browser.newContext(layout);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.firstFrameAt > 0);
    const [frame, ready] = await page.evaluate(() => [window.tarnovelle.firstFrameAt,
                                                      window.tarnovelle.startedAt]);
    layoutFrames[name].frame.push(frame);
    layoutFrames[name].own.push(frame - ready);
    await context.close();
  }
}
for (let run = 0; run < RUNS; ++run) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 3 });
  const page = await context.newPage();
  const answered = server.answers.length;
  loads.visits.push(Number(load()));
  await page.goto(server.url);
  await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.firstFrameAt > 0);
  firstVisits.push(await page.evaluate(() => window.tarnovelle.firstFrameAt));
  runtimeReady.push(await page.evaluate(() => window.tarnovelle.startedAt));
  // The service worker is active once it has kept every file.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const answers = server.answers.slice(answered);
  visitBytes.push(answers.reduce((sum, answer) => sum + answer.bytes, 0));
  visitAnswers.push(answers);
  await page.reload();
  await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.firstFrameAt > 0);
  secondVisits.push(await page.evaluate(() => window.tarnovelle.firstFrameAt));
  // Splash, Game, New Game; then a marble picked and put down again, tap after tap.
  for (const [x, y] of [[120, 150], [25, 308], [40, 234]]) await tap(page, x, y);
  await page.waitForFunction(() => window.tarnovelle.waiting && window.tarnovelle.queued() === 0);
  for (let i = 0; i < 4; ++i) {
    const frames = await page.evaluate(() => window.tarnovelle.frames);
    await tap(page, 85, 161);
    await page.waitForFunction((before) => window.tarnovelle.frames > before &&
      window.tarnovelle.waiting, frames);
    taps.push(await page.evaluate(() => window.tarnovelle.lastFrameAt - window.tarnovelle.lastTapAt));
  }
  await context.close();
}

// ---- At rest ----------------------------------------------------------------------------

const IDLE_RUNS = Number(process.argv[4] || 3);
const IDLE_SECONDS = 10;
const cdp = await browser.newBrowserCDPSession();

// CPU (nanoseconds on a CPU) and context switches of every thread of the processes.
function threadTotals(pids) {
  let cpu = 0;
  let switches = 0;
  for (const pid of pids) {
    let threads = [];
    try { threads = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const thread of threads) {
      try {
        cpu += Number(readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').split(' ')[0]);
        const status = readFileSync(`/proc/${pid}/task/${thread}/status`, 'utf8');
        for (const match of status.matchAll(/ctxt_switches:\s+(\d+)/g)) switches += Number(match[1]);
      } catch { /* the thread ended meanwhile */ }
    }
  }
  return { cpu, switches };
}

// The renderer processes' and the whole browser's CPU ms and switches a second, at rest.
async function atRest() {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const renderers = processInfo.filter((each) => each.type === 'renderer').map((each) => each.id);
  const all = processInfo.map((each) => each.id);
  const before = [threadTotals(renderers), threadTotals(all)];
  const started = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  const after = [threadTotals(renderers), threadTotals(all)];
  return {
    rendererMs: (after[0].cpu - before[0].cpu) / 1e6 / seconds,
    rendererSwitches: (after[0].switches - before[0].switches) / seconds,
    browserMs: (after[1].cpu - before[1].cpu) / 1e6 / seconds,
    load: Number(load()),
  };
}

// The floor under a ticking clock: a page that does nothing but change a clock-sized area
// (44 × 13) of a 240 × 344 canvas once a second, shown at the game's size and drawn as the
// game draws it (pixelated), with no program, no sound and no input.
const TICKING_FLOOR = `<!doctype html><body style="margin:0;background:#2b2b2b">
<canvas width="240" height="344" style="position:absolute;left:0;top:0;width:240px;height:344px;
  image-rendering:pixelated;transform-origin:0 0;transform:translate(6px,170.6667px) scale(1.6667)"></canvas>
<script>
const screen = document.querySelector('canvas').getContext('2d', { alpha: false });
let second = 0;
screen.fillStyle = '#fff';
screen.fillRect(0, 0, 240, 344);
setInterval(() => {
  screen.fillStyle = second++ % 2 ? '#000' : '#fff';
  screen.fillRect(173, 36, 44, 13);
}, 1000);
</script>`;

const rest = { 'empty page (floor)': [], 'a ticking canvas (floor)': [], 'title screen': [],
               'mid-game, clock running': [], 'mid-game at 390 × 844 × 3': [] };
for (let run = 0; run < IDLE_RUNS; ++run) {
  for (const state of Object.keys(rest)) {
    const layout = state.includes('390') ? LAYOUTS['between factors, 390 × 844 × 3']
                                         : LAYOUTS['whole factor, 412 × 915 × 3'];
    const context = await browser.newContext(layout);
    const page = await context.newPage();
    if (state.startsWith('empty')) {
      await page.goto(`${server.url}empty-page-floor`);  // a 404 page: a document and no script
    } else if (state.startsWith('a ticking')) {
      await page.goto(`${server.url}ticking-floor`);
      await page.setContent(TICKING_FLOOR);
    } else {
      await page.goto(server.url);
      await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.firstFrameAt > 0);
      // The splash's tap makes the audio context; New Game starts the clock.
      const steps = state.startsWith('title') ? [[120, 150]] : [[120, 150], [25, 308], [40, 234]];
      for (const [x, y] of steps) await tap(page, x, y);
    }
    // Past the page's own start and the audio context's moment awake after a sound.
    await page.waitForTimeout(4000);
    rest[state].push(await atRest());
    await context.close();
  }
}
await browser.close();
await server.stop();

const ms = (values) => `median ${median(values).toFixed(1)} ms, best ${Math.min(...values).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;
const range = (values, digits = 1) => `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;
const sentFiles = new Map();
for (const answer of visitAnswers[0]) {
  if (answer.status === 200) sentFiles.set(answer.path, (sentFiles.get(answer.path) || 0) + 1);
}
const floorBytes = [...sentFiles.keys()].length;
console.log(`load average while visiting: ${range(loads.visits, 2)}`);
console.log(`first visit, bytes the server sent (bodies, service worker included): ${range(visitBytes.map((b) => b / 1024))} KB; ` +
            `answers: ${visitAnswers[0].filter((a) => a.status === 200).length} × 200, ` +
            `${visitAnswers[0].filter((a) => a.status === 304).length} × 304; ` +
            `files sent more than once: ${[...sentFiles].filter(([, n]) => n > 1).map(([p]) => p).join(', ') || 'none'}` +
            ` (floor: every file once, gzip -9 above: ${kb(gzip)}; ${floorBytes} addresses sent)`);
console.log(`load to the first splash frame, first visit:  ${ms(firstVisits)} (${RUNS} runs)`);
// Downloaded, compiled and started, before any of the game's own code: the floor under it.
console.log(`  of which load to the program ready to run:  ${ms(runtimeReady)}`);
console.log(`load to the first splash frame, second visit: ${ms(secondVisits)} (${RUNS} runs)`);
console.log(`tap to the changed frame:                     ${ms(taps)} (${taps.length} taps)`);
for (const [name, { frame, own }] of Object.entries(layoutFrames)) {
  console.log(`load to the first splash frame, ${name}: ${ms(frame)}; the program's own part ` +
              `(runtime ready to first frame): ${ms(own)} (${RUNS} runs, interleaved)`);
}
console.log(`at rest, ${IDLE_SECONDS} s each, ${IDLE_RUNS} runs interleaved: median (smallest–largest)`);
console.log('state                      renderer ms/s     renderer switches/s  whole browser ms/s  load average');
for (const [state, runs] of Object.entries(rest)) {
  console.log(`${state.padEnd(26)} ${range(runs.map((r) => r.rendererMs), 2).padEnd(17)} ` +
              `${range(runs.map((r) => r.rendererSwitches), 0).padEnd(20)} ` +
              `${range(runs.map((r) => r.browserMs), 1).padEnd(19)} ${range(runs.map((r) => r.load), 2)}`);
}
