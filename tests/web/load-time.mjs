// Benchmark: what the page costs a phone to load, in headless Chromium at "Fast 3G" (1.6 Mbps
// down, 750 kbps up, 150 ms latency): the bytes on the wire (counted between the browser and
// the server, the service worker's own downloads included), the time from the start of the
// navigation to the game's first frame on a first visit, and the same on a later start, from
// what the browser kept. Each figure is the median of a few runs, each in a fresh profile.
//
//   node load-time.mjs [--runs N] [BUILD_WEB_DIR] [--plain OTHER_BUILD_WEB_DIR]
//
// A folder after --plain is served as a plain static server serves it (python3 -m
// http.server: no compression, no cache headers), to compare an older build as it was served.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, phoneContext, serve } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const FAST_3G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

const args = process.argv.slice(2);
let runs = 3;
const builds = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--plain') builds.push({ folder: resolve(args[++i]), plain: true });
  else builds.push({ folder: resolve(args[i]), plain: false });
}
if (!builds.some((b) => !b.plain)) builds.unshift({ folder: resolve(join(here, '../../build-web')), plain: false });

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function freePort() {
  return new Promise((done) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function plainServer(folder) {
  const port = await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
                      { stdio: 'ignore' });
  for (let tries = 0; ; ++tries) {
    const up = await new Promise((done) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); done(true); });
      socket.on('error', () => done(false));
    });
    if (up) break;
    if (tries > 100) throw new Error('python3 -m http.server did not start');
    await sleep(50);
  }
  return { port, close: () => child.kill() };
}

// A proxy in front of the server that counts the bytes it sends the browser.
function countingProxy(port) {
  const proxy = net.createServer((client) => {
    const upstream = net.connect(port, '127.0.0.1');
    upstream.on('data', (chunk) => { proxy.bytes += chunk.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end);
    upstream.on('error', end);
    client.on('close', end);
    upstream.on('close', end);
  });
  proxy.bytes = 0;
  return new Promise((done) => proxy.listen(0, '127.0.0.1', () => done(proxy)));
}

// Milliseconds from the start of the navigation to the game's first frame.
async function firstFrame(page, url) {
  await page.goto(url, { waitUntil: 'commit' });
  const handle = await page.waitForFunction(
    () => (window.zelvora && window.zelvora.ready() && window.zelvora.state().frame > 0 ? performance.now() : 0),
    null, { polling: 'raf', timeout: 120000 });
  return handle.jsonValue();
}

async function measureOnce(browser, build) {
  const served = build.plain ? await plainServer(build.folder) : await serve(build.folder);
  const port = build.plain ? served.port : served.address().port;
  const proxy = await countingProxy(port);
  const url = `http://127.0.0.1:${proxy.address().port}/`;
  const context = await phoneContext(browser);
  try {
    const page = await context.newPage();
    await (await context.newCDPSession(page)).send('Network.emulateNetworkConditions', FAST_3G);
    const first = await firstFrame(page, url);
    const bytesToFrame = proxy.bytes;
    // What the first visit downloads after that (the service worker filling its cache).
    if (!build.plain) {
      await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 60000 });
    }
    let quiet = proxy.bytes;
    for (let still = 0; still < 10; await sleep(200)) {
      still = proxy.bytes === quiet ? still + 1 : 0;
      quiet = proxy.bytes;
    }
    const bytesInAll = proxy.bytes;
    // A later start: the game closed, and opened again.
    await page.close();
    const again = await context.newPage();
    await (await context.newCDPSession(again)).send('Network.emulateNetworkConditions', FAST_3G);
    const cached = await firstFrame(again, url);
    const controlled = await again.evaluate(() => Boolean(navigator.serviceWorker.controller));
    return { first, cached, controlled, bytesToFrame, bytesInAll, cachedBytes: proxy.bytes - bytesInAll };
  } finally {
    await context.close();
    proxy.close();
    served.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const s = (ms) => `${(ms / 1000).toFixed(2)} s`;

const browser = await launchChromium();
try {
  const results = builds.map(() => []);
  // Runs alternate between the builds, so that both see the same load on the machine.
  for (let run = 0; run < runs; ++run) {
    for (const [i, build] of builds.entries()) results[i].push(await measureOnce(browser, build));
  }
  for (const [i, build] of builds.entries()) {
    const r = results[i];
    const pick = (key) => median(r.map((x) => x[key]));
    console.log(`${build.folder}${build.plain ? ' (plain static server)' : ''}, median of ${runs}:`);
    console.log(`  bytes on the wire to the first frame ${kb(pick('bytesToFrame'))}, in all ${kb(pick('bytesInAll'))}, ` +
                `on a later start ${kb(pick('cachedBytes'))}`);
    console.log(`  first frame at Fast 3G: first visit ${s(pick('first'))}, later start ${s(pick('cached'))}` +
                `${r.some((x) => x.controlled) ? ' (from the service worker)' : ''}`);
  }
} finally {
  await browser.close();
}
