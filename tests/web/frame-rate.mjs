// Benchmark: the frame rate of the web build in headless Chromium (software WebGL through
// SwiftShader) on a phone-sized screen with a full board. Prints frames a second with the
// browser's usual frame pacing and with the frame-rate limit lifted (the headroom).
//
//   node frame-rate.mjs [BUILD_WEB_DIR] [SECONDS]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gameReady, launchChromium, phoneContext, PHONE, serve } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.argv[2] || join(here, '../../build-web'));
const seconds = Number(process.argv[3] || 5);
const server = await serve(root);

async function measure(extraArgs) {
  const browser = await launchChromium(extraArgs);
  try {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    await page.goto(server.url);
    await gameReady(page);
    // A full board: the first board, then waves until every tower is one block from full.
    await page.evaluate(() => window.zelvora.run('button PlayButton 1'));
    await page.evaluate(() => window.zelvora.run('wait 0.5'));
    for (let i = 0; i < 3; ++i) {
      await page.evaluate(() => window.zelvora.run('button NewSetButton'));
      await page.evaluate(() => window.zelvora.run('wait 1.5'));
    }
    const board = await page.evaluate(() => window.zelvora.state().towers.map((t) => t.blocks.length));
    const start = await page.evaluate(() => [window.zelvora.state().frame, performance.now()]);
    await page.waitForTimeout(seconds * 1000);
    const end = await page.evaluate(() => [window.zelvora.state().frame, performance.now()]);
    return { fps: ((end[0] - start[0]) * 1000) / (end[1] - start[1]), board };
  } finally {
    await browser.close();
  }
}

const paced = await measure([]);
const unlimited = await measure(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
console.log(`board (blocks a tower): ${paced.board.join(' ')}`);
console.log(`frames a second at ${PHONE.width * PHONE.density}x${PHONE.height * PHONE.density} pixels, paced: ${paced.fps.toFixed(1)}`);
console.log(`frames a second at ${PHONE.width * PHONE.density}x${PHONE.height * PHONE.density} pixels, no frame-rate limit: ${unlimited.fps.toFixed(1)}`);
server.close();
