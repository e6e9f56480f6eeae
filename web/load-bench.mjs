// The browser build's load figures under Chromium's network throttling: for each network
// profile, cold visits (a fresh profile each) and a warm visit after them (the same profile,
// the service worker in charge): time to the first frame, to the first tap on Play the game
// takes (shown and carried out, at once or when the pictures are in; a tap it drops does not
// count) and to the board pictures, and the bytes the server sent, counted on the server
// itself (compressed, headers left out). --cpu slows the page's CPU that many times, as
// Chromium's DevTools do; --only keeps the profiles whose name holds the word.
//   node web/load-bench.mjs --dir BUILD_DIR [--chromium PATH] [--runs 3] [--cpu 4] [--only slow]
//     [--out FILE.json]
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
const cpu = Number(args.cpu ?? 1);

// Throughput in bytes per second, latency in ms per request, as CDP takes them.
const ALL_PROFILES = [
    { name: 'slow 4G (1.6 Mbps, 150 ms)', down: 1.6e6 / 8, up: 0.75e6 / 8, latency: 150 },
    { name: 'fast 4G (9 Mbps, 60 ms)', down: 9e6 / 8, up: 1.5e6 / 8, latency: 60 },
    // Chromium DevTools' own "Slow 4G" preset: 90 % of 1.6 Mbps and 3.75 times the latency.
    { name: 'DevTools Slow 4G preset (1.44 Mbps, 562 ms)', down: 0.9 * 1.6e6 / 8, up: 0.9 * 0.75e6 / 8, latency: 562.5 },
];
const PROFILES = ALL_PROFILES.filter((p) => !args.only || p.name.includes(args.only));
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

const probe = async (page) => JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._critter_web_probe())));
const pageNow = (page) => page.evaluate(() => performance.now());

// From the first frame on, a tap on Play every kTapEveryMs until one is taken: the ms (page
// clock) at which that tap was sent (to within kTapEveryMs), and at which the level selection
// was up. A tap counts as taken when the game says it keeps it for later, or when the home
// screen starts to fade out after it.
const kTapEveryMs = 200;
async function tapsWork(page, kept) {
    const giveUp = Date.now() + 60000;
    let sentAt = null;
    let sentWall = 0;
    let takenMs = null;
    for (;;) {
        if (Date.now() > giveUp) throw new Error('no tap on Play was taken within 60 s of the first frame');
        const p = await probe(page);
        if (takenMs === null && (kept.at !== null || p.state !== 'Home' || p.fading)) takenMs = sentAt;
        if (p.state === 'Select') return { takenMs: Math.round(takenMs), playedMs: Math.round(await pageNow(page)) };
        if (takenMs === null && p.state === 'Home' && p.play && Date.now() - sentWall >= kTapEveryMs) {
            const [left, top] = await page.evaluate(() => {
                const r = document.getElementById('canvas').getBoundingClientRect();
                return [r.left, r.top];
            });
            sentAt = await pageNow(page);
            sentWall = Date.now();
            await page.touchscreen.tap(left + p.play[0], top + p.play[1]);
        }
        await page.waitForTimeout(20);
    }
}

// One visit: ms to the first frame, to a tap taken and to the pictures, as the page logs them.
async function visit(page, profile) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: profile.latency, downloadThroughput: profile.down, uploadThroughput: profile.up,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    const times = {};
    const kept = { at: null };
    let firstFrame;
    const shown = new Promise((resolve) => { firstFrame = resolve; });
    const done = new Promise((resolve) => {
        page.on('console', (m) => {
            if (/critter-web: press kept/.test(m.text())) kept.at = Date.now();
            const hit = m.text().match(/critter-web: (first frame|pictures in) at (\d+) ms/);
            if (hit) times[hit[1]] = Number(hit[2]);
            // The worker's precache starts here, and its fetches are not throttled.
            if (hit && hit[1] === 'pictures in') upToPictures = { ...sent };
            if (times['first frame'] !== undefined) firstFrame();
            if (times['first frame'] !== undefined && times['pictures in'] !== undefined) resolve();
        });
    });
    let upToPictures;
    sent = {};
    await page.goto(url);
    await shown;
    const taps = await tapsWork(page, kept);
    await done;
    return {
        firstFrameMs: times['first frame'], tapTakenMs: taps?.takenMs, playedMs: taps?.playedMs,
        picturesMs: times['pictures in'], bytes: upToPictures,
    };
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
            cpuSlowdown: cpu,
            cold: {
                firstFrameMs: median(cold.map((c) => c.firstFrameMs)),
                tapTakenMs: median(cold.map((c) => Math.round(c.tapTakenMs))),
                playedMs: median(cold.map((c) => Math.round(c.playedMs))),
                picturesMs: median(cold.map((c) => c.picturesMs)),
                bytesToPictures: total(cold[0].bytes),
                bytesWithPrecache: cold[0].withPrecacheBytes,
                perFile: cold[0].bytes,
                runs: cold.map((c) => [c.firstFrameMs, c.tapTakenMs, c.playedMs, c.picturesMs]),
            },
            warm: { firstFrameMs: warm.firstFrameMs, tapTakenMs: warm.tapTakenMs, picturesMs: warm.picturesMs, bytes: total(warm.afterBytes), perFile: warm.afterBytes },
        };
        results.push(row);
        console.log(JSON.stringify(row));
    }
    if (args.out) fs.writeFileSync(args.out, `${JSON.stringify(results, null, 2)}\n`);
} finally {
    await browser.close();
    server.close();
}
