// The service worker: keeps every file of the game in a cache named after the build, so
// that a second visit and the installed app start with no network, and a new build (a
// new version below, written by scripts/build_web.sh) replaces the old files.
'use strict';

const VERSION = '@VERSION@';
const CACHE = `tarnovelle-${VERSION}`;
const FILES = @FILES@;

// The page has just fetched these files: each is asked for again only as "has it
// changed?" (no-cache), which a server with ETags answers 304, and the copy the browser
// already holds is kept. A file of another build, held from before, is never taken as it
// is: it would mix two builds in one cache.
function keep(cache) {
  return cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then(keep)
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('tarnovelle-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The cache first: the files of one build belong together.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
