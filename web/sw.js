// Keeps the page, its scripts and the WebAssembly cores (with the parts
// "Арифметика" and "Лист заданий", which the page itself fetches only when
// they are opened), so that after one visit it opens and works with no
// network. The build writes its own version into the cache's name: a new
// build fills a new cache on the next visit with a network and drops the
// old one.
const VERSION = 'bitlayout-dev';
const FILES = ['./', 'index.html', 'style.css', 'app.js', 'core.js', 'voice.js', 'bitlayout-core.js', 'bitlayout-core.wasm',
  'manifest.webmanifest', 'icon.svg', 'kit.js'];
// Fetched after the page's own files, so that a first visit's start does not share the network with them.
const ON_DEMAND = ['calc.js', 'calc.css', 'bitlayout-calc.js', 'bitlayout-calc.wasm', 'sheet.js', 'bitlayout-sheet.js',
  'bitlayout-sheet.wasm'];

const keep = (c, files) => c.addAll(files.map((f) => new Request(f, { cache: 'reload' })));

self.addEventListener('install', (ev) => {
  ev.waitUntil(caches.open(VERSION).then((c) => keep(c, FILES).then(() => keep(c, ON_DEMAND)))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy first: it is the build this worker came with, whole; the
// network only for what it does not hold.
self.addEventListener('fetch', (ev) => {
  if (ev.request.method !== 'GET') return;
  ev.respondWith(caches.open(VERSION).then((c) => c.match(ev.request, { ignoreSearch: true })
    .then((kept) => kept || fetch(ev.request))));
});
