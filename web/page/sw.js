"use strict";
// Keeps the calculator's site on the device, so that the page opens and
// computes with no network once it has been opened over http(s). One cache per
// build of the site (its name carries the build's digest): a new build is
// fetched whole when the browser finds this file changed, and the old cache
// goes once the new one is in use.
const CACHE = "normcalc-{{VERSION}}";
const FILES = {{FILES}};

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((name) => name.startsWith("normcalc-") && name !== CACHE).map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The site's own files from the cache; anything else (there is nothing else
// the page asks for) from the network as usual.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)),
  );
});
