// The site's service worker: after the first visit the game starts offline. All of the
// site but the music is cached at install (the page sets the worker up once the game's
// data is all in) under a name that carries the build's version; music is cached when
// first fetched. A new build installs beside the old one and takes over at the next
// start (the old cache is deleted when it activates).
const VERSION = '@LUMORA_SITE_VERSION@';
const CACHE = 'lumora-' + VERSION;
const CORE = ['./', 'index.html', 'lumora.js', 'lumora.wasm', 'lumora-data.js', 'lumora.data',
              'lumora-rest.data',
              'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('lumora-') && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // Settings may change on the server: the network first, the cached copy offline.
  if (url.pathname.endsWith('/config.json')) {
    event.respondWith(fetch(event.request).then((reply) => {
      const copy = reply.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
      return reply;
    }).catch(() => caches.match(event.request).then((hit) => hit || new Response('', {status: 404}))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request).then((hit) => {
    if (hit) return hit;
    return fetch(event.request).then((reply) => {
      if (reply.ok) cache.put(event.request, reply.clone());
      return reply;
    });
  })));
});
