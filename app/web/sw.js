// The game's service worker: after one visit the game starts without the
// network. The hashed files never change, so a kept copy is always right; the
// page is asked of the network first, so a new build is taken at the next
// start, whole (the page names every file of its own build).
"use strict";

var BUILD = "/*BUILD*/";
var FIRST_START = [/*FIRST_START*/];
var PUBLISHED = [/*PUBLISHED*/];
var PAGE_CACHE = "kelpra-page-" + BUILD;
var FILES_CACHE = "kelpra-files";
var MATERIALS_CACHE = "kelpra-materials";
var hashed = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

self.addEventListener("install", function(event) {
  event.waitUntil(Promise.all([
    caches.open(PAGE_CACHE).then(function(cache) { return cache.addAll(["./", "manifest.webmanifest"]); }),
    caches.open(FILES_CACHE).then(function(cache) {
      return Promise.all(FIRST_START.filter(function(name) { return hashed.test(name); }).map(function(name) {
        return cache.match(name).then(function(kept) { return kept || cache.add(name); });
      }));
    }),
  ]).then(function() {
    // The first worker of a browser takes over at once; a later one waits for the next start.
    return self.registration.active ? undefined : self.skipWaiting();
  }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name.indexOf("kelpra-page-") === 0 && name !== PAGE_CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return caches.open(FILES_CACHE); }).then(function(cache) {
    // No page of an older build runs now: its files go.
    return cache.keys().then(function(requests) {
      return Promise.all(requests.filter(function(request) {
        return !PUBLISHED.some(function(name) { return request.url.endsWith("/" + name); });
      }).map(function(request) { return cache.delete(request); }));
    });
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener("message", function(event) {
  if (event.data === "take-over") self.skipWaiting();
  if (event.data && event.data.keep) {
    event.waitUntil(caches.open(FILES_CACHE).then(function(cache) {
      return Promise.all(event.data.keep.map(function(name) {
        return cache.match(name).then(function(kept) { return kept || cache.add(name).catch(function() {}); });
      }));
    }));
  }
});

function keptFirst(cacheName, request) {
  return caches.open(cacheName).then(function(cache) {
    return cache.match(request).then(function(kept) {
      return kept || fetch(request).then(function(response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  });
}

function networkFirst(cacheName, request, key, ms) {
  return caches.open(cacheName).then(function(cache) {
    var fromNetwork = fetch(request).then(function(response) {
      if (response.ok) cache.put(key, response.clone());
      return response;
    });
    // A link that hangs is as good as none: the kept copy answers after a while.
    var late = new Promise(function(resolve) { setTimeout(resolve, ms); });
    return Promise.race([fromNetwork.catch(function() {}), late]).then(function(response) {
      return response || cache.match(key).then(function(kept) { return kept || fromNetwork; });
    });
  });
}

self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var address = new URL(request.url);
  if (address.origin !== location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(networkFirst(PAGE_CACHE, request, "./", 4000));
  } else if (hashed.test(address.pathname)) {
    event.respondWith(keptFirst(FILES_CACHE, request));
  } else if (address.pathname.indexOf("/dl/") >= 0) {
    event.respondWith(keptFirst(MATERIALS_CACHE, request));
  } else if (address.pathname.indexOf("/api/") >= 0) {
    event.respondWith(networkFirst(MATERIALS_CACHE, request, request, 8000));
  } else if (address.pathname.endsWith("/manifest.webmanifest")) {
    event.respondWith(networkFirst(PAGE_CACHE, request, "manifest.webmanifest", 4000));
  }
});
