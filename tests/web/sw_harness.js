// Runs the site's service workers (sw.js files written by the build) in a
// stand-in for the browser's worker scope, one after the other on a shared
// cache storage, as a browser does when a new build replaces an old one.
//
//     node sw_harness.js OLD_SW NEW_SW
//
// The network serves each file as "new:NAME". Checks that each build's
// install caches every file of its list from the network past the HTTP cache,
// that the new build's activation deletes the old build's cache, and that a
// build's fetches are answered from its own cache only: never the old one's,
// and from the network for what its cache lacks.
'use strict';
const assert = require('assert');
const fs = require('fs');
const vm = require('vm');

const storage = new Map(); // cache name -> Map(path -> body)
const network = [];

function pathOf(url) { return new URL(url, 'http://site/').pathname.replace(/^\//, './'); }

class FakeRequest {
    constructor(url, options) {
        this.url = typeof url === 'string' ? url : url.url;
        this.method = 'GET';
        this.cache = (options && options.cache) || 'default';
    }
}

function key(request, ignoreSearch) {
    const url = new URL(request.url, 'http://site/');
    return url.pathname + (ignoreSearch ? '' : url.search);
}

function fakeCache(entries) {
    return {
        addAll: async requests => {
            for (const r of requests) {
                const response = await fakeFetch(r);
                entries.set(key(r, false), response);
            }
        },
        match: async (request, options) => {
            const ignore = options && options.ignoreSearch;
            for (const [k, body] of entries) {
                if (key({ url: k }, ignore) === key(request, ignore)) return body;
            }
            return undefined;
        },
    };
}

const caches = {
    open: async name => {
        if (!storage.has(name)) storage.set(name, new Map());
        return fakeCache(storage.get(name));
    },
    // Any cache's copy, as the browser answers it: a build must not use it.
    match: async (request, options) => {
        for (const name of storage.keys()) {
            const hit = await fakeCache(storage.get(name)).match(request, options);
            if (hit !== undefined) return hit;
        }
        return undefined;
    },
    keys: async () => [...storage.keys()],
    delete: async name => storage.delete(name),
};

async function fakeFetch(request) {
    const r = typeof request === 'string' ? new FakeRequest(request) : request;
    network.push({ url: r.url, cache: r.cache });
    return 'new:' + key(r, true);
}

function loadWorker(file) {
    const listeners = {};
    const scope = {
        caches, fetch: fakeFetch, Request: FakeRequest, URL,
        addEventListener: (type, f) => { listeners[type] = f; },
        skipWaiting: () => { scope.skipped = true; },
    };
    scope.self = scope;
    vm.runInNewContext(fs.readFileSync(file, 'utf8'), scope, { filename: file });
    async function fire(type, extra) {
        let waited = null, answered = null;
        const event = Object.assign({
            waitUntil: p => { waited = p; },
            respondWith: p => { answered = p; },
        }, extra);
        listeners[type](event);
        await waited;
        return answered === null ? undefined : await answered;
    }
    return { scope, fire };
}

async function main() {
    const [oldFile, newFile] = process.argv.slice(2);
    const old = loadWorker(oldFile);
    const oldCache = 'plumvault-' + old.scope.VERSION;
    await old.fire('install');
    assert.ok(storage.has(oldCache), 'the old build made no cache of its own');
    assert.strictEqual(storage.get(oldCache).size, old.scope.FILES.length,
                       'the old build did not cache every file of its list');
    assert.ok(network.every(n => n.cache === 'reload'),
              'an install took a file from the HTTP cache');
    await old.fire('activate');
    // What the old build's page then reads comes from its cache, not the network.
    for (const body of storage.get(oldCache).values()) assert.ok(body.startsWith('new:'));
    for (const [k] of storage.get(oldCache)) storage.get(oldCache).set(k, 'old:' + k);
    network.length = 0;
    const page = await old.fire('fetch', { request: new FakeRequest('index.html?test') });
    assert.strictEqual(page, 'old:/index.html', 'the old build did not serve its own page');
    assert.strictEqual(network.length, 0, 'a cached file was fetched from the network');

    const next = loadWorker(newFile);
    assert.notStrictEqual(next.scope.VERSION, old.scope.VERSION, 'both builds share a version');
    const nextCache = 'plumvault-' + next.scope.VERSION;
    storage.set('another-site', new Map());
    await next.fire('install');
    assert.ok(storage.has(oldCache), 'the new build deleted the old cache while installing');
    await next.fire('activate');
    assert.deepStrictEqual([...storage.keys()].sort(), ['another-site', nextCache].sort(),
                           'the old cache outlived the new build\'s activation');
    for (const file of next.scope.FILES) {
        const body = await next.fire('fetch', { request: new FakeRequest(file) });
        assert.ok(body.startsWith('new:'), `${file} came from the old build`);
    }
    // A file the new build does not list goes to the network even if the old
    // build's cache were still there.
    storage.set(oldCache, new Map([['/extra.txt', 'old:/extra.txt']]));
    network.length = 0;
    const extra = await next.fire('fetch', { request: new FakeRequest('extra.txt') });
    assert.strictEqual(extra, 'new:/extra.txt', 'a file outside the cache came from the old one');
    assert.strictEqual(network.length, 1);
    // The page's take-over message lets a waiting build start at once.
    await next.fire('message', { data: 'pv-take-over' });
    assert.ok(next.scope.skipped, 'the page could not let the new build take over');
    console.log('sw_harness: ok');
}

main().catch(e => { console.error(e); process.exit(1); });
