// The browser build's failures, each with a way out: every download the page makes is
// blocked in turn (refused; the data and the pictures also left hanging until the page gives
// up on them), the code is served broken, the graphics context is lost, and Chromium starts
// once with no WebGL 2. Each must show the page's card naming the cause in plain words with
// a Retry button; then the fault is lifted, Retry pressed, and the game must reach its home
// screen and take a tap (Play opens the level selection), the board pictures in.
// Screenshots of each card (failure-<case>.png) go to --out.
//   node web/failure-test.mjs --dir BUILD_DIR --out DIR [--chromium PATH]
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { chromium, fail, launchOptions, parseArgs, phone, tap, until, watch } from './page-driver.mjs';

const args = parseArgs(process.argv);
const dir = path.resolve(args.dir ?? 'build/web');
const out = path.resolve(args.out ?? path.join(dir, 'failure-test'));
fs.mkdirSync(out, { recursive: true });

// How long the page waits on a download that brings nothing before it gives up (ms), and
// what the test allows beyond that.
const kStallMs = 20000;
const kCardMs = 15000;

const { server, url } = await serve(dir);
const browser = await chromium.launch(launchOptions(args.chromium));

// The card up, with `words` in it and a Retry button; its screenshot taken.
async function expectCard(page, name, words, ms = kCardMs) {
    const card = page.locator('#failure');
    await card.waitFor({ state: 'visible', timeout: ms }).catch(() => {
        fail(`${name}: no failure card within ${ms} ms`);
    });
    const text = await page.textContent('#failure .why');
    if (!words.test(text)) fail(`${name}: the card says "${text}", not ${words}`);
    const retry = page.getByRole('button', { name: 'Retry' });
    if (!(await retry.isVisible())) fail(`${name}: the card has no Retry button`);
    await page.waitForTimeout(300);  // past the button's first paint
    await page.screenshot({ path: path.join(out, `failure-${name}.png`) });
    return retry;
}

// The home screen up with its pictures, and a tap on Play taken.
async function expectPlayable(page, log, name) {
    await log.waitFor(/critter-web: pictures in/, 30000).catch(() => {
        fail(`${name}: after Retry the pictures never came; the page said:\n${log.lines.slice(-12).join('\n')}`);
    });
    const p = await until(page, `${name}: the home screen after Retry`, (q) => q.state === 'Home' && !q.fading && q.play, 30000);
    await tap(page, p.play, 'the play button');
    await until(page, `${name}: the level selection after Retry`, (q) => q.state === 'Select', 10000);
    if (await page.locator('#failure').isVisible()) fail(`${name}: the card is still up on a game that plays`);
}

// One case in a context of its own: `block` sets the fault up and returns what lifts it;
// `before` is a console line the page reaches before the fault shows.
async function blocked(name, { block, words, before = null, cardMs = kCardMs }) {
    const context = await browser.newContext(phone);
    try {
        const lift = await block(context);
        const page = await context.newPage();
        const log = watch(page);
        await page.goto(url);
        if (before) await log.waitFor(before, 30000);
        const retry = await expectCard(page, name, words, cardMs);
        await lift();
        await retry.click();
        await expectPlayable(page, log, name);
        return page;
    } finally {
        await context.close();
    }
}

const refuse = (file) => async (context) => {
    const pattern = `**/${file}`;
    await context.route(pattern, (route) => route.abort('internetdisconnected'));
    return () => context.unroute(pattern);
};

// A request the server never answers, as on a connection that went quiet; lifting it lets
// the next request through and drops the hung ones.
const hang = (file) => async (context) => {
    const pattern = `**/${file}`;
    const hung = [];
    await context.route(pattern, (route) => { hung.push(route); });
    return async () => {
        await context.unroute(pattern);
        for (const route of hung) await route.abort().catch(() => {});
    };
};

// The graphics taken back by the browser in the middle of play: Retry starts afresh.
async function lostGraphics() {
    const context = await browser.newContext(phone);
    try {
        const page = await context.newPage();
        const log = watch(page);
        await page.goto(url);
        await expectPlayable(page, log, 'lost-graphics (before)');
        await page.evaluate(() => GLctx.getExtension('WEBGL_lose_context').loseContext());
        const retry = await expectCard(page, 'lost-graphics', /took back the game's graphics/);
        log.clear();
        await retry.click();
        await expectPlayable(page, log, 'lost-graphics');
    } finally {
        await context.close();
    }
}

// A browser with WebGL 2 turned off: the card, and Retry reloads the page (to the card
// again, as nothing changed).
async function noWebGl2() {
    const noGl = await chromium.launch(launchOptions(args.chromium, ['--disable-webgl2']));
    try {
        const page = await (await noGl.newContext(phone)).newPage();
        const log = watch(page);
        await page.goto(url);
        const retry = await expectCard(page, 'no-webgl2', /cannot show the game's graphics \(WebGL 2\)/);
        if (!log.lines.some((l) => /no WebGL 2 context/.test(l))) fail('no WebGL 2: the game did not log why it stopped');
        const reloaded = page.waitForEvent('load', { timeout: 10000 });
        await retry.click();
        await reloaded;
        await expectCard(page, 'no-webgl2', /cannot show the game's graphics/);
    } finally {
        await noGl.close();
    }
}

try {
    const started = Date.now();
    // All at once: most of each case is waiting (the hanging download waits out the page's
    // patience), and each has a context of its own.
    const cases = [
        blocked('stalled-data', {
            block: hang('critter-link.data'),
            words: /could not download its data\. Check your connection\./,
            cardMs: kStallMs + kCardMs,
        }),
        blocked('stalled-pictures', {
            block: hang('pictures.data'),
            before: /critter-web: first frame/,
            words: /could not download its pictures\. Check your connection\./,
            cardMs: kStallMs + kCardMs,
        }),
        blocked('no-data', { block: refuse('critter-link.data'), words: /could not download its data\. Check your connection\./ }),
        blocked('no-code', { block: refuse('critter-link.wasm'), words: /could not download its program\. Check your connection\./ }),
        blocked('no-pictures', {
            block: refuse('pictures.data'),
            before: /critter-web: first frame/,
            words: /could not download its pictures\. Check your connection\./,
        }),
        blocked('broken-code', {
            block: async (context) => {
                await context.route('**/critter-link.wasm', (route) => route.fulfill({
                    status: 200, contentType: 'application/wasm', body: Buffer.from('\0asm not a module'),
                }));
                return () => context.unroute('**/critter-link.wasm');
            },
            words: /This browser cannot run the game\./,
        }),
        lostGraphics(),
        noWebGl2(),
    ];
    await Promise.all(cases);
    console.log(`failure-test: ${cases.length} cases in ${((Date.now() - started) / 1000).toFixed(1)} s; cards in ${out}`);
    console.log('1 passed, 0 failed');
} finally {
    await browser.close();
    server.close();
}
