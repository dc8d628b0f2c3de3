// Keeps the game's files so the page opens without a network and at once on a second visit.
// The version is the build's hash of these files: a new build's worker takes over a new cache.
const CACHE = 'endzone-@BUILD_VERSION@';
const FILES = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'endzone.js', 'endzone.wasm',
  'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('endzone-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; the rest (touch scripts of the tests, say) from the
// network. The address's query (?seed=, ?events=) never changes which file it is.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((hit) => hit || fetch(event.request)));
});
