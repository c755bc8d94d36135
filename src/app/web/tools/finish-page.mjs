// Finishes the built page in its folder: writes the service worker (sw.js, from its template,
// with the build's version and every file it keeps for offline play, each with its SHA-256),
// makes the gzip and brotli copies the server sends to browsers that take them, and lists in
// page-files.txt what to publish on a static host.
//
//   node finish-page.mjs TEMPLATE.js PAGE_DIR FILE...     (FILE relative to PAGE_DIR)
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// Already compressed: sent as they are.
const STORED = new Set(['.png', '.jpg', '.jpeg', '.webp', '.gif', '.ico', '.woff2']);

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

// The build's version: a hash of every kept file's name and content, so that any change to any
// of them makes a new service worker, and so a new cache.
function pageBuild(dir, files) {
  const entries = files.map((name) => ({ url: name, sha256: sha256(readFileSync(join(dir, name))) }));
  const version = sha256(entries.map((e) => `${e.sha256} ${e.url}\n`).join('')).slice(0, 16);
  return { version, files: entries };
}

function writeIfChanged(file, text) {
  if (existsSync(file) && readFileSync(file, 'utf8') === text) return;
  writeFileSync(file, text);
}

// The compressed copies of a file, remade when missing or older than the file.
function compress(file) {
  const made = [];
  if (STORED.has(extname(file))) return made;
  const source = statSync(file);
  const copies = [
    { suffix: '.gz', make: (data) => gzipSync(data, { level: 9 }) },
    { suffix: '.br', make: (data) => brotliCompressSync(data, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: source.size } }) },
  ];
  let data = null;
  for (const { suffix, make } of copies) {
    const copy = file + suffix;
    if (!existsSync(copy) || statSync(copy).mtimeMs < source.mtimeMs) {
      data ??= readFileSync(file);
      writeFileSync(copy, make(data));
    }
    made.push(suffix);
  }
  return made;
}

const [template, dir, ...files] = process.argv.slice(2);
if (!template || !dir || files.length === 0) {
  console.error('usage: node finish-page.mjs TEMPLATE.js PAGE_DIR FILE...');
  process.exit(2);
}
try {
  const build = pageBuild(dir, files);
  writeIfChanged(join(dir, 'sw.js'),
                 `const BUILD = ${JSON.stringify(build, null, 1)};\n\n${readFileSync(template, 'utf8')}`);
  const published = [];
  for (const name of ['sw.js', ...files]) {
    published.push(name, ...compress(join(dir, name)).map((suffix) => name + suffix));
  }
  // Written each time: the build's mark that the page is finished.
  writeFileSync(join(dir, 'page-files.txt'), published.join('\n') + '\n');
} catch (error) {
  console.error(`finish-page: ${error.message}`);
  process.exit(1);
}
