// The game's files for a visit with no network. Each build has its own cache,
// named by a hash of the built files written in here at build time: the page
// is only ever served files of one build.
'use strict';

var VERSION = '@PV_WEB_VERSION@';
// The page's folder is asked for as well as its index.html.
var FILES = ['./', @PV_WEB_FILES@];
var CACHE = 'plumvault-' + VERSION;

// The whole build is fetched from the server, past the browser's HTTP cache
// (which could hold an older build's file under the same name); one missing
// file fails the install and the build before stays in charge.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) {
      return new Request(file, { cache: 'reload' });
    }));
  }));
});

// A new build waits until no page of the old one is open (or the page asks it
// to take over, reloading at once), so no page runs on files of two builds.
self.addEventListener('message', function (event) {
  if (event.data === 'pv-take-over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('plumvault-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

// Only this build's cache answers for its files: a file missing there goes to
// the network rather than to another build's cache. The query is ignored, as
// the page is opened with one under test.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true });
  }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});
