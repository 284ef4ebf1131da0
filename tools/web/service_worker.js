// SPDX-License-Identifier: MIT
// The page's service worker: it keeps the page's own files (and only those) in a cache named
// after the build, so that after one visit the game starts and plays with the network gone.
// A new build has a new name (tools/web/service_worker.cmake fills it in from the files'
// contents); the browser then installs this worker anew, which fetches the new files and
// drops the caches of older builds.
'use strict';
const CACHE = 'nakrulen-@PAGE_VERSION@';
const FILES = [@PAGE_FILES@];
const FIRST_PAGE = FILES[0];

// Each file is asked of the server afresh (it answers "not modified" for what the page has
// just loaded), so that none comes from an older build kept in the browser's HTTP cache.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('nakrulen-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's file a request is for (its folder's address alone is the page), or null.
function pageFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const folder = new URL('./', self.location.href);
  if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return null;
  const file = url.pathname.slice(folder.pathname.length) || FIRST_PAGE;
  return FILES.includes(file) ? file : null;
}

self.addEventListener('fetch', (event) => {
  const file = pageFile(event.request);
  if (file === null) return;  // not ours: the network as always
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(file))
    .then((kept) => kept || fetch(event.request)));
});
