// The three browser engines the play test runs in, each behind the same small page (what
// web/page-driver.mjs asks of one) and the same session: its pointer, screenshots, reload,
// going offline and what it cannot do. Chromium through Playwright, Firefox ESR through
// Puppeteer over WebDriver BiDi, WebKitGTK's MiniBrowser through WebKitWebDriver over W3C
// WebDriver, under an Xvfb of its own. A browser that is not installed fails its engine.
import { spawn } from 'node:child_process';
import { EventEmitter } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { chromium, fail, launchOptions, phone } from './page-driver.mjs';

const require = createRequire(import.meta.url);

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// A program on PATH, as a player's own install has it.
function onPath(command, what) {
    for (const folder of (process.env.PATH ?? '').split(path.delimiter).filter(Boolean)) {
        const file = path.join(folder, command);
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return file;
        } catch {
            // not in this folder
        }
    }
    return fail(`${what} (${command}) is not on PATH (scripts/setup installs it)`);
}

function executable(file, what) {
    try {
        fs.accessSync(file, fs.constants.X_OK);
    } catch {
        fail(`${what} is not installed at ${file} (scripts/setup installs it)`);
    }
    return file;
}

// MiniBrowser lives beside WebKitGTK's own processes, in a folder named for the API version
// of the library that ships it.
export function findMiniBrowser() {
    const lib = '/usr/lib';
    const found = [];
    for (const arch of fs.readdirSync(lib)) {
        for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
            const file = path.join(lib, arch, api, 'MiniBrowser');
            if (fs.existsSync(file)) found.push(file);
        }
    }
    if (!found.length) fail(`no MiniBrowser in ${lib}/*/webkit2gtk-4.x (scripts/setup installs libwebkit2gtk-4.1-0)`);
    return found[0];
}

// The site as seen through a door the test can shut: offline, nothing listens at its port
// and every open connection drops, as a phone that lost its network finds it, for engines
// whose driver has no such switch. `consoleHook`, when given, goes first into every page, for
// engines whose driver reports no console lines; it is asked for plain bytes so that it can
// be placed.
export async function frontDoor(siteUrl, consoleHook = null) {
    const site = new URL(siteUrl);
    const server = http.createServer((req, res) => {
        const headers = { ...req.headers, host: site.host };
        if (consoleHook) headers['accept-encoding'] = 'identity';
        const up = http.request({ host: site.hostname, port: site.port, path: req.url, method: req.method, headers }, (ur) => {
            if (!consoleHook || !/^text\/html/.test(ur.headers['content-type'] ?? '') || ur.statusCode !== 200) {
                res.writeHead(ur.statusCode, ur.headers);
                ur.pipe(res);
                return;
            }
            const chunks = [];
            ur.on('data', (c) => chunks.push(c));
            ur.on('end', () => {
                const html = Buffer.concat(chunks).toString('utf8');
                const at = html.indexOf('<head>');
                if (at < 0) {
                    res.writeHead(502).end(`no <head> in ${req.url} to put the console hook in`);
                    return;
                }
                const body = Buffer.from(`${html.slice(0, at + 6)}<script>${consoleHook}</script>${html.slice(at + 6)}`);
                res.writeHead(200, { ...ur.headers, 'content-length': body.length });
                res.end(req.method === 'HEAD' ? undefined : body);
            });
        });
        up.on('error', () => res.destroy());
        req.pipe(up);
    });
    const listen = (port) => new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            server.off('error', reject);
            resolve(server.address().port);
        });
    });
    const port = await listen(0);
    const shut = () => {
        server.close();
        server.closeAllConnections();
    };
    return {
        url: `http://127.0.0.1:${port}/`,
        async setOffline(on) {
            if (on) shut();
            else await listen(port);
        },
        close: shut,
    };
}

// What every engine's session has the same way, its page's own navigation and screenshots.
const PHONE_VIEW = '390x844 at 3 device pixels per CSS pixel, touch';
function session(page, fields) {
    return {
        page,
        pointer: 'touch',
        viewport: PHONE_VIEW,
        cannot: [],
        goto: (url) => page.goto(url),
        reload: () => page.reload(),
        screenshot: (file) => page.screenshot({ path: file }),
        ...fields,
    };
}

// --- Chromium: Playwright, a profile on disk (installs nothing from an incognito one) ----
async function openChromium({ binary, siteUrl }) {
    const launch = launchOptions(binary ? executable(binary, 'Chromium') : onPath('chromium', 'Chromium'));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'critter-chromium-'));
    const context = await chromium.launchPersistentContext(profile, { ...launch, ...phone });
    const page = context.pages()[0] ?? await context.newPage();
    return session(page, {
        url: siteUrl,
        setOffline: (on) => context.setOffline(on),
        async close() {
            await context.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    });
}

// --- Firefox ESR: Puppeteer over WebDriver BiDi ----------------------------------------
// Headless Firefox finds no GL driver on a machine without a GPU, so it gets no WebGL at
// all; in a window on an Xvfb of its own it draws through Mesa's software GL.
async function openFirefox({ binary, siteUrl }) {
    const puppeteer = require('puppeteer-core');
    const executablePath = binary ? executable(binary, 'Firefox') : onPath('firefox-esr', 'Firefox ESR');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'critter-firefox-'));
    const { xvfb, display } = await startXvfb();
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath,
        headless: false,
        env: { ...process.env, DISPLAY: display },
        userDataDir: profile,
        extraPrefsFirefox: {
            // Mesa's software GL is on no blocklist's good side; the game needs its WebGL 2.
            'webgl.force-enabled': true,
            // Touch events as on a phone, whatever the machine's own devices.
            'dom.w3c_touch_events.enabled': 1,
        },
    }).catch((e) => {
        xvfb.kill();
        throw e;
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    // Puppeteer's offline switch needs BiDi's network emulation, which not every Firefox has.
    const door = await frontDoor(siteUrl);
    // The taps are touch events all the same; only what the page's queries see is a desktop's.
    const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
    return session(page, {
        url: door.url,
        cannot: coarse ? [] : ['a phone\'s coarse pointer: over WebDriver BiDi, (pointer: coarse) stays false'],
        setOffline: (on) => door.setOffline(on),
        async close() {
            door.close();
            await browser.close();
            xvfb.kill();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    });
}

// --- WebKitGTK: MiniBrowser under WebKitWebDriver, W3C WebDriver -----------------------

// WebKitWebDriver reports no console lines, so the page keeps them for the test to collect,
// the uncaught errors as the other engines' "pageerror".
const WEBKIT_CONSOLE_HOOK = `(() => {
  const kept = window.__critterConsole = [];
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type];
    console[type] = function (...args) {
      kept.push([type, args.map(String).join(' ')]);
      return original.apply(this, args);
    };
  }
  addEventListener('error', (e) => kept.push(['pageerror', String(e.message)]));
  addEventListener('unhandledrejection', (e) => kept.push(['pageerror', String(e.reason)]));
})();`;

function startProcess(command, args, env, what) {
    const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe', 'pipe'] });
    const said = [];
    for (const stream of [child.stdout, child.stderr]) stream.on('data', (d) => said.push(String(d)));
    child.said = said;
    child.on('error', (e) => said.push(`${what}: ${e.message}`));
    // A test that dies past its own cleanup still takes its display and driver with it.
    const orphaned = () => child.kill();
    process.on('exit', orphaned);
    child.on('exit', () => process.off('exit', orphaned));
    return child;
}

// An Xvfb of the test's own; it names the display it took on a pipe of its own.
async function startXvfb() {
    const xvfb = startProcess(onPath('Xvfb', 'Xvfb'),
        ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], process.env, 'Xvfb');
    const display = await new Promise((resolve, reject) => {
        let got = '';
        const timer = setTimeout(() => reject(new Error(`Xvfb named no display: ${xvfb.said.join('')}`)), 10000);
        xvfb.stdio[3].on('data', (d) => {
            got += d;
            if (got.includes('\n')) {
                clearTimeout(timer);
                resolve(`:${got.trim()}`);
            }
        });
        xvfb.on('exit', (code) => reject(new Error(`Xvfb stopped (${code}): ${xvfb.said.join('')}`)));
    });
    return { xvfb, display };
}

async function freePort() {
    const s = http.createServer();
    await new Promise((resolve) => s.listen(0, '127.0.0.1', resolve));
    const { port } = s.address();
    await new Promise((resolve) => s.close(resolve));
    return port;
}

class WebKitPage extends EventEmitter {
    constructor(base) {
        super();
        this.base = base;
        this.touchscreen = { tap: (x, y) => this.click(x, y) };
    }

    async command(method, route, body) {
        const res = await fetch(`${this.base}${route}`, {
            method,
            headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const { value } = await res.json();
        if (value?.error) fail(`WebKitWebDriver ${method} ${route}: ${value.error}: ${value.message}`);
        return value;
    }

    // The function runs in the page with one argument; its promise is awaited there.
    async evaluate(fn, arg) {
        const script = `const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (${fn})(arguments[0])).then(
  (v) => done({ value: v === undefined ? null : v }), (e) => done({ error: String((e && e.stack) || e) }));`;
        const r = await this.command('POST', '/execute/async', { script, args: [arg ?? null] });
        if (r.error) throw new Error(`in the page: ${r.error}`);
        return r.value;
    }

    // WebKitGTK's driver has no touch input: a tap is the mouse's click.
    click(x, y) {
        return this.command('POST', '/actions', {
            actions: [{
                type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) },
                    { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }],
            }],
        });
    }

    // The page's kept lines, handed on as the other drivers hand theirs.
    async collect() {
        const kept = await this.command('POST', '/execute/sync', {
            script: 'return window.__critterConsole ? window.__critterConsole.splice(0) : [];', args: [],
        });
        for (const [type, text] of kept) {
            if (type === 'pageerror') this.emit('pageerror', new Error(text));
            else this.emit('console', { type: () => type, text: () => text });
        }
    }

    // Collected every 100 ms; a navigation collects first, so no line is lost with its page.
    startCollecting() {
        this.collecting = (async () => {
            while (!this.closed) {
                await this.collect().catch(() => {});
                await sleep(100);
            }
        })();
    }

    async goto(url) {
        await this.collect().catch(() => {});
        await this.command('POST', '/url', { url });
    }

    async reload() {
        await this.collect().catch(() => {});
        await this.command('POST', '/refresh', {});
    }

    async screenshot({ path: file }) {
        fs.writeFileSync(file, Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
    }
}

async function openWebKit({ binary, siteUrl }) {
    const driver = onPath('WebKitWebDriver', 'WebKitGTK\'s WebDriver');
    const browser = binary ?? findMiniBrowser();
    executable(browser, 'MiniBrowser');
    const { xvfb, display } = await startXvfb();
    const port = await freePort();
    const wd = startProcess(driver, [`--port=${port}`], { ...process.env, DISPLAY: display }, 'WebKitWebDriver');
    const root = `http://127.0.0.1:${port}`;
    const stop = () => {
        wd.kill();
        xvfb.kill();
    };
    try {
        for (let i = 0; ; ++i) {
            const ready = await fetch(`${root}/status`).then((r) => r.json()).then((s) => s.value.ready, () => false);
            if (ready) break;
            if (i > 100) fail(`WebKitWebDriver did not start: ${wd.said.join('')}`);
            await sleep(100);
        }
        const res = await fetch(`${root}/session`, {
            method: 'POST',
            headers: { 'content-type': 'application/json' },
            // A navigation returns at once: the test waits on the page's own lines, and a load
            // that never ends (offline, say) is then the test's failure to report, not a hang.
            body: JSON.stringify({ capabilities: { alwaysMatch: { pageLoadStrategy: 'none',
                'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] } } } }),
        });
        const { value } = await res.json();
        if (!value.sessionId) fail(`MiniBrowser did not start: ${JSON.stringify(value)} ${wd.said.join('')}`);
        const page = new WebKitPage(`${root}/session/${value.sessionId}`);
        // The window's frame around the page, measured, so the page itself is the phone's size.
        const inner = await page.evaluate(() => [innerWidth, innerHeight]);
        const outer = await page.command('GET', '/window/rect');
        await page.command('POST', '/window/rect', {
            width: 390 + outer.width - inner[0], height: 844 + outer.height - inner[1],
        });
        const door = await frontDoor(siteUrl, WEBKIT_CONSOLE_HOOK);
        page.startCollecting();
        const size = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
        return session(page, {
            url: door.url,
            pointer: 'mouse',
            viewport: `${size[0]}x${size[1]} at ${size[2]} device pixel per CSS pixel, mouse`,
            cannot: ['touch: WebKitWebDriver sends no touch input, so the taps are mouse clicks',
                'a phone\'s pixel density: MiniBrowser draws at the display\'s one device pixel per CSS pixel',
                ...(size[0] === 390 ? [] : [`a phone's width: MiniBrowser's window is no narrower than ${size[0]} CSS pixels`])],
            setOffline: (on) => door.setOffline(on),
            async close() {
                page.closed = true;
                await page.collecting;
                await page.command('DELETE', '').catch(() => {});
                door.close();
                stop();
            },
        });
    } catch (e) {
        stop();
        throw e;
    }
}

export function openEngine(name, options) {
    const open = { chromium: openChromium, firefox: openFirefox, webkit: openWebKit }[name];
    if (!open) fail(`no engine "${name}": one of ${ENGINES.join(', ')}`);
    return open(options);
}
