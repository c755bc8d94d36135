// Benchmark: the frame rate of the web build in headless Chromium (software WebGL through
// SwiftShader) on a phone-sized screen with a full board. Prints frames a second with the
// browser's usual frame pacing and with the frame-rate limit lifted (the headroom).
//
//   node frame-rate.mjs [BUILD_WEB_DIR] [SECONDS]
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import http from 'node:http';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.argv[2] || join(here, '../../build-web'));
const seconds = Number(process.argv[3] || 5);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.svg': 'image/svg+xml' };

const server = http.createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
  if (!file.startsWith(root) || !existsSync(file)) return response.writeHead(404).end();
  response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const baseArgs = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];

async function measure(extraArgs) {
  const browser = await chromium.launch({ executablePath: chromiumPath, args: [...baseArgs, ...extraArgs] });
  try {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                               deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.zelvora && window.zelvora.ready(), null, { timeout: 60000 });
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
console.log(`frames a second at 780x1688 pixels, paced: ${paced.fps.toFixed(1)}`);
console.log(`frames a second at 780x1688 pixels, no frame-rate limit: ${unlimited.fps.toFixed(1)}`);
server.close();
