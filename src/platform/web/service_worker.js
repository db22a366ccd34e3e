// The page's copy for use without a network: on install it keeps this build's files in a
// cache named after the build, once active it drops the caches of other builds, and it
// answers the page's requests for those files, and for the page itself, from its cache.
// The files it keeps only once asked for (`later`: the editor build) are kept then. The
// build writes the version and the files in.
'use strict';
const version = 'unbuilt';
const files = [];
const later = [];
const cacheName = 'kelmo-' + version;
const scope = new URL('./', self.location.href).href;
const kept = new Set(files.map((name) => new URL(name, scope).href));
const keptWhenAsked = new Set(later.map((name) => new URL(name, scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('kelmo-') && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  // The page, whatever its query (?world=, ?replay=), is the one kept as "./".
  const page = request.mode === 'navigate' && (url.href === scope || url.href === scope + 'index.html');
  const key = page ? scope : url.href;
  if (keptWhenAsked.has(key)) {
    event.respondWith(caches.open(cacheName).then((cache) => cache.match(key).then((found) => found ||
      fetch(request).then((response) => {
        if (response.ok) cache.put(key, response.clone());
        return response;
      }))));
    return;
  }
  if (!kept.has(key)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(key))
    .then((found) => found || fetch(request)));
});
