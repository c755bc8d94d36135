// The page when the browser will not keep its data, and with the game open in two tabs. For each
// way storage is refused (no IndexedDB, as in a private window; site data blocked, so that
// opening the database throws; a full quota, so that every write fails) the game starts, plays
// a cascade, keeps running, shows its note once, warns in the console only once, and tries a
// refused write again after a growing wait rather than at every frame. A second tab says that
// the game is open in another tab and stores nothing over the first's progress.
//
//   node storage-test.mjs [BUILD_WEB_DIR]
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gameReady, launchChromium, phoneContext, serve } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.argv[2] || join(here, '../../build-web'));

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Each runs in the page before its own scripts.
const refusals = [
  {
    what: 'no IndexedDB (a private window)',
    refuse: () => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    },
  },
  {
    what: 'site data blocked',
    refuse: () => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('The user denied permission to access the database.',
                               'SecurityError');
      };
    },
  },
  {
    what: 'a full quota',
    refuse: () => {
      window.zelPuts = 0;
      IDBObjectStore.prototype.put = function () {
        window.zelPuts++;
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
  },
];

// Opens the page and records what a player would see of the storage note over the next ms
// milliseconds: how often it came up and what it said; and how far the game ran meanwhile.
async function openAndWatch(page, server, play, ms) {
  const console_ = [];
  const errors = [];
  page.on('console', (message) => {
    if (message.text().startsWith('zelvora:')) console_.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await gameReady(page);
  const state = () => page.evaluate(() => window.zelvora.state());
  const firstFrame = (await state()).frame;
  let shown = 0, was = false, text = '';
  const until = Date.now() + ms;
  let played = false;
  while (Date.now() < until) {
    const s = await state();
    if (s.screens.storageNote && !was) ++shown;
    if (s.screens.storageNote) text = s.labels.storageNote;
    was = s.screens.storageNote;
    if (!played && play) {
      played = true;
      await play(page);
    }
    await sleep(50);
  }
  return { shown, text, console: console_, errors, frames: (await state()).frame - firstFrame,
           state: await state() };
}

// The first board's cascade, played through the page's script hook.
async function cascade(page) {
  for (const line of ['button PlayButton 1', 'frames 2', 'tap-tower 0', 'wait 0.3', 'tap-tower 1',
                      'wait 1.5'])
    await page.evaluate((l) => window.zelvora.run(l), line);
}

const server = await serve(root);
const browser = await launchChromium();
try {
  // The three refusals side by side, each in a browser context of its own.
  await Promise.all(refusals.map(async ({ what, refuse }) => {
    const context = await phoneContext(browser);
    await context.addInitScript(refuse);
    const page = await context.newPage();
    const seen = await openAndWatch(page, server, cascade, 5000);
    check(seen.errors.length === 0, `${what}: no page error (${seen.errors.join('; ')})`);
    check(seen.state.ScoreInt > 0 && seen.state.isGameStarted,
          `${what}: the game starts and plays a cascade (score ${seen.state.ScoreInt})`);
    check(seen.frames > 60, `${what}: the game keeps running (${seen.frames} frames)`);
    check(seen.shown === 1 && seen.text.includes('PROGRESS WILL NOT BE KEPT'),
          `${what}: the note shows once (${seen.shown} times: ${JSON.stringify(seen.text)})`);
    check(seen.console.length === 1,
          `${what}: one warning in the console (${seen.console.length}: ${seen.console[0]})`);
    if (what === 'a full quota') {
      // A write-back a frame would try some 400 times in these seconds; waits of 1, 2 and 4
      // seconds try a handful of times, a few files each.
      const puts = await page.evaluate(() => window.zelPuts);
      check(puts > 0 && puts <= 40, `${what}: refused writes are tried again after growing waits ` +
                                    `(${puts} writes refused)`);
    }
    await context.close();
  }));

  // Two tabs: the first owns the storage, the second plays from memory and says so.
  const context = await phoneContext(browser);
  const first = await context.newPage();
  await first.goto(server.url);
  await gameReady(first);
  await first.waitForFunction(() => window.zelvora.stored(), null, { timeout: 10000 });
  const prefsBefore = JSON.parse(await first.evaluate(() => window.zelvora.run('prefs')));
  const second = await context.newPage();
  const seen = await openAndWatch(second, server, async (page) => {
    for (const line of ['button SettingsBarButton', 'button SoundButton', 'frames 10'])
      await page.evaluate((l) => window.zelvora.run(l), line);
  }, 3000);
  check(seen.shown === 1 && seen.text.includes('THE GAME IS OPEN IN ANOTHER TAB'),
        `a second tab says the game is open in another tab (${JSON.stringify(seen.text)})`);
  check(!(await first.evaluate(() => window.zelvora.state())).screens.storageNote &&
        (await first.evaluate(() => window.zelvora.state())).labels.storageNote === '',
        'the first tab shows no note');
  check(JSON.parse(await second.evaluate(() => window.zelvora.run('prefs'))).IsSoundActive === 0,
        'the second tab plays on (its sound turned off)');
  await second.close();
  await first.reload();
  await gameReady(first);
  const prefsAfter = JSON.parse(await first.evaluate(() => window.zelvora.run('prefs')));
  check(prefsAfter.IsSoundActive === prefsBefore.IsSoundActive,
        `the second tab stored nothing over the first's progress: ${JSON.stringify(prefsAfter)}`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`${failures.length} storage check(s) failed`);
  process.exit(1);
}
