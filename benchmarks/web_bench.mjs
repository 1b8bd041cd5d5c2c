// The browser build's costs, measured in Debian's headless chromium from a local server:
//   node benchmarks/web_bench.mjs SITE_FOLDER [RUNS]  (./web.sh or scripts/build_web.sh makes it)
// - bytes of a first visit: every file of the site (the service worker fetches them all),
//   as sent raw, gzip-compressed and Brotli-compressed, as a static host would send them;
// - load to the first splash frame: from the start of navigation to the first frame put
//   on the canvas, on a first visit (empty cache) and on a second one (service worker);
// - tap to the changed frame: from the pointer event to the frame it changed, for the
//   splash's tap (the first, which also starts the sound) and for later taps.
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
const RUNS = Number(process.argv[3]) || 15;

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

const server = await startServer(site);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'] });
const firstVisits = [];
const secondVisits = [];
const taps = [];
const firstTaps = [];
for (let run = 0; run < RUNS; ++run) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.firstFrameAt > 0);
  firstVisits.push(await page.evaluate(() => window.tarnovelle.firstFrameAt));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.firstFrameAt > 0);
  secondVisits.push(await page.evaluate(() => window.tarnovelle.firstFrameAt));
  await page.waitForFunction(() => window.tarnovelle.waiting && window.tarnovelle.queued() === 0);
  const splashFrames = await page.evaluate(() => window.tarnovelle.frames);
  await tap(page, 120, 150);
  await page.waitForFunction((before) => window.tarnovelle.frames > before &&
    window.tarnovelle.waiting, splashFrames);
  firstTaps.push(await page.evaluate(() => window.tarnovelle.lastFrameAt - window.tarnovelle.lastTapAt));
  // Game, New Game; then a marble picked and put down again, tap after tap.
  for (const [x, y] of [[25, 308], [40, 234]]) await tap(page, x, y);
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
await browser.close();
await server.stop();
const ms = (values) => `median ${median(values).toFixed(1)} ms, best ${Math.min(...values).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;
console.log(`load to the first splash frame, first visit:  ${ms(firstVisits)} (${RUNS} runs)`);
console.log(`load to the first splash frame, second visit: ${ms(secondVisits)} (${RUNS} runs)`);
console.log(`first tap (the splash's) to its frame:        ${ms(firstTaps)} (${firstTaps.length} taps)`);
console.log(`tap to the changed frame:                     ${ms(taps)} (${taps.length} taps)`);
