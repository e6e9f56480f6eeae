// The browser build's load figures under Chromium's network throttling: for each network
// profile, cold visits (a fresh profile each) and a warm visit after them (the same profile,
// the service worker in charge): time to the first frame and to the board pictures, and the
// bytes the server sent, counted on the server itself (compressed, headers left out).
//   node web/load-bench.mjs --dir BUILD_DIR [--chromium PATH] [--runs 3] [--out FILE.json]
// playwright-core is found through NODE_PATH (web/run-test.sh installs it under
// BUILD_DIR/web-npm).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const dir = path.resolve(args.dir ?? 'build/web');
const runs = Number(args.runs ?? 3);

// Throughput in bytes per second, latency in ms per request, as CDP takes them.
const PROFILES = [
    { name: 'slow 4G (1.6 Mbps, 150 ms)', down: 1.6e6 / 8, up: 0.75e6 / 8, latency: 150 },
    { name: 'fast 4G (9 Mbps, 60 ms)', down: 9e6 / 8, up: 1.5e6 / 8, latency: 60 },
    // Chromium DevTools' own "Slow 4G" preset: 90 % of 1.6 Mbps and 3.75 times the latency.
    { name: 'DevTools Slow 4G preset (1.44 Mbps, 562 ms)', down: 0.9 * 1.6e6 / 8, up: 0.9 * 0.75e6 / 8, latency: 562.5 },
];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const browser = await chromium.launch({
    executablePath: args.chromium ?? '/usr/bin/chromium',
    headless: true,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
        '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-quic'],
});
const { server, url } = await serve(dir);
// Body bytes per path since the last reset.
let sent = {};
server.on('request', (req, res) => {
    const name = new URL(req.url, url).pathname;
    const count = (chunk) => {
        if (chunk && typeof chunk !== 'function') sent[name] = (sent[name] ?? 0) + Buffer.byteLength(chunk);
    };
    const { write, end } = res;
    res.write = function (chunk, ...rest) { count(chunk); return write.call(this, chunk, ...rest); };
    res.end = function (chunk, ...rest) { count(chunk); return end.call(this, chunk, ...rest); };
});
const total = (bytes) => Object.values(bytes).reduce((a, b) => a + b, 0);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One visit: ms to the first frame and to the pictures, as the page logs them.
async function visit(page, profile) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: profile.latency, downloadThroughput: profile.down, uploadThroughput: profile.up,
    });
    const times = {};
    const done = new Promise((resolve) => {
        page.on('console', (m) => {
            const hit = m.text().match(/critter-web: (first frame|pictures in) at (\d+) ms/);
            if (hit) times[hit[1]] = Number(hit[2]);
            if (times['first frame'] !== undefined && times['pictures in'] !== undefined) resolve();
        });
    });
    sent = {};
    await page.goto(url);
    await done;
    const upToPictures = { ...sent };
    return { firstFrameMs: times['first frame'], picturesMs: times['pictures in'], bytes: upToPictures };
}

const results = [];
try {
    for (const profile of PROFILES) {
        const cold = [];
        let context;
        for (let i = 0; i < runs; ++i) {
            if (context) await context.close();
            context = await browser.newContext(phone);
            const page = await context.newPage();
            const ready = new Promise((resolve) => page.on('console', (m) => {
                if (/offline ready/.test(m.text())) resolve();
            }));
            cold.push(await visit(page, profile));
            await ready;  // the service worker holds the site, as after any first visit
            await page.waitForTimeout(500);
            cold[cold.length - 1].withPrecacheBytes = total(sent);
            await page.close();
        }
        const page = await context.newPage();
        const warm = await visit(page, profile);
        await page.waitForTimeout(1000);
        warm.afterBytes = { ...sent };
        await context.close();
        const row = {
            profile: profile.name,
            cold: {
                firstFrameMs: median(cold.map((c) => c.firstFrameMs)),
                picturesMs: median(cold.map((c) => c.picturesMs)),
                bytesToPictures: total(cold[0].bytes),
                bytesWithPrecache: cold[0].withPrecacheBytes,
                perFile: cold[0].bytes,
                runs: cold.map((c) => [c.firstFrameMs, c.picturesMs]),
            },
            warm: { firstFrameMs: warm.firstFrameMs, picturesMs: warm.picturesMs, bytes: total(warm.afterBytes), perFile: warm.afterBytes },
        };
        results.push(row);
        console.log(JSON.stringify(row));
    }
    if (args.out) fs.writeFileSync(args.out, `${JSON.stringify(results, null, 2)}\n`);
} finally {
    await browser.close();
    server.close();
}
