// The play test's core in one browser engine: the page loads, Home → Select → level 1 is won
// by taps (or clicks, where the engine has no touch), a reload keeps the progress, an offline
// reload after the first visit plays on where the engine runs service workers, and the
// console holds no error or warning. What the engine cannot do is said, never passed over.
// Screenshots (home, level, win, reloaded, offline) go to --out.
//   node web/engine-test.mjs --engine chromium|firefox|webkit --dir BUILD_DIR --out DIR [--browser PATH]
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { openEngine } from './engines.mjs';
import {
    fail, holdClock, openLevel, parseArgs, playPairs, playsOnOffline, tap, until, watch,
} from './page-driver.mjs';
import { serve } from './serve.mjs';

const args = parseArgs(process.argv);
const name = args.engine;
const dir = path.resolve(args.dir ?? 'build/web');
const out = path.resolve(args.out ?? path.join(dir, 'web-shots', name ?? ''));
fs.mkdirSync(out, { recursive: true });

// Each engine's own notice that sound waits for a tap is the one warning a first visit has.
const AUDIO_NOTICE = /AudioContext was not allowed to start|An AudioContext was prevented from starting automatically/;

const say = (line) => console.log(`engine-test ${name}: ${line}`);
const { server, url: siteUrl } = await serve(dir);
const engine = await openEngine(name, { binary: args.browser, siteUrl });
const { page, url } = engine;
const shot = (what) => engine.screenshot(path.join(out, `${what}.png`));
const started = Date.now();

try {
    say(`${engine.viewport}`);
    for (const what of engine.cannot) say(`does not check ${what}`);
    const log = watch(page);
    await engine.goto(url);
    await log.waitFor(/critter-web: first frame/);
    await log.waitFor(/critter-web: pictures in/, 30000);
    let p = await until(page, 'the home screen', (q) => q.state === 'Home' && !q.fading && q.play);
    // An upright page is all game, drawn at the engine's pixel density.
    const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height,
            pageWidth: innerWidth, pageHeight: innerHeight, density: devicePixelRatio };
    });
    // WebKit lays out in 1/64 CSS pixels: 447 is 446.984375 there.
    const near = (a, b, by) => Math.abs(a - b) <= by;
    if (!near(canvas.cssWidth, canvas.pageWidth, 0.5) || !near(canvas.cssHeight, canvas.pageHeight, 0.5) ||
        !near(canvas.width, canvas.pageWidth * canvas.density, 1) ||
        !near(canvas.height, canvas.pageHeight * canvas.density, 1)) {
        fail(`the canvas is not the page's full screen at its pixel density: ${JSON.stringify(canvas)}`);
    }
    await shot('home');

    p = await openLevel(page);
    if (p.level !== 1) fail(`a first visit opened level ${p.level}: ${JSON.stringify(p)}`);
    await holdClock(page, true);
    await sleep(1000);  // the tiles fly in
    await shot('level');
    const { pairs } = p;
    p = await playPairs(page, log, pairs);
    if (p.removed !== pairs) fail(`the level ended with ${p.removed} of ${pairs} pairs removed: ${JSON.stringify(p)}`);
    // The interstitial shown at a win is closed by its button, above the card's corner.
    p = await until(page, 'the win', (q) => q.state === 'GameOver', 30000);
    p = await until(page, 'the win card or its ad', (q) => q.adCard || (q.winShown && q.continue), 10000);
    if (p.adCard) {
        const [x, y, w] = p.adCard;
        await tap(page, [x + w - 10, Math.max(y - 20, 5)], 'the ad\'s close button');
    }
    p = await until(page, 'the win screen', (q) => q.state === 'GameOver' && q.winShown && q.continue && !q.adCard, 30000);
    if (p.maxLevel !== 2) fail(`winning level 1 did not open level 2: ${JSON.stringify(p)}`);
    await sleep(1500);  // the stars land
    await shot('win');
    const stored = await page.evaluate(() => ({ ...localStorage }));
    if (stored.maxlevel !== '2' || !/^[123]$/.test(stored.star1 ?? '')) {
        fail(`local storage does not hold the win: ${JSON.stringify(stored)}`);
    }
    say(`won level 1 by ${engine.pointer}, ${pairs} pairs, ${stored.star1} stars`);

    // --- the progress survives a reload -------------------------------------------------
    log.clear();
    await engine.reload();
    await log.waitFor(/critter-web: pictures in/, 30000);
    p = await until(page, 'the home screen after the reload', (q) => q.state === 'Home' && !q.fading && q.play);
    if (p.maxLevel !== 2 || String(p.star1) !== stored.star1) {
        fail(`the reload lost the progress: stored ${JSON.stringify(stored)}, the game has ${JSON.stringify(p)}`);
    }
    await shot('reloaded');

    // --- offline, where the engine runs service workers ---------------------------------
    const workers = await page.evaluate(() => ({ has: 'serviceWorker' in navigator, secure: isSecureContext }));
    if (!workers.has) {
        say(`does not check the offline reload: no service worker on ${url} (secure context: ${workers.secure})`);
        const offline = log.lines.filter((l) => /offline ready|no offline play/.test(l));
        if (offline.length) fail(`without service workers the page still says: ${offline.join('; ')}`);
    } else {
        const ready = await log.waitFor(/critter-web: (offline ready|no offline play: .*)/, 60000);
        if (ready[1] !== 'offline ready') fail(`the service worker did not install: ${ready[0]}`);
        await engine.setOffline(true);
        await playsOnOffline(page, log, () => engine.reload());
        await shot('offline');
        await engine.setOffline(false);
        say('played offline from the service worker\'s cache');
    }

    if (log.errors.length) fail(`the page reported errors:\n${log.errors.join('\n')}`);
    const warned = log.warnings.filter((l) => !AUDIO_NOTICE.test(l));
    if (warned.length) fail(`the page wrote warnings or errors to the console:\n${warned.join('\n')}`);
    say(`passed in ${((Date.now() - started) / 1000).toFixed(1)} s; screenshots in ${out}`);
    console.log('1 passed, 0 failed');
} finally {
    await engine.close();
    server.close();
}
