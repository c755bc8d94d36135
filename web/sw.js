// The page's service worker: it keeps this build's files in a cache of its own, named by the
// build's version, and serves them from there first, so that the game starts without the
// network. The build writes BUILD above this text: its version and each kept file with its
// SHA-256. A new build installs beside the running one (its files fetched in the background and
// checked against their hashes) and waits while a page of the game is open; the browser lets it
// take over once none is, and the older caches go then.
/* global BUILD */
const CACHE = `zelvora-${BUILD.version}`;
const kept = new Set(BUILD.files.map((file) => new URL(file.url, self.location).href));
const start = new URL('index.html', self.location).href;
const scope = self.registration.scope;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// One of this build's files from the server, checked against its hash: a file of another
// build (a server half way through an upload, a stale copy on the way) fails the install,
// which the browser tries again at a later start.
async function fetchChecked(file) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(new Request(file.url, { cache }));
    if (!response.ok) throw new Error(`${file.url}: ${response.status} ${response.statusText}`);
    const body = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === file.sha256) return response;
  }
  throw new Error(`${file.url} on the server is not the file of build ${BUILD.version}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(BUILD.files.map(fetchChecked));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(BUILD.files.map((file, i) =>
        cache.put(new URL(file.url, self.location).href, responses[i])));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('zelvora-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// This build's files from the cache; anything else, or a file the cache lost, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  let key = url.href;
  if (request.mode === 'navigate' && key === scope) key = start;
  if (!kept.has(key)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key))
    .then((response) => response || fetch(request)));
});

// From the page: 'version' asks which build this is (the answer goes to the port sent with it).
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(BUILD.version);
});
