// The browser build's update test: a deploy through a host that sends
// "Cache-Control: max-age=600". The built site is served and launched in Debian's Chromium
// until its service worker holds it; the site's files are then replaced by a second build
// (its page and module changed, so a build id of its own, laid out by web/pwa.mjs as the build
// lays out its own); the app is launched again, as a player reopens it, and again. That third
// launch must run the second build's page and module, with the second build's cache the only
// one left, every file in it the second build's, never the first's out of the HTTP cache.
// A screenshot of each launch goes to --out (update-launch-N.png).
//   node web/update-test.mjs --dir BUILD_DIR --out DIR [--chromium PATH]
// playwright-core is found through NODE_PATH (installed by web/run-test.sh).
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';
import { chromium, fail, launchOptions, parseArgs, phone } from './page-driver.mjs';

const args = parseArgs(process.argv);
const dir = path.resolve(args.dir ?? 'build/web');
const out = path.resolve(args.out ?? path.join(dir, 'web-test'));
fs.mkdirSync(out, { recursive: true });

const launch = launchOptions(args.chromium);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'critter-update-'));
const profile = path.join(work, 'profile');
const site = (build) => path.join(build, 'site');
const buildId = (build) => fs.readFileSync(path.join(site(build), 'build-id.txt'), 'utf8').trim();

// The second build: the first's own files (those its site holds as they came from the
// compiler), with a mark in the page and one the module sets as it runs.
const second = path.join(work, 'second');
fs.mkdirSync(second);
for (const f of fs.readdirSync(site(dir))) {
    if (fs.statSync(path.join(dir, f), { throwIfNoEntry: false })?.isFile()) {
        fs.copyFileSync(path.join(dir, f), path.join(second, f));
    }
}
fs.cpSync(path.join(dir, 'icons'), path.join(second, 'icons'), { recursive: true });
const secondPage = path.join(second, 'critter-link.html');
const html = fs.readFileSync(secondPage, 'utf8');
if (html.split('</head>').length !== 2) fail('critter-link.html does not close its head once');
fs.writeFileSync(secondPage, html.replace('</head>', '<meta name="critter-deploy" content="second">\n</head>'));
fs.appendFileSync(path.join(second, 'critter-link.js'), '\nwindow.critterDeploy = "second";\n');
execFileSync(process.execPath, [path.join(path.dirname(fileURLToPath(import.meta.url)), 'pwa.mjs'),
    '--dir', second, '--tools', path.join(dir, 'web-tools-npm')], { stdio: 'inherit' });
const [firstId, secondId] = [buildId(dir), buildId(second)];
if (firstId === secondId) fail(`the second build kept the first's id ${firstId}`);

// What the host serves; a deploy replaces its files.
const live = path.join(work, 'live');
const deploy = (build) => {
    fs.rmSync(site(live), { recursive: true, force: true });
    fs.cpSync(site(build), site(live), { recursive: true });
};
deploy(dir);
const { server, url } = await serve(live, { cacheControl: 'max-age=600' });

// One launch of the installed app: a browser on the player's profile, the page up to its
// first frame (and `until` a console line, when given); what the running page and module
// are, and the caches the origin holds, each file's SHA-256 by path.
async function open(n, until) {
    const context = await chromium.launchPersistentContext(profile, { ...launch, ...phone });
    const page = context.pages()[0] ?? await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const line = (re) => page.waitForEvent('console', { predicate: (m) => re.test(m.text()), timeout: 60000 });
    const shown = [line(/critter-web: first frame/), until && line(until)];
    await page.goto(url);
    await Promise.all(shown);
    await page.screenshot({ path: path.join(out, `update-launch-${n}.png`) });
    const running = await page.evaluate(() => ({
        page: document.querySelector('meta[name=critter-deploy]')?.content ?? 'first',
        module: window.critterDeploy ?? 'first',
    }));
    if (errors.length) fail(`launch ${n} reported errors:\n${errors.join('\n')}`);
    return { context, page, running };
}

const cached = (page) => page.evaluate(async () => {
    const held = {};
    for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        held[name] = {};
        for (const request of await cache.keys()) {
            const bytes = await (await cache.match(request)).arrayBuffer();
            const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
            held[name][new URL(request.url).pathname.slice(1)] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
        }
    }
    return held;
});

// The new worker is installed behind the running page, which it leaves alone, and its
// cache is there for the next launch.
async function installed(page, id) {
    const ready = () => page.evaluate(async (want) => {
        const registration = await navigator.serviceWorker.getRegistration();
        return Boolean(registration?.waiting) && (await caches.keys()).some((name) => name.includes(want));
    }, id);
    for (const end = Date.now() + 60000; !(await ready());) {
        if (Date.now() > end) fail(`no worker of build ${id} installed within 60 s of the launch after the deploy`);
        await page.waitForTimeout(200);
    }
}

const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

try {
    // --- the first visit: the first build, held by its worker -------------------------
    let { context, page, running } = await open(1, /critter-web: offline ready/);
    if (running.page !== 'first' || running.module !== 'first') fail(`the first launch runs ${JSON.stringify(running)}`);
    const before = Object.keys(await cached(page));
    if (before.length !== 1 || !before[0].includes(firstId)) fail(`after the first visit the caches are ${before}`);
    await context.close();

    // --- the deploy; the next launch still runs the first build, as a page keeps the build
    // it started with, while the second build's worker installs behind it ---------------
    deploy(second);
    ({ context, page, running } = await open(2));
    if (running.page !== running.module) fail(`the launch after the deploy mixes two builds: ${JSON.stringify(running)}`);
    await installed(page, secondId);
    await context.close();

    // --- reopened: the second build runs, from the second build's cache only -----------
    ({ context, page, running } = await open(3, /critter-web: offline ready/));
    if (running.page !== 'second' || running.module !== 'second') {
        fail(`the launch after the update runs the ${running.page} build's page and the ${running.module} build's module`);
    }
    let held = await cached(page);
    for (let tries = 0; Object.keys(held).length > 1 && tries < 50; ++tries) {
        await page.waitForTimeout(200);  // the old cache goes as the new worker activates
        held = await cached(page);
    }
    const names = Object.keys(held);
    if (names.length !== 1 || !names[0].includes(secondId)) fail(`after the update the caches are ${names}`);
    const files = Object.entries(held[names[0]]);
    const stale = files.filter(([file, digest]) => digest !== sha256(path.join(site(second), file)));
    if (stale.length) fail(`the new cache holds files that are not the second build's: ${stale.map(([f]) => f)}`);
    await context.close();
    console.log(`update-test: build ${firstId}, then ${secondId} through max-age=600: the second launch after the ` +
        `deploy runs the new build from its cache alone (${files.length} files, each the new build's)`);
    console.log('1 passed, 0 failed');
} finally {
    server.close();
    fs.rmSync(work, { recursive: true, force: true, maxRetries: 5 });
}
