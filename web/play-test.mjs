// The browser build's test: serves the page on 127.0.0.1 and plays it in Debian's Chromium
// at a phone's viewport, by touch, the way a person would: play, the open level cell, pairs
// of tiles until the level is won; then a reload must find the progress kept, and the
// browser's back must keep the page. On a desktop page a mouse drag released beside the
// canvas must end there. Screenshots of home, the level and the win screen
// and the figures (load time, file sizes, frame times) go to --out.
//   node web/play-test.mjs --dir BUILD_DIR --out DIR [--chromium PATH] [--loads 5]
// playwright-core is found through NODE_PATH (installed by web/run-test.sh).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const dir = path.resolve(args.dir ?? 'build/web');
const out = path.resolve(args.out ?? path.join(dir, 'web-test'));
const loads = Number(args.loads ?? 5);
fs.mkdirSync(out, { recursive: true });

function fail(message) {
    throw new Error(message);
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Software WebGL 2 (SwiftShader) on a machine without a GPU; audio waits for a gesture as
// on a phone; nothing reaches outside this machine.
const browser = await chromium.launch({
    executablePath: args.chromium ?? '/usr/bin/chromium',
    headless: true,
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
        '--autoplay-policy=document-user-activation-required', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const { server, url } = await serve(dir);

// Console lines of a page, with a way to wait for one that matches.
function watch(page) {
    const lines = [];
    const waiters = [];
    page.on('console', (m) => {
        const text = m.text();
        lines.push(text);
        for (const w of waiters.splice(0)) {
            if (!w.re.test(text)) waiters.push(w);
            else w.resolve(text.match(w.re));
        }
    });
    page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
    return {
        lines,
        waitFor(re, ms = 60000) {
            const seen = lines.find((l) => re.test(l));
            if (seen) return Promise.resolve(seen.match(re));
            return new Promise((resolve, reject) => {
                const w = { re, resolve };
                waiters.push(w);
                setTimeout(() => reject(new Error(`no console line matching ${re} within ${ms} ms; last lines:\n` +
                    lines.slice(-15).join('\n'))), ms);
            });
        },
        clear() { lines.length = 0; },
    };
}

// The game's own cost of a frame (input, scene, draw calls), summed over the probes made
// while a level is played.
const play = { frames: 0, msSum: 0, maxMs: 0, counting: false };
async function probe(page) {
    const p = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._critter_web_probe())));
    if (play.counting && p.state === 'Ingame') {
        play.frames += p.frames;
        play.msSum += p.frameMs * p.frames;
        play.maxMs = Math.max(play.maxMs, p.frameMaxMs);
    }
    return p;
}

async function until(page, what, test, ms = 60000) {
    const end = Date.now() + ms;
    for (;;) {
        const p = await probe(page);
        if (test(p)) return p;
        if (Date.now() > end) fail(`waited ${ms} ms for ${what}; the game says ${JSON.stringify(p)}`);
        await page.waitForTimeout(50);
    }
}

async function tap(page, point, what) {
    if (!point) fail(`nothing to tap for ${what}`);
    await page.touchscreen.tap(point[0], point[1]);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

try {
    // --- cold loads: a fresh profile each, nothing cached -------------------------
    const firstFrames = [];
    for (let i = 0; i < loads; ++i) {
        const context = await browser.newContext(phone);
        const page = await context.newPage();
        const log = watch(page);
        await page.goto(url);
        const m = await log.waitFor(/critter-web: first frame at (\d+) ms/);
        firstFrames.push(Number(m[1]));
        await context.close();
    }

    // --- a person plays ------------------------------------------------------------
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(url);
    await log.waitFor(/critter-web: first frame/);
    const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    if (canvas.width !== 1170 || canvas.height !== 2532 || canvas.cssWidth !== 390 || canvas.cssHeight !== 844) {
        fail(`the canvas is not the phone's full screen at its pixel density: ${JSON.stringify(canvas)}`);
    }
    let p = await until(page, 'the home screen', (q) => q.state === 'Home' && !q.fading && q.play);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(out, 'home.png') });

    await tap(page, p.play, 'the play button');
    await log.waitFor(/critter-web: audio running/, 10000);
    p = await until(page, 'the level selection', (q) => q.state === 'Select' && !q.fading && q.cell);
    await tap(page, p.cell, 'the open level cell');
    p = await until(page, 'the level to open for taps', (q) => q.state === 'Ingame' && q.allowButton && !q.fading);
    await page.screenshot({ path: path.join(out, 'level.png') });
    const pairs = p.pairs;

    // Pairs by touch until the board is empty; each pair is a first tap that selects and a
    // second that removes. A tap on a tile still settling after a slide or a reshuffle is
    // dropped by the game, as for a person; the next look at the board tries again.
    play.counting = true;
    let missed = 0;
    for (;;) {
        const before = await probe(page);
        if (before.state !== 'Ingame') break;
        const next = await page.evaluate(() => Module.UTF8ToString(Module._critter_web_next_tap()));
        if (next === 'null') {
            await page.waitForTimeout(50);
            continue;
        }
        await tap(page, JSON.parse(next), 'a tile');
        try {
            p = await until(page, 'the tap to land', (q) => q.selected !== before.selected ||
                q.removed !== before.removed || q.state !== 'Ingame', 3000);
            missed = 0;
        } catch (e) {
            if (++missed >= 10) throw e;
            continue;
        }
        if (p.removed > before.removed) {
            await log.waitFor(new RegExp(`critter-web: pairs removed ${p.removed} of ${pairs}`), 10000);
        }
    }
    play.counting = false;
    // The interstitial shown at a win is closed by its button, above the card's corner.
    p = await until(page, 'the win', (q) => q.state === 'GameOver', 30000);
    await page.waitForTimeout(1000);
    p = await probe(page);
    if (p.adCard) {
        const [x, y, w] = p.adCard;
        await page.touchscreen.tap(x + w - 10, Math.max(y - 20, 5));
    }
    p = await until(page, 'the win screen', (q) => q.state === 'GameOver' && q.winShown && q.continue &&
        !q.adCard, 30000);
    await page.waitForTimeout(1500);  // the stars land
    await page.screenshot({ path: path.join(out, 'win.png') });
    if (p.maxLevel !== 2) fail(`winning level 1 did not open level 2: ${JSON.stringify(p)}`);

    // Browser frame intervals while the win screen animates.
    const intervals = await page.evaluate(() => new Promise((resolve) => {
        const t = [];
        const step = (now) => { t.push(now); if (t.length < 121) requestAnimationFrame(step); else resolve(t); };
        requestAnimationFrame(step);
    }));
    const rafMs = intervals.slice(1).map((t, i) => t - intervals[i]);

    // --- the progress survives a reload, under the desktop file's keys ------------
    const stored = await page.evaluate(() => ({ ...localStorage }));
    if (stored.maxlevel !== '2' || !/^[123]$/.test(stored.star1 ?? '')) {
        fail(`local storage does not hold the win: ${JSON.stringify(stored)}`);
    }
    log.clear();
    await page.reload();
    await log.waitFor(/critter-web: first frame/);
    p = await until(page, 'the home screen after the reload', (q) => q.state === 'Home' && q.play);
    if (p.maxLevel !== 2 || String(p.star1) !== stored.star1) {
        fail(`the reload lost the progress: stored ${JSON.stringify(stored)}, the game has ${JSON.stringify(p)}`);
    }

    // --- back stays on the page ----------------------------------------------------
    await tap(page, p.play, 'the play button');  // a gesture, so the back trap is armed
    await until(page, 'the level selection', (q) => q.state === 'Select' && !q.fading);
    const before = page.url();
    await page.evaluate(() => history.back());
    p = await until(page, 'back to lead home', (q) => q.state === 'Home' && !q.fading, 10000);
    if (page.url() !== before) fail(`back left the page for ${page.url()}`);

    // --- Exit cannot close a page: the game goes on at home ------------------------
    p = await until(page, 'the home screen to settle', (q) => q.state === 'Home' && !q.fading && q.exit);
    await tap(page, p.exit, 'the exit button');
    await page.waitForTimeout(1000);
    await probe(page);  // restarts the frame count
    await page.waitForTimeout(500);
    p = await probe(page);
    if (p.state !== 'Home' || !p.play || p.frames === 0) {
        fail(`after Exit the game is not running at home: ${JSON.stringify(p)}`);
    }

    // --- a desktop mouse: the press lands on the canvas, the release wherever it comes up
    const desk = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const dpage = await desk.newPage();
    const dlog = watch(dpage);
    await dpage.goto(url);
    await dlog.waitFor(/critter-web: first frame/);
    const box = await dpage.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top];
    });
    const onPage = (pt) => [box[0] + pt[0], box[1] + pt[1]];
    let d = await until(dpage, 'the home screen on a desktop', (q) => q.state === 'Home' && !q.fading && q.play);
    await dpage.mouse.click(...onPage(d.play));
    d = await until(dpage, 'the level selection by mouse', (q) => q.state === 'Select' && !q.fading && q.cell);
    // A drag on the level grid that leaves the canvas and lets go in the margin beside it,
    // then the mouse comes back with no button down: the drag must be over.
    const [cx, cy] = onPage(d.cell);
    await dpage.mouse.move(cx, cy);
    await dpage.mouse.down();
    await dpage.mouse.move(cx, cy + 60, { steps: 5 });
    await dpage.mouse.move(box[0] / 2, cy + 60, { steps: 5 });
    await dpage.mouse.up();
    await dpage.mouse.move(cx, cy, { steps: 5 });
    d = await until(dpage, 'the release beside the canvas to end the drag', (q) => !q.held && q.state === 'Select' &&
        !q.fading && q.cell, 5000);
    await dpage.mouse.click(...onPage(d.cell));
    await until(dpage, 'a level opened by a mouse click', (q) => q.state === 'Ingame', 10000);
    const deskErrors = dlog.lines.filter((l) => /pageerror|Aborted|RuntimeError/.test(l));
    if (deskErrors.length) fail(`the desktop page reported errors:\n${deskErrors.join('\n')}`);
    await desk.close();

    const errors = log.lines.filter((l) => /pageerror|Aborted|RuntimeError/.test(l));
    if (errors.length) fail(`the page reported errors:\n${errors.join('\n')}`);

    const sizes = {};
    for (const ext of ['wasm', 'js', 'data', 'html']) {
        const bytes = fs.readFileSync(path.join(dir, `critter-link.${ext}`));
        sizes[ext] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    }
    const figures = {
        firstFrameMs: { median: median(firstFrames), all: firstFrames },
        sizes,
        gameFrameMs: { mean: play.frames ? play.msSum / play.frames : null, max: play.maxMs, frames: play.frames },
        browserFrameMs: { median: median(rafMs), max: Math.max(...rafMs) },
        pairsRemovedByTouch: pairs,
        canvas,
    };
    fs.writeFileSync(path.join(out, 'figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
    console.log(`web figures: ${JSON.stringify(figures)}`);
    console.log('1 passed, 0 failed');
} finally {
    await browser.close();
    server.close();
}
