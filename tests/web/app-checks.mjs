// The page as an app a player keeps, in a browser profile of its own (installability is not
// judged in the incognito contexts of the rest of the browser test): Chromium finds nothing
// that stops an install; after one visit the game starts and plays with the network off, from
// the service worker's cache; a rebuilt page is fetched in the background and is what the
// next start plays, with the "updated" note, and the older build's cache is gone.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArgs, chromiumOnPath, gameReady, PHONE, serve } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// A copy of the published page (what page-files.txt lists), to be rebuilt here.
function copyPage(root) {
  const folder = mkdtempSync(join(tmpdir(), 'zelvora-page-'));
  for (const name of readFileSync(join(root, 'page-files.txt'), 'utf8').split('\n').filter(Boolean)) {
    cpSync(join(root, name), join(folder, name), { preserveTimestamps: true });
  }
  return folder;
}

const buildOf = (folder) => JSON.parse(/const BUILD = ([^;]*);/s.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1]);

// A new build of the page: a changed index.html, finished again as the build finishes it.
function rebuild(folder) {
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('</head>', '<meta name="zelvora-rebuilt">\n</head>'));
  execFileSync(process.execPath, [join(here, '../../src/app/web/tools/finish-page.mjs'),
                                  join(here, '../../web/sw.js'), folder,
                                  ...buildOf(folder).files.map((file) => file.url)]);
  return buildOf(folder).version;
}

// Evaluates in the page, again after a navigation pulled the page away mid-way.
async function waitInPage(page, what, test, ms = 20000) {
  const until = Date.now() + ms;
  for (;;) {
    try {
      const value = await page.evaluate(test);
      if (value) return value;
    } catch {}
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const cachesOf = (page) => page.evaluate(async () => (await self.caches.keys()).sort());
const blocksOf = (state) => JSON.stringify(state.towers.map((t) => t.blocks.map((b) => b.n)));
const offline = (cdp, off) => cdp.send('Network.emulateNetworkConditions',
                                       { offline: off, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

export async function checkPageAsApp(root, check) {
  const folder = copyPage(root);
  const profile = mkdtempSync(join(tmpdir(), 'zelvora-profile-'));
  let server = await serve(folder);
  const port = server.address().port;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(), args: chromiumArgs(),
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.density,
    isMobile: true, hasTouch: true });
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    const cdp = await context.newCDPSession(page);
    const run = (line) => page.evaluate((l) => window.zelvora.run(l), line);
    const first = buildOf(folder).version;

    await page.goto(server.url);
    await gameReady(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          `Chromium finds the page installable (${JSON.stringify(installabilityErrors.map((e) => e.errorId))})`);
    await waitInPage(page, 'the service worker in charge', () => Boolean(navigator.serviceWorker.controller));
    const kept = await cachesOf(page);
    check(JSON.stringify(kept) === JSON.stringify([`zelvora-${first}`]),
          `the first visit keeps the page in the cache of its build (${kept.join(', ')})`);

    // The network off: the browser's own switch, and no server behind it either.
    await offline(cdp, true);
    server.close();
    await page.reload();
    await gameReady(page);
    await run('button PlayButton 1');
    await run('wait 0.5');
    const before = await page.evaluate(() => window.zelvora.state());
    await run('tap-tower 0');
    await run('tap-tower 1');
    let after = before;
    for (let step = 0; step < 20 && blocksOf(after) === blocksOf(before); ++step) {
      await run('wait 0.2');
      after = await page.evaluate(() => window.zelvora.state());
    }
    check(after.isGameStarted && blocksOf(after) !== blocksOf(before),
          `offline, the game starts and a move plays: ${blocksOf(before)} -> ${blocksOf(after)}`);
    await offline(cdp, false);

    // A new build on the server. The start that finds it plays the build it started and looks
    // for the new one; once the game is closed, the new build is fetched in the background (in
    // headless Chromium, busy frames keep the browser from it while the game runs) and takes
    // over with no page of the game open; the next start is the new build.
    const versions = new Map();
    cdp.on('ServiceWorker.workerVersionUpdated', ({ versions: changed }) => {
      for (const v of changed) versions.set(v.versionId, v.status);
    });
    await cdp.send('ServiceWorker.enable');
    const second = rebuild(folder);
    server = await serve(folder, { port });
    await page.goto(server.url);
    await gameReady(page);
    check(!(await page.evaluate(() => Boolean(document.querySelector('meta[name=zelvora-rebuilt]')))),
          'the start that finds a new build plays on with the build it started');
    const firstWorker = [...versions].find(([, status]) => status === 'activated')?.[0];
    await page.goto('about:blank');
    for (const until = Date.now() + 20000; ; await sleep(100)) {
      if ([...versions].some(([id, status]) => id !== firstWorker && status === 'activated')) break;
      if (Date.now() > until) throw new Error(`the new build did not take over: ${JSON.stringify([...versions])}`);
    }
    await page.goto(server.url);
    await waitInPage(page, 'the new build running', () =>
      Boolean(document.querySelector('meta[name=zelvora-rebuilt]')) && window.zelvora.ready());
    const note = await waitInPage(page, 'the "updated" note', () => document.getElementById('note')?.textContent);
    check(note === 'updated', `the next start is the new build, with the note "${note}"`);
    const left = await cachesOf(page);
    check(JSON.stringify(left) === JSON.stringify([`zelvora-${second}`]),
          `only the new build's cache is kept (${left.join(', ')})`);
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(folder, { recursive: true, force: true });
  }
}
