"use strict";
// Keeps the calculator's site on the device, so that the page opens and
// computes with no network once it has been opened over http(s). One cache per
// build of the site and per place it is served from: its name carries the
// worker's scope and the build's digest, so that two copies of the site on one
// origin (/a/ and /b/) keep their own, and a worker deletes only older caches
// of its own scope.
//
// A new build is fetched whole when the browser finds this file changed. Its
// files are fetched around the HTTP cache, which a server's max-age would
// otherwise let hand back the old ones; the old cache stays in use until the
// new one holds every file, and goes only then. The pages in use are told
// once that the site was updated, with the new version's number.
const SCOPE = self.registration.scope;
const PREFIX = `normcalc ${SCOPE} `;
const CACHE = `${PREFIX}{{VERSION}}`;
const RELEASE = "{{RELEASE}}";
const FILES = {{FILES}};

async function fillCache() {
  const cache = await caches.open(CACHE);
  try {
    const responses = await Promise.all(
      FILES.map(async (file) => {
        const response = await fetch(new Request(file, { cache: "reload" }));
        if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
        return [file, response];
      }),
    );
    await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
  } catch (error) {
    // A cache with some files missing would serve a broken site: it goes,
    // and the old worker and its cache stay.
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fillCache().then(() => self.skipWaiting()));
});

async function takeOver() {
  const older = (await caches.keys()).filter((name) => name.startsWith(PREFIX) && name !== CACHE);
  await Promise.all(older.map((name) => caches.delete(name)));
  await self.clients.claim();
  if (older.length === 0) return; // the first install: nothing was updated
  for (const client of await self.clients.matchAll({ type: "window" })) {
    client.postMessage({ type: "normcalc-updated", version: RELEASE });
  }
}

self.addEventListener("activate", (event) => {
  event.waitUntil(takeOver());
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
