// The browser build's test: serves the page on 127.0.0.1 and plays it in Debian's Chromium
// at a phone's viewport, by touch, the way a person would: play, the open level cell, pairs
// of tiles until the level is won; then a reload must find the progress kept. On the way:
// on a thin network the loading screen counts up and the home screen comes before the
// board pictures; the installed-app checks (Chromium's installability errors, the
// manifest's icons, the service worker) and an offline reload that plays on with the
// progress; a pinch selects nothing; a hidden page pauses the level and silences the sound;
// the safe-area insets keep the game off the notch; a 120 Hz display still gets 60 game
// frames a second; the browser's back stays in the game but leaves the site from the home
// screen; a phone turned on its side in a level shows the "turn your phone" card and pauses
// the level, whose pause screen is up when it is turned back. On a desktop page a mouse
// drag released beside the canvas must end there. Upright tablets (768x1024, 820x1180) are
// all game and a landscape desktop (1280x720) shows it between bars, which the pause card's
// shade darkens too. A data package changed on its way is refused with the page's error card.
// Screenshots (loading, home, level, win, pause, insets, turn, turned-back, fit-WxH, veil-1280x720,
// refused-*-data) and the figures (load time, file sizes, frame times) go to --out.
//   node web/play-test.mjs --dir BUILD_DIR --out DIR [--chromium PATH] [--loads 5]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';
import {
    chromium, fail, launchOptions, onProbe, openLevel, parseArgs, phone, playPairs, playsOnOffline, probe, tap, until,
    watch,
} from './page-driver.mjs';

const args = parseArgs(process.argv);
const dir = path.resolve(args.dir ?? 'build/web');
const out = path.resolve(args.out ?? path.join(dir, 'web-test'));
const loads = Number(args.loads ?? 5);
fs.mkdirSync(out, { recursive: true });

const launch = launchOptions(args.chromium);
const browser = await chromium.launch(launch);
// Chromium installs nothing from an incognito profile: the player's own session gets a
// profile on disk.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'critter-web-profile-'));
const { server, url } = await serve(dir);

// The game's own cost of a frame (input, scene, draw calls), summed over the probes made
// while a level is played.
const play = { frames: 0, msSum: 0, maxMs: 0, counting: false };
onProbe((p) => {
    if (play.counting && p.state === 'Ingame') {
        play.frames += p.frames;
        play.msSum += p.frameMs * p.frames;
        play.maxMs = Math.max(play.maxMs, p.frameMaxMs);
    }
});

let pacing = null;  // game frames a second on an emulated 120 Hz display
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The page's audio contexts' states (Emscripten's OpenAL keeps one per AL context).
const audioStates = (page) => page.evaluate(() => Object.values(AL.contexts).filter(Boolean)
    .map((c) => c.audioCtx.state));

// A hidden page as browsers report it: visibilityState and hidden change, then the event
// fires on the document. Headless Chromium never hides a page by itself.
async function setHidden(page, hidden) {
    await page.evaluate((h) => {
        Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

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

    // --- a thin network: the loading screen counts up, the home screen comes before the
    // board pictures and takes no tap until they are in --------------------------------
    {
        const context = await browser.newContext(phone);
        const page = await context.newPage();
        const log = watch(page);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
            offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
        });
        await page.goto(url, { waitUntil: 'commit' });
        const shown = await page.waitForFunction(() => {
            const t = document.querySelector('#loading .percent');
            const n = t && Number.parseInt(t.textContent, 10);
            return n >= 20 && n < 100 ? t.textContent : null;
        }, null, { timeout: 30000, polling: 50 });
        const percent = await shown.jsonValue();
        await page.screenshot({ path: path.join(out, 'loading.png') });
        // A screen reader hears the bar by name, at the percent it shows (read at one moment:
        // the count goes on).
        const bar = await page.evaluate(() => {
            const b = document.getElementById('loading');
            return { role: b?.getAttribute('role'), name: b?.getAttribute('aria-label'),
                now: b?.getAttribute('aria-valuenow'), shown: b?.querySelector('.percent').textContent };
        });
        if (bar.role !== 'progressbar' || !bar.name || `${bar.now} %` !== bar.shown) {
            fail(`the loading bar is not a named progress bar at the percent it shows: ${JSON.stringify(bar)}`);
        }
        const title = await page.textContent('#loading .title');
        if (title !== 'Critter Link' || !/^\d+ %$/.test(percent)) fail(`the loading screen shows "${title}", "${percent}"`);
        await log.waitFor(/critter-web: first frame/, 30000);
        let p = await until(page, 'the home screen before the pictures', (q) => q.state === 'Home' && q.play, 10000);
        if (log.lines.some((l) => /pictures in/.test(l))) fail('the board pictures came with the first frame, not behind it');
        await tap(page, p.play, 'the play button while the pictures load');
        await page.waitForTimeout(400);
        p = await probe(page);
        if (!log.lines.some((l) => /pictures in/.test(l)) && p.state !== 'Home') {
            fail(`a tap left the home screen before the board pictures were in: ${JSON.stringify(p)}`);
        }
        await log.waitFor(/critter-web: pictures in/, 30000);
        // The music comes last, in a package of its own, and is not in the first one.
        await log.waitFor(/critter-web: music in/, 30000);
        const order = ['first frame', 'pictures in', 'music in'].map((w) => log.lines.findIndex((l) => l.includes(`critter-web: ${w}`)));
        if (!(order[0] < order[1] && order[1] < order[2])) fail(`the music did not come after the first frame and the pictures: ${order}`);
        const music = fs.readFileSync(path.join(dir, 'web-assets', 'music', 'sounds', 'SoundBG.ogg'));
        if (fs.readFileSync(path.join(dir, 'site', 'critter-link.data')).includes(music)) fail('the first package holds the music');
        await context.close();
    }

    // --- a person plays, in a profile of their own ----------------------------------
    const context = await chromium.launchPersistentContext(profile, { ...launch, ...phone });
    const page = context.pages()[0] ?? await context.newPage();
    const log = watch(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    await log.waitFor(/critter-web: first frame/);
    // Before the test's first look into the page: Chromium counts each of its evaluations as
    // the player's activation, and music begun after one would start its sound with no tap.
    await log.waitFor(/critter-web: music in/, 30000);
    const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    if (canvas.width !== 1170 || canvas.height !== 2532 || canvas.cssWidth !== 390 || canvas.cssHeight !== 844) {
        fail(`the canvas is not the phone's full screen at its pixel density: ${JSON.stringify(canvas)}`);
    }
    let p = await until(page, 'the home screen', (q) => q.state === 'Home' && !q.fading && q.play);
    // A page cannot close itself: the web's home screen has no Exit button.
    if (p.exit) fail(`the home screen shows an Exit button on the web at ${JSON.stringify(p.exit)}`);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(out, 'home.png') });

    // --- page basics: a description, zoom left to the player (the canvas alone stops it),
    // a named canvas, the cards in the game's own font from the site, cream bands ---------
    {
        const basics = await page.evaluate(async () => {
            const c = document.getElementById('canvas');
            // A face that cannot load rejects here; its status below says so.
            await document.fonts.load('700 16px Quicksand').catch(() => {});
            const faces = [...document.fonts];
            return {
                description: document.querySelector('meta[name="description"]')?.content ?? '',
                viewport: document.querySelector('meta[name="viewport"]').content,
                canvasRole: c.getAttribute('role'),
                canvasName: c.getAttribute('aria-label'),
                canvasTouch: getComputedStyle(c).touchAction,
                faces: faces.map((f) => ({ family: f.family, status: f.status })),
                cardFont: getComputedStyle(document.querySelector('#failure .title')).fontFamily,
                bands: getComputedStyle(document.documentElement).backgroundColor,
            };
        });
        const problems = [];
        if (basics.description.split(' ').length < 6) problems.push('no meta description');
        if (/maximum-scale|user-scalable/.test(basics.viewport)) problems.push('the viewport stops zoom');
        if (basics.canvasTouch !== 'none') problems.push('the canvas lets a pinch zoom the page');
        if (basics.canvasRole !== 'application' || !basics.canvasName) problems.push('the canvas has no accessible name');
        if (!basics.faces.some((f) => f.family === 'Quicksand' && f.status === 'loaded')) problems.push('no Quicksand face loads from the site');
        if (!/^Quicksand\b/.test(basics.cardFont)) problems.push('the cards do not name Quicksand first');
        if (basics.bands !== 'rgb(255, 244, 223)') problems.push('the bands are not the game\'s cream');
        if (problems.length) fail(`page basics: ${problems.join('; ')}: ${JSON.stringify(basics)}`);
    }

    // --- installable: no installability errors, every manifest icon loads at its size ---
    await log.waitFor(/critter-web: offline ready/, 60000);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail(`Chromium would not install the app: ${JSON.stringify(installabilityErrors)}`);
    const icons = await page.evaluate(async () => {
        const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const extra = ['icons/apple-touch-icon.png', 'icons/favicon-32.png'].map((src) => ({ src, sizes: '' }));
        return Promise.all([...manifest.icons, ...extra].map((icon) => new Promise((resolve) => {
            const img = new Image();
            img.onload = () => resolve({ ...icon, got: `${img.naturalWidth}x${img.naturalHeight}` });
            img.onerror = () => resolve({ ...icon, got: 'error' });
            img.src = icon.src;
        })));
    });
    const badIcons = icons.filter((i) => i.got === 'error' || (i.sizes && i.sizes !== i.got));
    const purposes = new Set(icons.map((i) => i.purpose));
    if (badIcons.length || !purposes.has('any') || !purposes.has('maskable')) {
        fail(`the manifest's icons do not all load at their sizes: ${JSON.stringify(icons)}`);
    }

    await tap(page, p.play, 'the play button');
    await log.waitFor(/critter-web: audio running/, 10000);
    // The music, arrived behind the pictures, loops: a playing, looping source holding
    // a clip far longer than any effect.
    await page.waitForFunction(() => Object.values(AL.contexts).filter(Boolean).flatMap((c) => Object.values(c.sources))
        .some((src) => src.state === 0x1012 && src.looping && src.bufQueue.some((b) => b.audioBuf && b.audioBuf.duration > 10)),
    null, { timeout: 10000 }).catch(() => fail('the music does not play once it is in'));
    p = await until(page, 'the level selection', (q) => q.state === 'Select' && !q.fading && q.cell);
    await tap(page, p.cell, 'the open level cell');
    p = await until(page, 'the level to open for taps', (q) => q.state === 'Ingame' && q.allowButton && !q.fading);
    await page.screenshot({ path: path.join(out, 'level.png') });
    const pairs = p.pairs;

    // --- a pinch selects nothing: the second finger lands before the first one's press
    // counts, on the tile the first is on --------------------------------------------------
    // The two fingers land in one task of the page, as the browser hands them over when
    // they come together; the game must not take the first one's press on its own. (Sent
    // over CDP one by one, a loaded machine can hold the second back past the game's 90 ms.)
    const tile = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._critter_web_next_tap())));
    if (!tile) fail('no tile to pinch on');
    await page.evaluate(([x, y]) => {
        const canvas = document.getElementById('canvas');
        const r = canvas.getBoundingClientRect();
        const finger = (id, dx, dy) => new Touch({ identifier: id, target: canvas, clientX: r.left + x + dx,
            clientY: r.top + y + dy, pageX: r.left + x + dx, pageY: r.top + y + dy, radiusX: 5, radiusY: 5, force: 1 });
        const send = (type, touches, changed) => canvas.dispatchEvent(new TouchEvent(type, {
            touches, targetTouches: touches, changedTouches: changed, bubbles: true, cancelable: true }));
        const a = finger(1, 0, 0);
        const b = finger(2, 60, 80);
        send('touchstart', [a], [a]);
        send('touchstart', [a, b], [b]);
        const a2 = finger(1, -20, -30);
        const b2 = finger(2, 80, 110);
        send('touchmove', [a2, b2], [a2, b2]);
        send('touchend', [], [a2, b2]);
    }, tile);
    await page.waitForTimeout(500);
    p = await probe(page);
    if (p.selected || p.removed !== 0) fail(`a pinch selected a tile: ${JSON.stringify(p)}`);

    play.counting = true;
    await playPairs(page, log, pairs);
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

    // --- stored progress stays: the first win asks Chromium (which never prompts) to keep
    // the storage, in one line; a storage that throws on read, or on write, leaves a game
    // that plays, with one line and no page error. The second also stands in for Firefox
    // (no userAgentData, the permission at "prompt"), where a returning player's page must
    // not put the question ---------------------------------------------------------------
    {
        const asked = log.lines.filter((l) => /critter-web: persistent storage/.test(l));
        const won = log.lines.findIndex((l) => l.includes(`pairs removed ${pairs} of ${pairs}`));
        if (asked.length !== 1 || log.lines.indexOf(asked[0]) < won ||
            !/persistent storage (granted|refused by the browser|already granted)$/.test(asked[0])) {
            fail(`the first win did not ask once for persistent storage: ${JSON.stringify(asked)}`);
        }
        console.log(`play-test: Chromium, after the first win: ${asked[0]}`);
        const refusing = [
            // A returning player's level 2, which the game must not overwrite with its defaults.
            ['read', /prefs: local storage refuses to be read; progress lasts this visit only/, () => {
                localStorage.setItem('maxlevel', '2');
                const get = Storage.prototype.getItem;
                window.storedMaxLevel = () => get.call(localStorage, 'maxlevel');
                Storage.prototype.getItem = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
            }],
            ['write', /prefs: local storage refused to store progress; it lasts this visit only/, () => {
                localStorage.setItem('maxlevel', '2');
                Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
                Object.defineProperty(Navigator.prototype, 'userAgentData', { get: () => undefined });
                const query = Permissions.prototype.query;
                Permissions.prototype.query = function (d) {
                    return d?.name === 'persistent-storage' ? Promise.resolve({ state: 'prompt' }) : query.call(this, d);
                };
                window.persistCalls = 0;
                StorageManager.prototype.persist = async () => { ++window.persistCalls; return false; };
            }],
        ];
        // Side by side: most of each is the game's own fades, which wait on the clock.
        await Promise.all(refusing.map(async ([what, line, refuse]) => {
            // The phone's layout at one device pixel per CSS pixel: a ninth of the drawing.
            const sctx = await browser.newContext({ ...phone, deviceScaleFactor: 1 });
            await sctx.addInitScript(refuse);
            const spage = await sctx.newPage();
            const slog = watch(spage);
            await spage.goto(url);
            await slog.waitFor(/critter-web: pictures in/, 20000);
            const q = await openLevel(spage);
            const r = await playPairs(spage, slog, q.pairs, (x) => x.removed >= 1);
            if (r.removed < 1) fail(`with local storage refusing the ${what} no pair was removed: ${JSON.stringify(r)}`);
            const said = slog.lines.filter((l) => /^prefs: /.test(l));
            if (said.length !== 1 || !line.test(said[0])) fail(`local storage refusing the ${what} was not said in one line: ${JSON.stringify(said)}`);
            const bad = [...slog.lines.filter((l) => /pageerror|Aborted|RuntimeError/.test(l)),
                ...slog.warnings.filter((l) => !line.test(l) && !/AudioContext was not allowed to start/.test(l))];
            if (bad.length) fail(`with local storage refusing the ${what} the page reported:\n${bad.join('\n')}`);
            if (what === 'read' && await spage.evaluate(() => window.storedMaxLevel()) !== '2') {
                fail('a page that could not read local storage wrote over the stored progress');
            }
            if (what === 'write') {
                const prompt = await slog.waitFor(/critter-web: persistent storage (.+)/, 5000);
                const calls = await spage.evaluate(() => window.persistCalls);
                if (prompt[1] !== 'not asked: the browser would prompt' || calls !== 0) {
                    fail(`where the browser would prompt, persistent storage was asked for: "${prompt[0]}", ${calls} calls`);
                }
            }
            await sctx.close();
        }));
    }
    log.clear();
    await page.reload();
    await log.waitFor(/critter-web: first frame/);
    await log.waitFor(/critter-web: pictures in/, 20000);
    p = await until(page, 'the home screen after the reload', (q) => q.state === 'Home' && q.play);
    if (p.maxLevel !== 2 || String(p.star1) !== stored.star1) {
        fail(`the reload lost the progress: stored ${JSON.stringify(stored)}, the game has ${JSON.stringify(p)}`);
    }
    // Once the player has played, a browser may let a reloaded page's sound start with no tap
    // the page hears (Chromium does, and an installed app may): hiding and showing the page
    // must still bring that sound back.
    const started = await page.evaluate(() => Promise.race([
        Promise.all(Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.resume())).then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), 3000)),
    ]));
    if (!started) fail(`the reloaded page's sound could not be started before a tap: ${await audioStates(page)}`);

    // --- insets: in a notched phone's standalone window the game keeps out of them ---
    const insets = { top: 47, bottom: 34, left: 0, right: 0 };
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await page.waitForTimeout(300);
    const laidOut = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { top: r.top, bottom: r.bottom };
    });
    if (laidOut.top !== insets.top || laidOut.bottom !== 844 - insets.bottom) {
        fail(`the canvas does not keep out of the safe-area insets ${JSON.stringify(insets)}: ${JSON.stringify(laidOut)}`);
    }

    // --- hidden: a level in play pauses as its pause button does, the sound stops --
    p = await openLevel(page);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(out, 'insets.png') });
    if (!(await audioStates(page)).every((st) => st === 'running')) {
        fail(`the sound is not running before the page is hidden: ${await audioStates(page)}`);
    }
    await setHidden(page, true);
    p = await until(page, 'the hidden page to pause the level', (q) => q.paused && q.pauseShown && !q.fading, 10000);
    await log.waitFor(/critter-web: audio suspended/, 5000);
    const hiddenAudio = await audioStates(page);
    if (hiddenAudio.some((st) => st !== 'suspended')) fail(`the hidden page still plays sound: ${hiddenAudio}`);
    log.clear();
    await setHidden(page, false);
    await log.waitFor(/critter-web: audio running/, 5000);
    await page.waitForTimeout(300);
    p = await probe(page);
    if (!p.paused || !p.pauseShown || p.state !== 'Ingame') fail(`back on the page the pause screen is not up: ${JSON.stringify(p)}`);
    await page.screenshot({ path: path.join(out, 'pause.png') });
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 0, left: 0, right: 0 } });

    // --- offline: the installed app plays on, from its own cache, with the progress --
    await context.setOffline(true);
    await playsOnOffline(page, log, () => page.reload());
    await context.setOffline(false);

    // --- back: in the game it is the game's back key; on the home screen it leaves --
    await page.evaluate(() => history.back());
    p = await until(page, 'back to pause the level', (q) => q.paused && q.pauseShown && !q.fading, 10000);
    if (page.url() !== url) fail(`back in a level left the page for ${page.url()}`);
    log.clear();
    await page.reload();
    await log.waitFor(/critter-web: pictures in/, 20000);
    p = await until(page, 'the home screen', (q) => q.state === 'Home' && !q.fading && q.play);
    await page.touchscreen.tap(20, 420);  // a gesture on the background, so back is the game's
    await page.waitForTimeout(300);
    await page.evaluate(() => history.back());
    await page.waitForURL((u) => u.href !== url, { timeout: 10000 }).catch(() => {
        fail('back on the home screen stayed on the page');
    });

    if (log.errors.length) fail(`the page reported errors:\n${log.errors.join('\n')}`);
    // The game's information lines are console info; Chromium's own notice that audio
    // waits for a gesture is the one warning a first visit has.
    const warned = log.warnings.filter((l) => !/AudioContext was not allowed to start/.test(l));
    if (warned.length) fail(`the page wrote warnings or errors to the console:\n${warned.join('\n')}`);
    await context.close();

    // --- a 120 Hz display: animation frames twice as often, the game keeps to 60 ---
    {
        const fast = await browser.newContext(phone);
        await fast.addInitScript(() => {
            window.rafCalls = 0;
            window.requestAnimationFrame = (fn) => setTimeout(() => { ++window.rafCalls; fn(performance.now()); }, 1000 / 120);
        });
        const fpage = await fast.newPage();
        const flog = watch(fpage);
        await fpage.goto(url);
        await flog.waitFor(/critter-web: first frame/);
        await fpage.waitForTimeout(500);
        await probe(fpage);  // restarts the frame count
        const calls0 = await fpage.evaluate(() => window.rafCalls);
        const t0 = Date.now();
        await fpage.waitForTimeout(2000);
        const f = await probe(fpage);
        const seconds = (Date.now() - t0) / 1000;
        const calls = (await fpage.evaluate(() => window.rafCalls)) - calls0;
        const gameRate = f.frames / seconds;
        pacing = { displayHz: calls / seconds, gameHz: gameRate };
        // A loaded machine runs the emulated display's timers late, so what is checked is
        // against the rate the display reached: never over 60 game frames a second, and no
        // frame dropped beyond what that cap takes (at least every other display frame).
        if (f.frames > 60 * seconds + 3) {
            fail(`on a ${calls / seconds} Hz display the game ran ${gameRate} frames a second`);
        }
        if (f.frames < calls / 2 - 3) {
            fail(`on a ${calls / seconds} Hz display the game ran only ${f.frames} of ${calls} frames`);
        }
        if (calls / seconds < 66) {
            console.log(`play-test: the machine gave the emulated 120 Hz display only ${calls / seconds} Hz, too slow to show the 60 a second cap`);
        }
        await fast.close();
    }

    // --- a phone on its side: the card asks to turn it back, and a level in play under it
    // pauses as on a hidden page; turned back upright, the pause screen is up ------------
    {
        const side = await browser.newContext(phone);
        const spage = await side.newPage();
        const slog = watch(spage);
        await spage.goto(url);
        await slog.waitFor(/critter-web: pictures in/, 20000);
        await openLevel(spage);
        await spage.setViewportSize({ width: 844, height: 390 });
        // The card follows the page's media query, whose change comes with the next frame.
        await spage.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none', null,
            { timeout: 5000 }).catch(() => {});
        const turn = await spage.evaluate(() => {
            const card = document.getElementById('turn');
            return { display: getComputedStyle(card).display, text: card.textContent };
        });
        if (turn.display === 'none' || !/Turn your phone/.test(turn.text)) fail(`no "turn your phone" card on its side: ${JSON.stringify(turn)}`);
        await until(spage, 'the turn card to pause the level', (q) => q.paused && q.pauseShown && !q.fading, 10000);
        await spage.screenshot({ path: path.join(out, 'turn.png') });
        await spage.setViewportSize(phone.viewport);
        await spage.waitForTimeout(500);
        const p = await probe(spage);
        if (!p.paused || !p.pauseShown || p.state !== 'Ingame') fail(`turned upright again the pause screen is not up: ${JSON.stringify(p)}`);
        await spage.screenshot({ path: path.join(out, 'turned-back.png') });
        await side.close();
    }

    // --- a desktop mouse: the press lands on the canvas, the release wherever it comes up
    const desk = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const dpage = await desk.newPage();
    const dlog = watch(dpage);
    await dpage.goto(url);
    await dlog.waitFor(/critter-web: first frame/);
    if (await dpage.evaluate(() => getComputedStyle(document.getElementById('turn')).display) !== 'none') {
        fail('a wide desktop window shows the "turn your phone" card');
    }
    const box = await dpage.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top];
    });
    const onPage = (pt) => [box[0] + pt[0], box[1] + pt[1]];
    await dlog.waitFor(/critter-web: pictures in/, 20000);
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
    // The same page by keys: P pauses, Enter presses Resume (where the ring starts), an arrow
    // shows the board cursor and Space chooses the tile under it.
    await until(dpage, 'the level open for taps', (q) => q.state === 'Ingame' && q.allowButton && !q.fading, 20000);
    await dpage.keyboard.press('p');
    await until(dpage, 'the pause screen by the P key', (q) => q.pauseShown && !q.fading, 10000);
    await dpage.keyboard.press('Enter');
    await until(dpage, 'the level again by Enter', (q) => !q.pauseShown && !q.paused && q.allowButton && !q.fading, 10000);
    await dpage.keyboard.press('ArrowRight');
    await dpage.keyboard.press('Space');
    await until(dpage, 'a tile chosen by the keyboard', (q) => q.selected, 5000);
    await dpage.screenshot({ path: path.join(out, 'keys-cursor.png') });
    const deskErrors = dlog.lines.filter((l) => /pageerror|Aborted|RuntimeError/.test(l));
    if (deskErrors.length) fail(`the desktop page reported errors:\n${deskErrors.join('\n')}`);
    await desk.close();

    // --- an upright tablet is all game, fitted by the game; a landscape desktop gets bars
    for (const [width, height, bars] of [[768, 1024, false], [820, 1180, false], [1280, 720, true]]) {
        const fit = await browser.newContext({ viewport: { width, height } });
        const fpage = await fit.newPage();
        const flog = watch(fpage);
        await fpage.goto(url);
        await flog.waitFor(/critter-web: first frame/);
        const f = await until(fpage, `the home screen at ${width}x${height}`, (q) => q.state === 'Home' && !q.fading && q.play);
        const r = await fpage.evaluate(() => {
            const b = document.getElementById('canvas').getBoundingClientRect();
            return { left: b.left, width: b.width, height: b.height };
        });
        const view = bars ? (height * 55) / 72 : width;
        if (Math.abs(r.width - view) > 1 || Math.abs(r.left - (width - view) / 2) > 1 || r.height !== height) {
            fail(`at ${width}x${height} the canvas is ${JSON.stringify(r)}, not ${view} wide${bars ? ' between bars' : ' across the page'}`);
        }
        // The game lays its screens out across the whole canvas: the play button is centred.
        if (Math.abs(f.play[0] - r.width / 2) > 2) fail(`at ${width}x${height} the play button is at ${f.play}`);
        await fpage.screenshot({ path: path.join(out, `fit-${width}x${height}.png`) });
        await fit.close();
    }

    // --- a data package changed on its way (one byte) is refused before the game sees it:
    // the page's error card, a console line naming it, and no frame or pictures from it
    for (const [name, before] of [['critter-link.data', null], ['pictures.data', /critter-web: first frame/]]) {
        const bad = await browser.newContext(phone);
        await bad.route(`**/${name}`, async (route) => {
            const response = await route.fetch();
            const body = Buffer.from(await response.body());
            body[body.length >> 1] ^= 0x5a;
            await route.fulfill({ response, body });
        });
        const bpage = await bad.newPage();
        const blog = watch(bpage);
        await bpage.goto(url);
        if (before) await blog.waitFor(before, 30000);
        await blog.waitFor(new RegExp(`critter-web: ${name.replace('.', '\\.')} is not the build's`), 30000);
        await bpage.waitForFunction(() => !document.getElementById('failure').hidden &&
            /arrived damaged/.test(document.getElementById('failure').textContent), null, { timeout: 10000 });
        await bpage.waitForTimeout(500);
        const went = blog.lines.filter((l) => before ? /pictures in/.test(l) : /first frame|pictures in/.test(l));
        if (went.length) fail(`the page used a changed ${name}: ${went.join('; ')}`);
        await bpage.screenshot({ path: path.join(out, `refused-${name.replace('.', '-')}.png`) });
        await bad.close();
    }

    // --- the music's package refused: the game plays on silently, with no card and one line
    {
        const quiet = await browser.newContext(phone);
        await quiet.route('**/music.data', (route) => route.abort());
        const qpage = await quiet.newPage();
        const qlog = watch(qpage);
        await qpage.goto(url);
        await qlog.waitFor(/critter-web: no music/, 30000);
        const q = await until(qpage, 'the home screen without music', (x) => x.state === 'Home' && !x.fading && x.play, 10000);
        await tap(qpage, q.play, 'the play button without music');
        await until(qpage, 'the level selection without music', (x) => x.state === 'Select' && !x.fading, 10000);
        const card = await qpage.evaluate(() => !document.getElementById('failure').hidden);
        const said = qlog.warnings.filter((l) => !/AudioContext|Failed to load resource/.test(l));
        if (card || said.length !== 1 || !/no music/.test(said[0])) {
            fail(`a failed music download is not one quiet line: card ${card}, ${JSON.stringify(said)}`);
        }
        await quiet.close();
    }

    // --- a landscape desktop: the pause card's shade reaches over the bars beside the
    // canvas, which are the page's; in play they keep their own tone --------------------
    {
        const wide = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
        const vpage = await wide.newPage();
        const vlog = watch(vpage);
        await vpage.goto(url);
        await vlog.waitFor(/critter-web: pictures in/, 20000);
        const barShade = () => vpage.evaluate(() => getComputedStyle(document.body).backgroundColor);
        await openLevel(vpage);
        if ((await barShade()) !== 'rgba(0, 0, 0, 0)') fail(`in play the bars are shaded: ${await barShade()}`);
        await vpage.evaluate(() => history.back());
        await until(vpage, 'back to pause the level at 1280x720', (q) => q.paused && q.pauseShown && !q.fading, 10000);
        // The card's shade: the game's dim colour (0.14, 0.08, 0.04 at 62 %).
        if ((await barShade()) !== 'rgba(36, 20, 10, 0.62)') fail(`paused, the bars are not shaded as the game: ${await barShade()}`);
        await vpage.screenshot({ path: path.join(out, 'veil-1280x720.png') });
        await wide.close();
    }

    const sizes = {};
    for (const f of ['critter-link.wasm', 'critter-link.js', 'critter-link.data', 'critter-link.html', 'pictures.data']) {
        const file = path.join(dir, 'site', f);
        sizes[f] = { raw: fs.statSync(file).size, br: fs.statSync(`${file}.br`).size };
    }
    const figures = {
        firstFrameMs: { median: median(firstFrames), all: firstFrames },
        sizes,
        gameFrameMs: { mean: play.frames ? play.msSum / play.frames : null, max: play.maxMs, frames: play.frames },
        browserFrameMs: { median: median(rafMs), max: Math.max(...rafMs) },
        pacingOn120Hz: pacing,
        pairsRemovedByTouch: pairs,
        canvas,
    };
    fs.writeFileSync(path.join(out, 'figures.json'), `${JSON.stringify(figures, null, 2)}\n`);
    console.log(`web figures: ${JSON.stringify(figures)}`);
    console.log(`screenshots in ${out}: loading, home, level, win, insets, pause, turn, turned-back, fit-WxH, veil-1280x720, refused-*-data (.png)`);
    console.log('1 passed, 0 failed');
} finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
}
