// Makes the README's two pictures of the page on a phone of 390 × 844 CSS pixels, upright
// and sideways, in Debian's chromium (playwright-core from tests/web): a game of Full Board
// one jump in, so that the bar's buttons show as a player meets them.
//   node tools/phone_screenshots.mjs SITE OUT_DIR
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(join(root, 'tests', 'web', 'package.json'))('playwright-core');
const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node tools/phone_screenshots.mjs SITE OUT_DIR');
  process.exit(2);
}

const server = spawn(process.execPath, [join(root, 'web', 'serve.mjs'), site, '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve, reject) => {
  server.stdout.once('data', (data) => resolve(String(data).split('\n')[0].trim()));
  server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
});
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  // Shown at half size in the README: 1.5 device pixels a CSS pixel keeps it sharp there.
  for (const [name, viewport] of [['phone-portrait', { width: 390, height: 844 }],
                                  ['phone-landscape', { width: 844, height: 390 }]]) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 1.5, hasTouch: true,
                                               isMobile: true });
    const page = await context.newPage();
    await page.goto(`${url}?seed=1`);
    const settle = () => page.waitForFunction(
      () => window.tarnovelle && window.tarnovelle.frames > 0 && window.tarnovelle.waiting &&
            window.tarnovelle.queued() === 0, null, { timeout: 20000 });
    await settle();
    // Frame pixels to CSS pixels, for the frame the page shows.
    const tap = async (x, y) => {
      const box = await page.locator('#screen').boundingBox();
      const frame = await page.evaluate(() => [window.tarnovelle.frameWidth,
                                               window.tarnovelle.frameHeight]);
      await page.touchscreen.tap(box.x + (x + 0.5) * box.width / frame[0],
                                 box.y + (y + 0.5) * box.height / frame[1]);
      await settle();
    };
    // The splash, Game → New Game, and the marble left of the middle hole jumps into it.
    for (const [x, y] of [[120, 150], [25, 308], [40, 234], [85, 161], [125, 161]]) {
      await tap(x, y);
    }
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(out, `${name}.png`) });
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(`phone-portrait.png and phone-landscape.png in ${out}`);
