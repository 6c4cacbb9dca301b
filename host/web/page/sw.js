// The offline copy of the game: every file of one version in a cache of its own. A new version is
// fetched whole before it takes over; then the old version's cache is deleted, so the two never mix.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pomerle-' + VERSION;

// Fetched past the browser's HTTP cache, which may still hold the files of the version before.
self.addEventListener('install', (event) => {
  const fresh = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('pomerle-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
