// What the browser tests share to drive the page: Debian's Chromium as a phone sees the site,
// the page's console lines, the game's own probe of its state, taps where the game says
// its buttons are, and a level played pair by pair. playwright-core is found through
// NODE_PATH (installed by web/run-test.sh). Everything past the launch asks of a page only
// what every engine's page offers (web/engines.mjs): evaluate(fn, arg), touchscreen.tap(x, y)
// and its "console" and "pageerror" events.
import { createRequire } from 'node:module';
import { setTimeout as sleep } from 'node:timers/promises';

const require = createRequire(import.meta.url);
export const { chromium } = require('playwright-core');

export function fail(message) {
    throw new Error(message);
}

// "--key value" pairs of a test's command line.
export function parseArgs(argv) {
    const args = {};
    for (let i = 2; i + 1 < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
    return args;
}

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// Software WebGL 2 (SwiftShader) on a machine without a GPU; audio waits for a gesture as
// on a phone; nothing reaches outside this machine. `extra` flags go after ours.
export function launchOptions(executablePath = '/usr/bin/chromium', extra = []) {
    return {
        executablePath,
        headless: true,
        ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
        args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
            '--autoplay-policy=document-user-activation-required', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', ...extra],
    };
}

// Console lines of a page, with a way to wait for one that matches. Playwright calls a
// warning "warning", Puppeteer "warn". The warnings and the errors (uncaught ones and the
// runtime's aborts) are kept past a clear(), for the test's last look.
export function watch(page) {
    const lines = [];
    const warnings = [];
    const errors = [];
    const waiters = [];
    page.on('console', (m) => {
        const text = m.text();
        lines.push(text);
        if (['warning', 'warn', 'error'].includes(m.type())) warnings.push(`${m.type()}: ${text}`);
        if (/Aborted|RuntimeError/.test(text)) errors.push(text);
        for (const w of waiters.splice(0)) {
            if (!w.re.test(text)) waiters.push(w);
            else {
                clearTimeout(w.timer);
                w.resolve(text.match(w.re));
            }
        }
    });
    page.on('pageerror', (e) => {
        lines.push(`pageerror: ${e.message}`);
        errors.push(`pageerror: ${e.message}`);
    });
    return {
        lines,
        warnings,
        errors,
        waitFor(re, ms = 60000) {
            const seen = lines.find((l) => re.test(l));
            if (seen) return Promise.resolve(seen.match(re));
            return new Promise((resolve, reject) => {
                // Cleared on a match, so a finished test's process need not outwait it.
                const timer = setTimeout(() => reject(new Error(`no console line matching ${re} within ${ms} ms; last lines:\n` +
                    lines.slice(-15).join('\n'))), ms);
                waiters.push({ re, resolve, timer });
            });
        },
        clear() { lines.length = 0; },
    };
}

// Each probe's answer is handed to these too (a test that sums frame costs).
const probeWatchers = [];
export function onProbe(fn) {
    probeWatchers.push(fn);
}

export async function probe(page) {
    const p = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._critter_web_probe())));
    for (const fn of probeWatchers) fn(p);
    return p;
}

export async function until(page, what, test, ms = 60000) {
    const end = Date.now() + ms;
    for (;;) {
        const p = await probe(page);
        if (test(p)) return p;
        if (Date.now() > end) fail(`waited ${ms} ms for ${what}; the game says ${JSON.stringify(p)}`);
        await sleep(50);
    }
}

// The game says where things are on its canvas, which sits below any safe-area inset.
export async function tap(page, point, what) {
    if (!point) fail(`nothing to tap for ${what}`);
    const [left, top] = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top];
    });
    await page.touchscreen.tap(left + point[0], top + point[1]);
}

// The level's countdown stands still while a test plays its pairs (the game's test hook,
// never called by the page): each tap waits for the game's answer through several round
// trips to a software-rendered page, and on a slow machine those alone can outlast level 1's
// time. The tests are about the taps landing, not a race with the clock.
export const holdClock = (page, held) => page.evaluate((h) => Module._critter_web_hold_clock(h ? 1 : 0), held);

// Pairs by touch until the board is empty; each pair is a first tap that selects and a
// second that removes. A tap on a tile still settling after a slide or a reshuffle is
// dropped by the game, as for a person; the next look at the board tries again. `enough`
// may stop earlier.
export async function playPairs(page, log, pairs, enough = () => false) {
    await holdClock(page, true);
    const p = await tapPairs(page, log, pairs, enough);
    await holdClock(page, false);
    return p;
}

async function tapPairs(page, log, pairs, enough) {
    let missed = 0;
    for (;;) {
        const before = await probe(page);
        if (before.state !== 'Ingame' || enough(before)) return before;
        const next = await page.evaluate(() => Module.UTF8ToString(Module._critter_web_next_tap()));
        if (next === 'null') {
            await sleep(50);
            continue;
        }
        await tap(page, JSON.parse(next), 'a tile');
        let p;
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
}

// Home, Play, the open level cell: the level once it takes taps.
export async function openLevel(page) {
    let p = await until(page, 'the home screen', (q) => q.state === 'Home' && !q.fading && q.play);
    await tap(page, p.play, 'the play button');
    p = await until(page, 'the level selection', (q) => q.state === 'Select' && !q.fading && q.cell);
    await tap(page, p.cell, 'the open level cell');
    return until(page, 'the level to open for taps', (q) => q.state === 'Ingame' && q.allowButton && !q.fading);
}

// Offline after a first visit that won level 1: `reload` brings the page back from the
// service worker's cache alone, with the progress, and level 2 takes two pairs.
export async function playsOnOffline(page, log, reload) {
    log.clear();
    await reload();
    await log.waitFor(/critter-web: first frame/);
    await log.waitFor(/critter-web: pictures in/, 20000);
    let p = await until(page, 'the home screen offline', (q) => q.state === 'Home' && q.play);
    if (p.maxLevel !== 2) fail(`offline the progress is gone: ${JSON.stringify(p)}`);
    p = await openLevel(page);
    if (p.level !== 2) fail(`offline the level opened is not the stored one: ${JSON.stringify(p)}`);
    p = await playPairs(page, log, p.pairs, (q) => q.removed >= 2);
    if (p.removed < 2) fail(`offline the level did not play: ${JSON.stringify(p)}`);
}
