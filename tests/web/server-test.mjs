// The page's server (src/app/web/tools/serve.mjs) on a small folder: which copy it sends for
// which Accept-Encoding, never a compressed copy older than its file, the types and cache
// headers, a second request answered "not modified", nothing outside the folder, and HTTPS
// with a certificate from scripts/lan-certificate.
//
//   node server-test.mjs
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../../src/app/web/tools/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

function get(url, { headers = {}, method = 'GET', ca } = {}) {
  const client = url.startsWith('https:') ? https : http;
  return new Promise((done, fail) => {
    const request = client.request(url, { method, headers, ca }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers,
                                       body: Buffer.concat(chunks) }));
    });
    request.on('error', fail);
    request.end();
  });
}

const work = mkdtempSync(join(tmpdir(), 'zelvora-server-'));
const root = join(work, 'page');
mkdirSync(root);
const past = new Date(Date.now() - 60000);
const wasm = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
writeFileSync(join(root, 'zelvora.wasm'), wasm);
writeFileSync(join(root, 'zelvora.wasm.br'), brotliCompressSync(wasm));
writeFileSync(join(root, 'zelvora.wasm.gz'), gzipSync(wasm));
writeFileSync(join(root, 'index.html'), '<!doctype html><title>new</title>');
// Copies made from an older index.html, before it was written again.
writeFileSync(join(root, 'index.html.br'), brotliCompressSync('<!doctype html><title>old</title>'));
utimesSync(join(root, 'index.html.br'), past, past);
writeFileSync(join(work, 'secret.txt'), 'not part of the page');
symlinkSync(join(work, 'secret.txt'), join(root, 'link.txt'));

const server = await serve(root);
try {
  const codings = [
    { accept: 'gzip, deflate, br', coding: 'br' },
    { accept: 'gzip', coding: 'gzip' },
    { accept: 'br;q=0, gzip;q=0.5', coding: 'gzip' },
    { accept: '*', coding: 'br' },
    { accept: '', coding: undefined },
    { accept: 'identity', coding: undefined },
  ];
  for (const { accept, coding } of codings) {
    const r = await get(server.url + 'zelvora.wasm', { headers: { 'Accept-Encoding': accept } });
    const body = coding === 'br' ? brotliDecompressSync(r.body) : coding === 'gzip' ? gunzipSync(r.body) : r.body;
    check(r.status === 200 && r.headers['content-encoding'] === coding && body.equals(wasm) &&
          r.headers['content-type'] === 'application/wasm' && r.headers.vary === 'Accept-Encoding',
          `Accept-Encoding "${accept}" gets ${coding || 'the file as it is'}, as application/wasm`);
  }

  const page = await get(server.url, { headers: { 'Accept-Encoding': 'br' } });
  check(page.headers['content-encoding'] === undefined && page.body.toString().includes('new') &&
        page.headers['content-type'].startsWith('text/html'),
        'a compressed copy older than its file is not sent: the file is');

  const first = await get(server.url + 'zelvora.wasm', { headers: { 'Accept-Encoding': 'br' } });
  const again = await get(server.url + 'zelvora.wasm',
                          { headers: { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag } });
  const otherCoding = await get(server.url + 'zelvora.wasm',
                                { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag } });
  check(first.headers['cache-control'] === 'no-cache' && again.status === 304 && again.body.length === 0 &&
        otherCoding.status === 200,
        'every file is checked again before a kept copy is used, and answered "not modified" for its own coding');

  const head = await get(server.url + 'zelvora.wasm', { method: 'HEAD' });
  const post = await get(server.url + 'zelvora.wasm', { method: 'POST' });
  check(head.status === 200 && head.body.length === 0 && Number(head.headers['content-length']) === wasm.length &&
        post.status === 405, 'HEAD has the headers alone; POST is refused');

  for (const path of ['../secret.txt', '%2e%2e/secret.txt', '..%2fsecret.txt', 'link.txt', 'no-such-file', '%E0%A4%A']) {
    const r = await get(`${server.url}${path}`);
    check(r.status === 404 && !r.body.toString().includes('not part'), `${path} is not served`);
  }
} finally {
  server.close();
}

// HTTPS as scripts/web --lan serves it: the server certificate checks out against the machine's
// own certificate authority.
try {
  execFileSync('openssl', ['version'], { stdio: 'ignore' });
  const certs = join(work, 'certs');
  execFileSync(join(here, '../../scripts/lan-certificate'), [certs, '192.168.1.20'], { stdio: 'ignore' });
  const secure = await serve(root, { cert: readFileSync(join(certs, 'server.crt')),
                                     key: readFileSync(join(certs, 'server.key')) });
  try {
    const r = await get(secure.url + 'zelvora.wasm', { ca: readFileSync(join(certs, 'ca.crt')) });
    const names = execFileSync('openssl', ['x509', '-in', join(certs, 'server.crt'), '-noout', '-ext', 'subjectAltName'],
                               { encoding: 'utf8' });
    check(r.status === 200 && names.includes('192.168.1.20'),
          'HTTPS with the locally made certificate, which names the machine\'s address');
  } finally {
    secure.close();
  }
} catch (error) {
  check(false, `HTTPS with the locally made certificate: ${error.message}`);
}

rmSync(work, { recursive: true, force: true });
if (failures.length) {
  console.log(`${failures.length} server check(s) failed`);
  process.exit(1);
}

