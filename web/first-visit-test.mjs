// A first visit downloads the site once: the page is played up to the point where its service
// worker holds the site for offline play, and the server, counting the bodies it sends, must
// have sent each of the page's own downloads (module, code, data, pictures, music, font) exactly once,
// the worker taking the page's copies; the worker's cache must hold each of them with the
// build's bytes.
//   node web/first-visit-test.mjs --dir BUILD_DIR --out DIR [--chromium PATH]
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { chromium, fail, launchOptions, parseArgs, phone, watch } from './page-driver.mjs';

const args = parseArgs(process.argv);
const dir = path.resolve(args.dir ?? 'build/web');

// What the page itself downloads before its worker is registered.
const OWN = ['critter-link.js', 'critter-link.wasm', 'critter-link.data', 'pictures.js', 'pictures.data', 'music.js',
    'music.data', 'Quicksand-Bold.ttf'];

const { server, url } = await serve(dir);
const bodies = {};
server.on('request', (req, res) => {
    const name = new URL(req.url, url).pathname.slice(1);
    res.on('finish', () => {
        if (res.statusCode === 200) bodies[name] = (bodies[name] ?? 0) + 1;
    });
});
const browser = await chromium.launch(launchOptions(args.chromium));
try {
    const page = await (await browser.newContext(phone)).newPage();
    const log = watch(page);
    await page.goto(url);
    await log.waitFor(/critter-web: offline ready/, 90000);
    const twice = OWN.filter((f) => bodies[f] !== 1);
    if (twice.length) {
        fail(`the first visit did not download each file once: ${twice.map((f) => `${f} ${bodies[f] ?? 0}×`).join(', ')}`);
    }
    const held = await page.evaluate(async () => {
        const out = {};
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            for (const request of await cache.keys()) {
                const bytes = await (await cache.match(request)).arrayBuffer();
                const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
                out[new URL(request.url).pathname.slice(1)] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
            }
        }
        return out;
    });
    const sha256 = (f) => crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, 'site', f))).digest('hex');
    const wrong = OWN.filter((f) => held[f] !== sha256(f));
    if (wrong.length) fail(`the worker's cache does not hold the build's ${wrong.join(', ')}`);
    console.log(`first-visit-test: ${OWN.length} files downloaded once each, the worker's cache holding them`);
    console.log('1 passed, 0 failed');
} finally {
    await browser.close();
    server.close();
}
