// The offline copy: the first visit stores every file of the game; later visits are served from the store,
// online or not. A new build has a new version (written in by the build), whose files replace the old ones.
const VERSION = '@HERD_SITE_VERSION@';
const CACHE = 'herdhop-' + VERSION;
const FILES = ['./', 'index.html', 'herdhop.js', 'herdhop.wasm', 'herdhop.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('herdhop-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The address's flags (?seed=...) do not make another page: the stored one answers for every query.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
