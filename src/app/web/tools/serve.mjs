// The page's web server (scripts/web, and the browser tests): serves the built page's folder
// with the right types (application/wasm, so that the browser compiles while it downloads),
// the brotli or gzip copy the build made when the browser takes it, and headers that make the
// browser check each file again before it uses a copy it kept (the file names carry no
// version; the service worker is what keeps the page for offline play).
//
//   node serve.mjs [--host H] [--port N] [--cert FILE --key FILE] FOLDER
import { existsSync, readFileSync, realpathSync, statSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.txt': 'text/plain; charset=utf-8', '.crt': 'application/x-x509-ca-cert',
};

// The codings the request takes, best first of ours: brotli, then gzip.
export function acceptedCodings(header) {
  const taken = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => taken.has(name) || taken.has('*'));
}

// The file a request path names inside the folder, or null (outside it, or not a file).
function fileFor(root, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  let file = join(root, normalize(path));
  if (path.endsWith('/')) file = join(file, 'index.html');
  if (!existsSync(file)) return null;
  const real = realpathSync(file);
  if (!real.startsWith(root + sep) || !statSync(real).isFile()) return null;
  return real;
}

// What to send for a file: the compressed copy the browser takes, when it is not older.
export function pick(file, acceptEncoding) {
  const source = statSync(file);
  for (const [coding, suffix] of acceptedCodings(acceptEncoding)) {
    const copy = file + suffix;
    if (existsSync(copy)) {
      const stat = statSync(copy);
      if (stat.mtimeMs >= source.mtimeMs) return { path: copy, stat, coding };
    }
  }
  return { path: file, stat: source, coding: null };
}

function respond(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileFor(root, new URL(request.url, 'http://page').pathname);
  if (!file) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const sent = pick(file, request.headers['accept-encoding']);
  const tag = `"${sent.stat.size.toString(16)}-${Math.floor(sent.stat.mtimeMs).toString(16)}` +
              `${sent.coding ? '-' + sent.coding : ''}"`;
  const headers = {
    'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    ETag: tag,
    'X-Content-Type-Options': 'nosniff',
  };
  if (existsSync(file + '.gz') || existsSync(file + '.br')) headers.Vary = 'Accept-Encoding';
  if (sent.coding) headers['Content-Encoding'] = sent.coding;
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = sent.stat.size;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : readFileSync(sent.path));
}

// Serves the folder; resolves to the server once it listens (its .url is the page). Port 0
// takes a free one; close() also ends the connections the browser keeps open.
export function serve(folder, { host = '127.0.0.1', port = 0, cert = null, key = null } = {}) {
  const root = realpathSync(resolve(folder));
  const handler = (request, response) => respond(root, request, response);
  const server = cert ? https.createServer({ cert, key }, handler) : http.createServer(handler);
  const close = server.close.bind(server);
  server.close = (done) => {
    close(done);
    server.closeAllConnections();
  };
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const shown = host === '0.0.0.0' || host === '127.0.0.1' ? '127.0.0.1' : host;
      server.url = `${cert ? 'https' : 'http'}://${shown}:${server.address().port}/`;
      done(server);
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const options = { host: '127.0.0.1', port: 8080 };
  let folder = null;
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    const value = () => {
      if (i + 1 >= args.length) throw new Error(`${args[i]} needs a value`);
      return args[++i];
    };
    try {
      if (args[i] === '--host') options.host = value();
      else if (args[i] === '--port') options.port = Number(value());
      else if (args[i] === '--cert') options.cert = readFileSync(value());
      else if (args[i] === '--key') options.key = readFileSync(value());
      else if (!folder && !args[i].startsWith('--')) folder = args[i];
      else throw new Error(`unknown option ${args[i]}`);
    } catch (error) {
      console.error(`serve: ${error.message}`);
      process.exit(2);
    }
  }
  if (!folder || !Number.isInteger(options.port) || Boolean(options.cert) !== Boolean(options.key)) {
    console.error('usage: node serve.mjs [--host H] [--port N] [--cert FILE --key FILE] FOLDER');
    process.exit(2);
  }
  try {
    await serve(folder, options);
  } catch (error) {
    console.error(`serve: cannot serve on ${options.host}:${options.port}: ${error.message}`);
    process.exit(1);
  }
}
