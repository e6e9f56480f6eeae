// Makes the built page an installable app that plays offline, in <build>/site, the folder
// any static host can serve as it is: the page's files, font and icons (the page with the SHA-256
// of each data package written in, which it checks before using one), the web app manifest,
// the service worker (Workbox precaching every file of the page by its content revision,
// under a cache named after this build) and the .br/.gz twins that servers with
// precompression hand out.
//
//   node web/pwa.mjs --dir <build> --tools <build>/web-tools-npm
//
// The icons (assets/webicons.mjs) are in <build>/icons already. workbox-build comes from
// web/tools (pinned in its package-lock.json), installed under --tools.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

function fail(message) {
    console.error(`critter web app: ${message}`);
    process.exit(1);
}

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.dir || !args.tools) fail('usage: pwa.mjs --dir BUILD --tools NPM_DIR');
const build = path.resolve(args.dir);
const dir = path.join(build, 'site');
const require = createRequire(path.join(path.resolve(args.tools), 'package.json'));
const { generateSW } = require('workbox-build');

// Everything the page loads (the cards' font too); the service worker holds exactly these
// and the icons.
const BUILT = ['critter-link.html', 'critter-link.js', 'critter-link.wasm', 'critter-link.data',
    'pictures.js', 'pictures.data', 'music.js', 'music.data', 'Quicksand-Bold.ttf'];
const PAGE = [...BUILT, 'manifest.webmanifest'];
fs.rmSync(dir, { recursive: true, force: true });
fs.mkdirSync(dir, { recursive: true });
for (const f of BUILT) {
    if (!fs.existsSync(path.join(build, f))) fail(`${path.join(build, f)} is missing`);
    fs.copyFileSync(path.join(build, f), path.join(dir, f));
}
// The page learns each package's digest from its own text, so a package can only be
// swapped together with the page that vouches for it.
const DIGESTS = '{/* the build\'s package digests */}';
const page = fs.readFileSync(path.join(dir, 'critter-link.html'), 'utf8');
if (page.split(DIGESTS).length !== 2) fail(`critter-link.html does not hold ${DIGESTS} once`);
const digests = {};
for (const f of BUILT.filter((name) => name.endsWith('.data'))) {
    const bytes = fs.readFileSync(path.join(dir, f));
    digests[f] = { sha256: crypto.createHash('sha256').update(bytes).digest('hex'), size: bytes.length };
}
fs.writeFileSync(path.join(dir, 'critter-link.html'), page.replace(DIGESTS, JSON.stringify(digests)));
fs.cpSync(path.join(build, 'icons'), path.join(dir, 'icons'), { recursive: true });
fs.rmSync(path.join(dir, 'icons', 'icons.json'));
const { icons, sky } = JSON.parse(fs.readFileSync(path.join(build, 'icons', 'icons.json'), 'utf8'));

const manifest = {
    name: 'Critter Link',
    short_name: 'Critters',
    description: 'Link pairs of animal tiles before the time runs out.',
    id: './critter-link.html',
    start_url: './critter-link.html',
    scope: './',
    display: 'fullscreen',
    display_override: ['fullscreen', 'standalone'],
    orientation: 'portrait',
    theme_color: sky[0],
    background_color: sky[sky.length - 1],
    categories: ['games'],
    icons,
};
fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);

// The build id: the page's bytes (the page's as they stand before the table below goes in,
// which follows from the rest), so an unchanged rebuild keeps its cache and any change gets
// a cache of its own.
const hash = crypto.createHash('sha256');
for (const f of [...PAGE, ...fs.readdirSync(path.join(dir, 'icons')).sort().map((i) => `icons/${i}`)]) {
    hash.update(f).update(fs.readFileSync(path.join(dir, f)));
}
const buildId = hash.digest('hex').slice(0, 12);
const cacheId = `critter-link-${buildId}`;

// The files the page downloads itself, each with the revision the worker precaches it under
// (Workbox's: the MD5 of its bytes) and the SHA-256 the page checks: the page hands the copies
// it already has to the worker's cache, so a first visit downloads the site once, and only
// bytes that are this build's, so a host's max-age can never slip the last build's in.
const FETCHED = BUILT.filter((f) => f !== 'critter-link.html');
const TABLE = '{/* the files the worker can take from the page */}';
if (page.split(TABLE).length !== 2) fail(`critter-link.html does not hold ${TABLE} once`);
const revisions = {};
for (const f of FETCHED) {
    const bytes = fs.readFileSync(path.join(dir, f));
    revisions[f] = {
        revision: crypto.createHash('md5').update(bytes).digest('hex'),
        sha256: crypto.createHash('sha256').update(bytes).digest('hex'),
    };
}
const pagePath = path.join(dir, 'critter-link.html');
fs.writeFileSync(pagePath, fs.readFileSync(pagePath, 'utf8').replace(TABLE, JSON.stringify({ cacheId, files: revisions })));

// No skipWaiting or clientsClaim: a page keeps the build it started with, and a new build's
// worker takes over when the app is next launched, so no running level ever mixes two
// builds' files. Activating deletes the caches of older builds.
const { count, size, warnings } = await generateSW({
    globDirectory: dir,
    globPatterns: [...PAGE, 'icons/*.png'],
    swDest: path.join(dir, 'sw.js'),
    cacheId,
    cleanupOutdatedCaches: true,
    directoryIndex: 'critter-link.html',
    navigateFallback: 'critter-link.html',
    inlineWorkboxRuntime: true,
    sourcemap: false,
    mode: 'production',
    maximumFileSizeToCacheInBytes: 16 * 1024 * 1024,
    // Every entry keeps Workbox's revision (a hash of its bytes): the worker fetches it as
    // "?__WB_REVISION__=<hash>" and with cache: 'reload', past the browser's HTTP cache, so
    // a host that sends a max-age can never put the last build's files in this build's cache.
});
for (const w of warnings) console.warn(`critter web app: workbox: ${w}`);
// The page's copies are only taken if they sit under the very keys the worker looks up.
const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
for (const [f, { revision }] of Object.entries(revisions)) {
    if (!worker.includes(`{url:"${f}",revision:"${revision}"}`)) fail(`sw.js does not precache ${f} as revision ${revision}`);
}
if (!worker.includes(`prefix:"${cacheId}"`)) fail(`sw.js does not name its cache after ${cacheId}`);

for (const f of [...PAGE, 'sw.js']) {
    const bytes = fs.readFileSync(path.join(dir, f));
    fs.writeFileSync(path.join(dir, `${f}.gz`), zlib.gzipSync(bytes, { level: 9 }));
    fs.writeFileSync(path.join(dir, `${f}.br`), zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }));
}
fs.writeFileSync(path.join(dir, 'build-id.txt'), `${buildId}\n`);
console.log(`critter web app: build ${buildId}, ${count} files (${size} bytes) precached`);
