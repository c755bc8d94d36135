// The web build played in headless Chromium on a phone-sized touch screen: PLAY and two tower
// taps with real touch events make the first board's cascade; the sound switch is turned off;
// the page is hidden and pauses the game; after a reload the preferences (coins, high score,
// switches) and the saved game are found again; a move, and the page reloaded a second later,
// finds the move; a lost game, then RESTART, shows a fresh start screen, also after a reload.
// A screenshot must show a real picture.
//
//   node browser-test.mjs [BUILD_WEB_DIR] [SCREENSHOT.png]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gameReady, launchChromium, phoneContext, PHONE, serve } from './browser.mjs';
import { checkPageAsApp } from './app-checks.mjs';
import { decodePng, pictureStats } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(process.argv[2] || join(here, '../../build-web'));
const screenshotPath = process.argv[3] || join(root, 'browser-test.png');
const cascade = JSON.parse(
  readFileSync(join(here, '../fixtures/scripts/endless-first-cascade.expected'), 'utf8').split('\n')[0]);

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const numbers = (state) => state.towers.map((tower) => tower.blocks.map((block) => block.n));
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const server = await serve(root);
const browser = await launchChromium();
try {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const touch = await context.newCDPSession(page);

  const state = () => page.evaluate(() => window.zelvora.state());
  const run = (line) => page.evaluate((l) => window.zelvora.run(l), line);
  async function waitForState(what, test, ms = 10000) {
    const until = Date.now() + ms;
    for (let s = await state(); ; s = await state()) {
      if (test(s)) return s;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }
  // A finger held for a tenth of a second on a point in the game's screen pixels (origin
  // bottom left), sent as real touch events.
  async function tap([x, y]) {
    const at = await page.evaluate(([sx, sy]) => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { x: box.left + (sx * box.width) / canvas.width,
               y: box.top + ((canvas.height - sy) * box.height) / canvas.height };
    }, [x, y]);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    await sleep(100);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async function tapButton(handler, arg = '') {
    const s = await state();
    const button = (s.buttons || []).find((b) => b.handler === handler && (b.arg ?? '') === arg);
    if (!button) throw new Error(`no ${handler} ${arg} button on the screen`);
    await tap(button.centre);
  }

  await page.goto(server.url);
  await gameReady(page);
  const size = await page.evaluate(() => [document.getElementById('canvas').width,
                                          document.getElementById('canvas').height]);
  check(same(size, [PHONE.width * PHONE.density, PHONE.height * PHONE.density]), `the canvas has the phone's pixels (${size.join('x')})`);
  check((await state()).screens.start, 'the start screen is up');
  // Turned sideways and back: the drawing buffer follows the page at the same density.
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await sleep(300);
  const turned = await page.evaluate(() => [document.getElementById('canvas').width,
                                            document.getElementById('canvas').height]);
  await page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await sleep(300);
  check(same(turned, [PHONE.height * PHONE.density, PHONE.width * PHONE.density]), `the canvas follows a turn of the phone (${turned.join('x')})`);

  await tapButton('PlayButton', '1');
  await waitForState('the first board', (s) => s.isGameStarted && s.towers.length === 3);
  await sleep(200);
  const firstBoard = numbers(await state());
  await tap((await state()).towers[0].screen);
  await sleep(300);
  await tap((await state()).towers[1].screen);
  const after = await waitForState('the cascade', (s) => same(numbers(s), numbers(cascade)) &&
                                                          !s.isBlockTask, 6000)
    .catch(async (error) => { console.log(error.message); return state(); });
  check(same(numbers(after), numbers(cascade)),
        `two tower taps make the cascade: ${JSON.stringify(firstBoard)} -> ${JSON.stringify(numbers(after))}`);
  check(after.ScoreInt === cascade.ScoreInt && after.HighScoreInt === cascade.HighScoreInt,
        `the cascade scores ${after.ScoreInt} (high score ${after.HighScoreInt})`);

  const png = await page.screenshot({ path: screenshotPath });
  const picture = pictureStats(decodePng(png));
  check(picture.colours > 50 && picture.notBackground > 0.05,
        `the screenshot is a picture (${picture.colours} colours, ` +
        `${Math.round(picture.notBackground * 100)}% off the background)`);

  await tapButton('SettingsBarButton');
  await waitForState('the settings bar', (s) => s.screens.settings);
  await tapButton('SoundButton');
  await sleep(200);
  check(JSON.parse(await run('prefs')).IsSoundActive === 0, 'a tap turns the sound off');

  // Hiding the page, as a phone does when another app comes up.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hidden = await state();
  check(hidden.screens.pause && hidden.timeScale === 0, 'a hidden page pauses the game');
  await page.waitForFunction(() => window.zelvora.stored(), null, { timeout: 10000 });
  const prefsBefore = JSON.parse(await run('prefs'));
  const savedBefore = (await run('savefile')).trim();

  await page.reload();
  await gameReady(page);
  const prefsAfter = JSON.parse(await run('prefs'));
  check(same(prefsAfter, prefsBefore) && prefsAfter.IsSoundActive === 0,
        `the preferences (coins, high score, switches) survive a reload: ${JSON.stringify(prefsAfter)}`);
  const reopened = await state();
  check(reopened.MoneyAmount === (prefsBefore.MoneyAmount ?? 0) &&
        reopened.HighScoreInt === (prefsBefore.HighScore ?? 0),
        `the stored coins (${reopened.MoneyAmount}) and high score (${reopened.HighScoreInt}) are shown`);
  check(savedBefore !== 'null', 'the game in progress was saved before the reload');
  const resumed = await waitForState('the resumed game', (s) => s.isGameStarted);
  check(same(numbers(resumed), numbers(after)) && resumed.ScoreInt === after.ScoreInt,
        `the saved game comes back: ${JSON.stringify(numbers(resumed))}`);

  // A move that merges nothing, and the page reloaded a second later, long before the next
  // autosave: the page saved the game as it was left.
  const tops = resumed.towers.map((tower) => (tower.blocks.length ? tower.blocks.at(-1).n : 0));
  let from = -1, to = -1;
  for (let a = 0; a < tops.length && from < 0; a++)
    for (let b = 0; b < tops.length && from < 0; b++)
      if (a !== b && tops[a] && tops[a] !== tops[b] &&
          resumed.towers[b].blocks.length < resumed.towers[b].height) [from, to] = [a, b];
  check(from >= 0, `the resumed board has a move that merges nothing: ${JSON.stringify(tops)}`);
  const expected = numbers(resumed);
  expected[to].push(expected[from].pop());
  await tap(resumed.towers[from].screen);
  await sleep(300);
  await tap(resumed.towers[to].screen);
  const moved = await waitForState('the move', (s) => same(numbers(s), expected) && !s.isBlockTask,
                                   3000).catch(async () => state());
  check(same(numbers(moved), expected), `the block moves: ${JSON.stringify(numbers(moved))}`);
  await sleep(1000);
  await page.reload();
  await gameReady(page);
  const reloaded = await waitForState('the game after the reload', (s) => s.isGameStarted);
  check(same(numbers(reloaded), expected),
        `a reload a second after the move finds it: ${JSON.stringify(numbers(reloaded))}`);

  // The game lost (the waves called until a tower overflows), then RESTART: a fresh start
  // screen, here and after a reload, never the lost board.
  for (let i = 0; i < 60 && !(await state()).IsFail; i++) {
    await run('button NewSetButton');
    await sleep(300);
  }
  check((await state()).IsFail, 'the waves called one after another lose the game');
  await waitForState('the fail screen', (s) => s.screens.fail, 10000);
  await tapButton('restartButton');
  const restarted = await waitForState('the start screen after RESTART', (s) => s.screens.start,
                                       5000).catch(async () => state());
  check(restarted.screens.start && !restarted.isGameStarted && restarted.towers.length === 0,
        `RESTART after a lost game shows a fresh start screen: ${JSON.stringify(numbers(restarted))}`);
  check((await run('savefile')).trim() === 'null', 'the lost game is no longer saved');
  await page.waitForFunction(() => window.zelvora.stored(), null, { timeout: 10000 });
  await page.reload();
  await gameReady(page);
  const reopenedAfterLoss = await state();
  check(reopenedAfterLoss.screens.start && !reopenedAfterLoss.isGameStarted,
        'after a reload the lost game does not come back either');
} finally {
  await browser.close();
  server.close();
}
await checkPageAsApp(root, check);
if (failures.length) {
  console.log(`${failures.length} browser check(s) failed`);
  process.exit(1);
}
