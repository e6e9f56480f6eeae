// The home screen's first tap, made while the board pictures are still on their way: the
// pictures' package is held back at the server's door, Play is tapped on the home screen,
// and the press must show (the game holds the finger on the button) while the home screen
// stays put; once the package is let through, the tap must be carried out (the level
// selection opens) exactly once, with nothing else tapped. Screenshots of the held press
// and of the selection go to --out (held-tap-*.png).
//   node web/held-tap-test.mjs --dir BUILD_DIR --out DIR [--chromium PATH]
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { chromium, fail, launchOptions, parseArgs, phone, probe, tap, until, watch } from './page-driver.mjs';

const args = parseArgs(process.argv);
const dir = path.resolve(args.dir ?? 'build/web');
const out = path.resolve(args.out ?? path.join(dir, 'web-test'));
fs.mkdirSync(out, { recursive: true });

// Long enough for a tap the game had already carried out to show its fade (ms).
const kHeldMs = 1500;

const { server, url } = await serve(dir);
const browser = await chromium.launch(launchOptions(args.chromium));
try {
    const context = await browser.newContext(phone);
    const held = [];
    await context.route('**/pictures.data', (route) => { held.push(route); });
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(url);
    await log.waitFor(/critter-web: first frame/);
    const home = await until(page, 'the home screen', (q) => q.state === 'Home' && !q.fading && q.play);
    await until(page, "the pictures' download on its way", () => held.length > 0, 10000);

    await tap(page, home.play, 'the play button');
    await log.waitFor(/critter-web: press kept until the pictures are in/, 10000);
    await page.waitForTimeout(kHeldMs);
    const waiting = await probe(page);
    if (!waiting.held) fail(`the tap on Play shows no press while the pictures load: ${JSON.stringify(waiting)}`);
    if (waiting.state !== 'Home' || waiting.fading) {
        fail(`the tap on Play acted before the pictures were in: ${JSON.stringify(waiting)}`);
    }
    if (log.lines.some((l) => /pictures in/.test(l))) fail('the pictures came in although the test held them back');
    await page.screenshot({ path: path.join(out, 'held-tap-pressed.png') });

    // A second tap while the first waits is not a second press.
    await tap(page, home.play, 'the play button again');
    for (const route of held) await route.continue();
    await context.unroute('**/pictures.data');
    await log.waitFor(/critter-web: pictures in/, 30000);
    const chosen = await until(page, 'the level selection after the kept tap', (q) => q.state === 'Select' && !q.fading, 15000);
    if (chosen.held) fail(`the kept tap's finger is still down after it was carried out: ${JSON.stringify(chosen)}`);
    await page.waitForTimeout(500);
    const after = await probe(page);
    if (after.state !== 'Select') fail(`the kept tap was carried out more than once: ${JSON.stringify(after)}`);
    await page.screenshot({ path: path.join(out, 'held-tap-selection.png') });
    const errors = log.warnings.filter((w) => w.startsWith('error'));
    if (errors.length) fail(`the page logged errors:\n${errors.join('\n')}`);
    console.log('1 passed, 0 failed');
} finally {
    await browser.close();
    server.close();
}
