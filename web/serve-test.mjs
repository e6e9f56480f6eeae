// The static server's test, on a small site of its own: the type of each kind of file the
// page has, ETags from the bytes (a touched file keeps its tag, a changed one gets another)
// and the 304 they earn, the brotli and gzip twins, the Cache-Control it is told, GET and
// HEAD only, and the refusal of every way out of the site folder.
//   node web/serve-test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const script = path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve.mjs');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'critter-serve-'));
const site = path.join(work, 'build', 'site');
const put = (name, bytes) => {
    fs.mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
    fs.writeFileSync(path.join(site, name), Buffer.from(bytes, 'latin1'));
};

// One of each kind of file; the secret lies beside the site, where nothing may reach it.
const FILES = {
    'critter-link.html': ['<!doctype html><title>page</title>', 'text/html; charset=utf-8'],
    'critter-link.js': ['var Module = {};', 'text/javascript; charset=utf-8'],
    'critter-link.wasm': ['\0asm\x01\0\0\0', 'application/wasm'],
    'critter-link.data': ['packed assets', 'application/octet-stream'],
    'manifest.webmanifest': ['{"name":"x"}', 'application/manifest+json'],
    'build-id.txt': ['0123456789ab\n', 'text/plain; charset=utf-8'],
    'icons/icon-192.png': ['\x89PNG\r\n\x1a\n', 'image/png'],
    'icons/mask.svg': ['<svg xmlns="http://www.w3.org/2000/svg"/>', 'image/svg+xml'],
    'fonts/Round.woff2': ['wOF2', 'font/woff2'],
    'Loud.CSS': ['body{}', 'text/css; charset=utf-8'],
    'notes.unknown': ['?', 'application/octet-stream'],
};
const SECRET = 'the secret beside the site';

let server;
let base;
before(async () => {
    for (const [name, [body]] of Object.entries(FILES)) put(name, body);
    put('sw.js', 'plain worker');
    put('sw.js.br', 'brotli worker');
    put('sw.js.gz', 'gzip worker');
    put('same-a.data', 'identical bytes');
    put('same-b.data', 'identical bytes');
    put('.hidden', SECRET);
    fs.writeFileSync(path.join(work, 'secret.txt'), SECRET);
    fs.mkdirSync(path.join(work, 'outside'));
    fs.writeFileSync(path.join(work, 'outside', 'secret.txt'), SECRET);
    fs.symlinkSync(path.join(work, 'secret.txt'), path.join(site, 'out-link.txt'));
    fs.symlinkSync(path.join(work, 'outside'), path.join(site, 'out-dir'));
    fs.symlinkSync('critter-link.js', path.join(site, 'in-link.js'));
    // A twin that leads out must not stand in for the file it sits beside.
    put('pictures.js', 'plain pictures');
    fs.symlinkSync(path.join(work, 'secret.txt'), path.join(site, 'pictures.js.br'));
    ({ server, url: base } = await serve(path.join(work, 'build')));
});
after(() => {
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
});

// A request as sent, the path untouched by any URL parser.
function get(target, { method = 'GET', headers = {}, to = base } = {}) {
    const { port } = new URL(to);
    return new Promise((resolve, reject) => {
        const req = http.request({ host: '127.0.0.1', port, path: target, method, headers }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString('latin1') }));
        });
        req.on('error', reject);
        req.end();
    });
}

describe('the static server', () => {
    it('sends every kind of file with its type, its bytes and nosniff', async () => {
        for (const [name, [body, type]] of Object.entries(FILES)) {
            const res = await get(`/${name}`);
            assert.equal(res.status, 200, name);
            assert.equal(res.headers['content-type'], type, name);
            assert.equal(res.headers['x-content-type-options'], 'nosniff', name);
            assert.equal(res.body, body, name);
            assert.equal(Number(res.headers['content-length']), Buffer.byteLength(body, 'latin1'), name);
        }
        const root = await get('/');
        assert.equal(root.headers['content-type'], 'text/html; charset=utf-8');
        assert.equal(root.body, FILES['critter-link.html'][0]);
    });

    it('tags a file by its bytes: alike files share a tag, a touch keeps it, a change moves it', async () => {
        const a = (await get('/same-a.data')).headers.etag;
        assert.match(a, /^"[\w-]{20,}"$/);
        assert.equal((await get('/same-b.data')).headers.etag, a);
        const later = new Date(Date.now() + 60000);
        fs.utimesSync(path.join(site, 'same-a.data'), later, later);
        assert.equal((await get('/same-a.data')).headers.etag, a);
        put('same-b.data', 'identical BYTES');  // the same size
        assert.notEqual((await get('/same-b.data')).headers.etag, a);
    });

    it('answers a matching If-None-Match with a bodiless 304 and any other with the file', async () => {
        const { etag } = (await get('/critter-link.wasm')).headers;
        for (const [header, status] of [[etag, 304], [`W/${etag}`, 304], [`"other", ${etag}`, 304], ['*', 304],
            ['"other"', 200], [etag.slice(0, -2) + '"', 200]]) {
            const res = await get('/critter-link.wasm', { headers: { 'If-None-Match': header } });
            assert.equal(res.status, status, header);
            assert.equal(res.headers.etag, etag, header);
            assert.equal(res.headers['cache-control'], 'no-cache', header);
            assert.equal(res.body, status === 304 ? '' : FILES['critter-link.wasm'][0], header);
        }
    });

    it('sends the twin the browser takes, under a tag of its own, and the file to one that takes none', async () => {
        const seen = new Map();
        for (const [accept, encoding, body] of [
            ['gzip, deflate, br', 'br', 'brotli worker'],
            ['gzip', 'gzip', 'gzip worker'],
            ['br;q=0, gzip;q=0.5', 'gzip', 'gzip worker'],
            ['identity', undefined, 'plain worker'],
            ['', undefined, 'plain worker'],
        ]) {
            const res = await get('/sw.js', { headers: { 'Accept-Encoding': accept } });
            assert.equal(res.headers['content-encoding'], encoding, accept);
            assert.equal(res.headers['content-type'], 'text/javascript; charset=utf-8', accept);
            assert.equal(res.headers.vary, 'Accept-Encoding', accept);
            assert.equal(res.body, body, accept);
            if (seen.has(body)) assert.equal(res.headers.etag, seen.get(body), accept);
            seen.set(body, res.headers.etag);
        }
        assert.equal(new Set(seen.values()).size, 3);
        const leading = await get('/pictures.js', { headers: { 'Accept-Encoding': 'br' } });
        assert.equal(leading.headers['content-encoding'], undefined);
        assert.equal(leading.body, 'plain pictures');
    });

    it('sends the Cache-Control it is given', async () => {
        const other = await serve(path.join(work, 'build'), { cacheControl: 'max-age=600' });
        try {
            const res = await get('/critter-link.js', { to: other.url });
            assert.equal(res.headers['cache-control'], 'max-age=600');
        } finally {
            other.server.close();
        }
    });

    it('answers HEAD with the headers of GET and no body, and refuses every other method', async () => {
        const full = await get('/critter-link.data');
        const head = await get('/critter-link.data', { method: 'HEAD' });
        assert.equal(head.status, 200);
        assert.equal(head.body, '');
        for (const h of ['content-type', 'content-length', 'etag', 'cache-control']) assert.equal(head.headers[h], full.headers[h], h);
        for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH']) {
            const res = await get('/critter-link.data', { method });
            assert.equal(res.status, 405, method);
            assert.equal(res.headers.allow, 'GET, HEAD', method);
        }
    });

    it('refuses every way out of the site and what is not a file', async () => {
        for (const target of ['/../secret.txt', '/icons/../../secret.txt', '/%2e%2e/secret.txt', '/icons/..%2f..%2fsecret.txt',
            '/..%5csecret.txt', '/out-link.txt', '/out-dir/secret.txt', '/.hidden', '/%2ehidden', '/icons/', '/icons',
            '/critter-link.html%00', '/%zz', '//secret.txt', 'http://127.0.0.1/../secret.txt', '/missing.js']) {
            const res = await get(target);
            assert.ok(res.status === 400 || res.status === 404, `${target}: ${res.status}`);
            assert.ok(!res.body.includes(SECRET), target);
        }
        const inside = await get('/in-link.js');
        assert.equal(inside.status, 200);
        assert.equal(inside.body, FILES['critter-link.js'][0]);
    });
});

describe('the server as a command', () => {
    const run = (...args) => spawnSync(process.execPath, [script, ...args], { encoding: 'utf8', timeout: 10000 });

    it('prints its usage for --help and exits', () => {
        const res = run('--help');
        assert.equal(res.status, 0);
        assert.match(res.stdout, /^usage: node web\/serve\.mjs/);
        assert.match(res.stdout, /--cache-control/);
    });

    it('refuses an unknown option, a bad port and a folder with no site', () => {
        for (const args of [['--bogus'], ['--port', 'x'], ['--port', '70000'], ['--cache-control'], ['a', 'b']]) {
            const res = run(...args);
            assert.equal(res.status, 2, args.join(' '));
            assert.match(res.stderr, /usage:/, args.join(' '));
        }
        const none = run(path.join(work, 'no-such-build'));
        assert.equal(none.status, 1);
        assert.match(none.stderr, /no site\//);
    });
});
