// Draws the page's PNG icons from its SVG icon with the system's Chromium, headless: the two
// icons a browser installs the page with (192 and 512 pixels, the SVG's own rounded square on a
// clear ground), the maskable one (the whole square filled, the picture inside the middle 80%
// that any launcher's mask keeps) and the Apple touch icon (180 pixels, filled: iOS rounds it).
//
//   node make-icons.mjs CHROMIUM ICON.svg OUTPUT_DIR
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const ICONS = [
  { name: 'icon-192.png', size: 192, filled: false, scale: 1 },
  { name: 'icon-512.png', size: 512, filled: false, scale: 1 },
  { name: 'icon-maskable-512.png', size: 512, filled: true, scale: 0.8 },
  { name: 'apple-touch-icon.png', size: 180, filled: true, scale: 1 },
];

// The ground of a filled icon: the colour of the page and of the SVG's square.
const GROUND = '#222746';

function pageFor(svgUrl, icon) {
  const side = Math.round(icon.size * icon.scale);
  return `<!doctype html><html><head><style>
    html, body { margin: 0; width: ${icon.size}px; height: ${icon.size}px; overflow: hidden;
                 background: ${icon.filled ? GROUND : 'transparent'}; }
    body { display: flex; align-items: center; justify-content: center; }
    img { display: block; width: ${side}px; height: ${side}px; }
  </style></head><body><img src="${svgUrl}"></body></html>`;
}

function pngSize(file) {
  const data = readFileSync(file);
  if (data.length < 24 || data.toString('latin1', 12, 16) !== 'IHDR') throw new Error(`${file} is not a PNG`);
  return [data.readUInt32BE(16), data.readUInt32BE(20)];
}

function run(command, args) {
  return new Promise((done, fail) => {
    const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors += chunk; });
    child.on('error', fail);
    child.on('exit', (code) => (code === 0 ? done() : fail(new Error(`${command} exited with ${code}:\n${errors}`))));
  });
}

async function drawIcon(chromium, svgUrl, icon, outputDir, work) {
  const page = join(work, `${icon.name}.html`);
  writeFileSync(page, pageFor(svgUrl, icon));
  const output = join(outputDir, icon.name);
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--hide-scrollbars',
                '--force-device-scale-factor=1', '--default-background-color=00000000',
                `--user-data-dir=${join(work, `${icon.name}.profile`)}`,
                `--window-size=${icon.size},${icon.size}`, `--screenshot=${output}`,
                pathToFileURL(page).href];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  await run(chromium, args);
  const [width, height] = pngSize(output);
  if (width !== icon.size || height !== icon.size) {
    throw new Error(`${output} came out ${width}x${height}, not ${icon.size}x${icon.size}`);
  }
}

const [chromium, svg, outputDir] = process.argv.slice(2);
if (!chromium || !svg || !outputDir) {
  console.error('usage: node make-icons.mjs CHROMIUM ICON.svg OUTPUT_DIR');
  process.exit(2);
}
const work = mkdtempSync(join(tmpdir(), 'zelvora-icons-'));
try {
  const svgUrl = pathToFileURL(resolve(svg)).href;
  await Promise.all(ICONS.map((icon) => drawIcon(chromium, svgUrl, icon, resolve(outputDir), work)));
} catch (error) {
  console.error(`make-icons: ${error.message}`);
  process.exitCode = 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
