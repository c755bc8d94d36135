// What the browser test and the frame-rate benchmark share: a small static server for the
// built page, the system's Chromium started headless, and a phone-sized touch screen.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import http from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream' };

// Serves the folder on a free port of 127.0.0.1; resolves to the server (its .url is the page).
export function serve(folder) {
  const root = resolve(folder);
  const server = http.createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(root + '/') || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => {
    server.url = `http://127.0.0.1:${server.address().port}/`;
    done(server);
  }));
}

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (Debian: chromium)');
}

// Headless Chromium with software WebGL (SwiftShader).
export function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumOnPath(),
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
           ...extraArgs],
  });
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
