// What the browser test and the frame-rate benchmark share: the page's server, the system's
// Chromium started headless, and a phone-sized touch screen.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

// The page's own server (scripts/web): precompressed files, the right types and cache headers.
export { serve } from '../../src/app/web/tools/serve.mjs';

export function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (Debian: chromium)');
}

// Headless Chromium with software WebGL (SwiftShader).
export function chromiumArgs(extraArgs = []) {
  return ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
          '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
          ...extraArgs];
}
export function launchChromium(extraArgs = []) {
  return chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs(extraArgs) });
}

// A phone: 390x844 CSS pixels at density 2, a touch screen.
export const PHONE = { width: 390, height: 844, density: 2 };
export function phoneContext(browser) {
  return browser.newContext({ viewport: { width: PHONE.width, height: PHONE.height },
                              deviceScaleFactor: PHONE.density, isMobile: true, hasTouch: true });
}

// Waits until the page's game runs.
export function gameReady(page) {
  return page.waitForFunction(() => window.zelvora && window.zelvora.ready(), null,
                              { timeout: 60000 });
}
