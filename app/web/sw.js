// The offline copy. Each build is a version of its own (the build writes a digest of its files in), stored
// whole in a cache named after it, and every file of the game is answered from the one version the page
// started with: a page, script, WebAssembly and assets always of the same build, online or not.
// A new version installs beside the old one, asking the server for every file (a copy in the browser's HTTP
// cache is taken only when the server says it is still current), and waits until the page asks for it (the player's tap on "A new version is
// ready") or until no page of the old one is open; once it takes over, the old versions' caches go.
const VERSION = '@HERD_SITE_VERSION@';
const CACHE = 'herdhop-' + VERSION;
const FILES = ['./', 'index.html', 'herdhop.js', 'herdhop.wasm', 'herdhop.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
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
