// What the browser tests share: the built site served on localhost, Debian's chromium
// driven by Playwright, taps at screen pixels, the canvas read back, and the headless
// back end's screen and sounds for the same taps (tests/ui/screen_steps).
//   TARNOVELLE_WEB_SITE     the folder scripts/build_web.sh made
//   TARNOVELLE_SCREEN_STEPS the native screen_steps program
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const WIDTH = 240;
export const HEIGHT = 344;  // the 240 × 320 screen and today's button bar under it
// The screen's own rows: at a phone's size the page lays the bar out thicker or beside the
// screen (platform/screen_fit.h), and a frame compared with one of another layout is
// compared on these alone.
export const SCREEN_HEIGHT = 320;
// The clock label counts real seconds in the browser and virtual ones headless: left out
// of comparisons of a game under way. A won game's frame is compared whole instead (see
// expectedWins).
export const CLOCK_MASK = { left: 170, top: 30, right: 239, bottom: 52 };
// How long a win's "A new best time!" stays on the bar before the best time replaces it
// (NEW_BEST_SHOWN_MS in core/hint.cpp).
export const NEW_BEST_SHOWN_MS = 3000;
// A planned game (plan()) starts at its sixth tap, Options' OK, on Diamond.
export const PLAN_GAME_START = 5;

const here = dirname(fileURLToPath(import.meta.url));
export const site = process.env.TARNOVELLE_WEB_SITE;
const screenSteps = process.env.TARNOVELLE_SCREEN_STEPS;
if (!site || !screenSteps) {
  throw new Error('set TARNOVELLE_WEB_SITE and TARNOVELLE_SCREEN_STEPS (CTest does)');
}
// Screenshots of the page, to look at: build dir/web-shots unless told otherwise.
export const shots = process.env.TARNOVELLE_WEB_SHOTS || join(site, '..', 'web-shots');

// `answers` lists what the server sent, in order: { status, bytes, path } (path with query).
export async function startServer(folder = site) {
  const server = spawn(process.execPath,
                       [join(here, '..', '..', 'web', 'serve.mjs'), folder, '0', '--log'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const answers = [];
  let pending = '';
  const url = await new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => {
      resolve(String(data).split('\n')[0].trim());
      server.stdout.on('data', (more) => {
        const lines = (pending + more).split('\n');
        pending = lines.pop();
        for (const line of lines) {
          const [status, bytes, path] = line.split(' ');
          answers.push({ status: Number(status), bytes: Number(bytes), path });
        }
      });
    });
    server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  return {
    url,
    answers,
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null || server.signalCode !== null) resolve();
      else { server.once('exit', resolve); server.kill(); }
    }),
  };
}

export function launch() {
  // Debian's chromium, never one Playwright would download.
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// One server of the built site and one browser for a whole test file, started before its
// tests and stopped after them: `shared.server` and `shared.browser`.
export function serveAndLaunchForFile() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// The random seed a headless session uses, given to the page so that both meet the same
// outcomes (tests/ui/screen_steps runs a headless session).
export const SEED = 1;

// Opens the game in a context of its own (a browser profile) and waits for its first frame.
export async function openGame(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             deviceScaleFactor: 1, ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}?seed=${SEED}`);
  await waitForFrame(page);
  return { context, page, errors };
}

export async function waitForFrame(page) {
  await page.waitForFunction(() => window.tarnovelle && window.tarnovelle.frames > 0, null,
                             { timeout: 20000 });
  await settle(page);
}

// Until the program waits for input with none queued: the screen is what it will show.
export async function settle(page) {
  await page.waitForFunction(() => window.tarnovelle.waiting && window.tarnovelle.queued() === 0,
                             null, { timeout: 20000 });
}

// The frame the page shows, the screen and its bar: { width, height } in frame pixels.
export function frameSize(page) {
  return page.evaluate(() => ({ width: window.tarnovelle.frameWidth,
                                height: window.tarnovelle.frameHeight }));
}

// The CSS pixel at the middle of frame pixel (x, y).
async function cssPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const frame = await frameSize(page);
  return { x: box.x + (x + 0.5) * box.width / frame.width,
           y: box.y + (y + 0.5) * box.height / frame.height };
}

// A tap at frame pixel (x, y): a real pointer press at the middle of that pixel.
export async function tap(page, x, y) {
  const point = await cssPoint(page, x, y);
  await page.mouse.click(point.x, point.y);
}

export async function tapAll(page, taps) {
  for (const [x, y] of taps) await tap(page, x, y);
  await settle(page);
}

// A pointer pressed at screen pixel (fromX, fromY), slid in a few steps and lifted at
// (toX, toY): with the mouse, or with a finger through the browser's touch input.
export async function drag(page, [fromX, fromY], [toX, toY], { touch = false } = {}) {
  const from = await cssPoint(page, fromX, fromY);
  const to = await cssPoint(page, toX, toY);
  const STEPS = 4;
  if (!touch) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: STEPS });
    await page.mouse.up();
    return;
  }
  const cdp = page.__cdp || (page.__cdp = await page.context().newCDPSession(page));
  const finger = (point) => [{ x: point.x, y: point.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: finger(from) });
  for (let i = 1; i <= STEPS; ++i) {
    const point = { x: from.x + (to.x - from.x) * i / STEPS, y: from.y + (to.y - from.y) * i / STEPS };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: finger(point) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The frame as the canvas shows it, as 0xRRGGBB numbers row by row (with its width and
// height): the canvas's pixel under the middle of each frame pixel, whatever the size it is
// drawn at (at a whole factor every pixel of its block is the same; between factors the
// middle is unblended).
export async function canvasPixels(page) {
  const { width: WIDTH, height: HEIGHT } = await frameSize(page);
  const pixels = await page.evaluate(([WIDTH, HEIGHT]) => {
    const canvas = document.getElementById('screen');
    // The part the box shows, its size in canvas pixels: between whole factors the canvas
    // may be larger, as the page only ever enlarges it there.
    const width = parseFloat(canvas.style.width) || canvas.width;
    const height = parseFloat(canvas.style.height) || canvas.height;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const pixels = new Array(WIDTH * HEIGHT);
    for (let y = 0; y < HEIGHT; ++y) {
      const row = Math.floor((y + 0.5) * height / HEIGHT);
      for (let x = 0; x < WIDTH; ++x) {
        const i = row * width + Math.floor((x + 0.5) * width / WIDTH);
        pixels[y * WIDTH + x] = (data[i * 4] << 16) | (data[i * 4 + 1] << 8) | data[i * 4 + 2];
      }
    }
    return pixels;
  }, [WIDTH, HEIGHT]);
  return Object.assign(pixels, { width: WIDTH, height: HEIGHT });
}

// An 8-bit RGB or RGBA PNG (as the browser's screenshots are) as { width, height, pixels }:
// 0xRRGGBB numbers row by row.
export function readPng(bytes) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = y * stride;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[out + i - channels] : 0;
      const b = y > 0 ? rows[out - stride + i] : 0;
      const c = y > 0 && i >= channels ? rows[out - stride + i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      rows[out + i] = line[i] + [0, a, b, (a + b) >> 1, paeth][filter];
    }
  }
  const pixels = new Array(width * height);
  for (let i = 0; i < width * height; ++i) {
    pixels[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
  }
  return { width, height, pixels };
}

// What the page shows, as the browser composes it: the whole view in device pixels.
export async function shownPixels(page) {
  return readPng(await page.screenshot({ scale: 'device' }));
}

function readBmp(path) {
  const bytes = readFileSync(path);
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  const rows = Math.abs(height);
  const bits = bytes.readUInt16LE(28);
  if (width < WIDTH || rows < SCREEN_HEIGHT || bits !== 24) {
    throw new Error(`unexpected BMP ${width} x ${height} x ${bits}`);
  }
  const stride = Math.ceil(width * 3 / 4) * 4;
  const pixels = new Array(width * rows);
  for (let y = 0; y < rows; ++y) {
    const row = offset + stride * (height > 0 ? rows - 1 - y : y);
    for (let x = 0; x < width; ++x) {
      const at = row + x * 3;
      pixels[y * width + x] = (bytes[at + 2] << 16) | (bytes[at + 1] << 8) | bytes[at];
    }
  }
  return Object.assign(pixels, { width, height: rows });
}

// The headless back end's screen, sounds and bar buttons after the same steps ([x, y]
// taps, '+ms' waits, 'layout:W:H' the page's layout). The same steps give the same
// screen: each is worked out once a file, as a busy machine takes a second or more to
// start screen_steps, and the cell-by-cell tests ask for the same hundred screens at each
// size.
const worked = new Map();
export function expected(steps) {
  const key = JSON.stringify(steps);
  if (!worked.has(key)) worked.set(key, runScreenSteps(steps));
  return worked.get(key);
}

function runScreenSteps(steps) {
  const work = mkdtempSync(join(tmpdir(), 'tarnovelle-web-'));
  const out = join(work, 'expected.bmp');
  const args = [out, ...steps.flatMap((step) => (Array.isArray(step) ? step.map(String) : [step]))];
  try {
    const printed = execFileSync(screenSteps, args, { encoding: 'utf8' });
    const sounds = (printed.match(/^sounds:(.*)$/m) || ['', ''])[1].trim();
    const buttons = (printed.match(/^buttons:(.*)$/m) || ['', ''])[1].trim();
    return { pixels: readBmp(out), sounds: sounds ? sounds.split(/\s+/).map(Number) : [],
             // where the bar's buttons stand: { left, top, right, bottom } in frame pixels
             buttons: buttons ? buttons.split(/\s+/).map((rect) => {
               const [left, top, right, bottom] = rect.split(',').map(Number);
               return { left, top, right, bottom };
             }) : [] };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// The page's time now, to measure how long a game took.
export function pageNow(page) {
  return page.evaluate(() => performance.now());
}

// The headless frames a won game may end on. Its clock, and so the best time the win puts
// on the bar, counts the page's real seconds, but headless only the seconds a step lets
// pass: so the game is given, before its last tap, each whole number of seconds the page's
// game can have counted, from `shortestMs` (it lasted at least that long) to `longestMs`
// (at most), with a second either way for a tick at the edge or one late. And the bar shows
// "A new best time!" until NEW_BEST_SHOWN_MS of real time have passed, then the best time.
export function expectedWins(taps, shortestMs, longestMs) {
  const last = taps.length - 1;
  const candidates = [];
  const fewest = Math.max(0, Math.floor(shortestMs / 1000) - 1);
  const most = Math.floor(longestMs / 1000) + 1;
  for (let seconds = fewest; seconds <= most; ++seconds) {
    const steps = [...taps.slice(0, last), `+${seconds * 1000}`, taps[last]];
    candidates.push(expected(steps), expected([...steps, `+${NEW_BEST_SHOWN_MS}`]));
  }
  return candidates;
}

// Plays a planned won game's taps (or, from the plan's first cell, its pairs of cells with
// playCells) and returns the headless frames it may end on, measured around its taps.
export async function playWon(page, taps, playCells) {
  for (const step of taps.slice(0, PLAN_GAME_START)) await tap(page, ...step);
  const beforeStart = await pageNow(page);
  await tap(page, ...taps[PLAN_GAME_START]);
  await settle(page);
  const started = await pageNow(page);
  const lastTap = await playCells(taps.slice(PLAN_GAME_START + 1));
  await settle(page);
  const ended = await pageNow(page);
  return expectedWins(taps, lastTap - started, ended - beforeStart);
}

export function plan(outcome) {
  return execFileSync(screenSteps, ['--plan', outcome], { encoding: 'utf8' })
    .trim().split('\n').map((line) => line.split(' ').map(Number));
}

function masked(x, y, mask) {
  return mask && x >= mask.left && x <= mask.right && y >= mask.top && y <= mask.bottom;
}

// Frames of the same layout are compared whole; of two layouts, on the screen alone.
function countDiffering(actual, wanted, mask) {
  const aw = actual.width ?? WIDTH, ah = actual.height ?? HEIGHT;
  const ww = wanted.width ?? WIDTH, wh = wanted.height ?? HEIGHT;
  const same = aw === ww && ah === wh;
  let count = 0;
  for (let y = 0; y < (same ? ah : SCREEN_HEIGHT); ++y) {
    for (let x = 0; x < (same ? aw : WIDTH); ++x) {
      if (!masked(x, y, mask) && actual[y * aw + x] !== wanted[y * ww + x]) ++count;
    }
  }
  return count;
}

// How many pixels differ from the nearest of several expected frames (expectedWins), all
// of them compared: 0 when the screen is one of them.
export function differingFromNearest(actual, candidates, name) {
  let nearest = candidates[0];
  let fewest = Infinity;
  for (const candidate of candidates) {
    const count = countDiffering(actual, candidate.pixels, null);
    if (count < fewest) {
      fewest = count;
      nearest = candidate;
    }
  }
  return differingPixels(actual, nearest.pixels, name, null);
}

// How many pixels differ, outside the mask; on a difference both screens are kept as
// PPM files for a look.
export function differingPixels(actual, wanted, name, mask = CLOCK_MASK) {
  const count = countDiffering(actual, wanted, mask);
  if (count > 0) {
    mkdirSync(shots, { recursive: true });
    for (const [suffix, pixels] of [['actual', actual], ['expected', wanted]]) {
      const width = pixels.width ?? WIDTH, height = pixels.height ?? HEIGHT;
      const body = Buffer.alloc(width * height * 3);
      pixels.forEach((p, i) => { body[i * 3] = p >> 16; body[i * 3 + 1] = (p >> 8) & 255; body[i * 3 + 2] = p & 255; });
      writeFileSync(join(shots, `${name}-${suffix}.ppm`),
                    Buffer.concat([Buffer.from(`P6 ${width} ${height} 255\n`), body]));
    }
  }
  return count;
}

export async function screenshot(page, name) {
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, `${name}.png`) });
}
