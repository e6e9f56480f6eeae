// Splits the build's assets for the page into what the home screen needs (core/, packed with
// the module), the board pictures that load behind the home screen (later/) and the music
// that loads behind them (music/: it cannot play before the player's first tap), with every
// PNG palette-quantised by pngquant: the page's bytes are mostly pictures, and on a phone's
// network they are most of the wait.
//
//   node web/pack-assets.mjs --assets <build>/assets --out <build>/web-assets
//
// core/deferred.txt lists the later pictures ("Images1/00-cat 256 256" per line), so the game
// knows their names and sizes before their pixels arrive; core/manifest.txt lists the files
// of all three as they were shrunk (all are unpacked into one asset folder), for the game's check.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { manifestLines, writeManifest } from '../assets/manifest.mjs';

// The picture sets the board shows; nothing before the first level needs them.
const LATER = ['Images1', 'Images2'];
// The music's file, moved out of the sounds into a package of its own.
const MUSIC = 'sounds/SoundBG.ogg';
// The desktop's window and launcher icon; the page has its own (assets/webicons.mjs).
const LEFT_OUT = ['app-icon'];
// Quality floors and targets: the tiles show their pictures at about half size even at a
// DPR of 3, where a 256-colour palette with dithering cannot be told from the original; the
// screen pictures are bigger on screen and keep more.
const QUALITY = { pictures: '70-95', ui: '80-98' };

function fail(message) {
    console.error(`critter web assets: ${message}`);
    process.exit(1);
}

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.assets || !args.out) fail('usage: pack-assets.mjs --assets DIR --out DIR');
if (spawnSync('pngquant', ['--version']).status !== 0) fail('pngquant not found: install pngquant (scripts/setup)');

// Width and height from a PNG's header.
function pngSize(file) {
    const head = Buffer.alloc(24);
    const fd = fs.openSync(file, 'r');
    fs.readSync(fd, head, 0, 24, 0);
    fs.closeSync(fd);
    return [head.readUInt32BE(16), head.readUInt32BE(20)];
}

fs.rmSync(args.out, { recursive: true, force: true });
const core = path.join(args.out, 'core');
const later = path.join(args.out, 'later');
const music = path.join(args.out, 'music');
fs.mkdirSync(core, { recursive: true });
fs.mkdirSync(later, { recursive: true });
for (const entry of fs.readdirSync(args.assets, { withFileTypes: true })) {
    if (!entry.isDirectory() || entry.name.startsWith('.') || LEFT_OUT.includes(entry.name)) continue;
    const into = LATER.includes(entry.name) ? later : core;
    fs.cpSync(path.join(args.assets, entry.name), path.join(into, entry.name), { recursive: true });
}
if (!fs.existsSync(path.join(core, MUSIC))) fail(`no ${MUSIC} in ${args.assets}`);
fs.mkdirSync(path.join(music, path.dirname(MUSIC)), { recursive: true });
fs.renameSync(path.join(core, MUSIC), path.join(music, MUSIC));

// One pngquant per folder, overwriting in place (it spreads over the cores itself); a
// picture it cannot shrink below its quality floor stays as it was (exit status 98 or 99).
for (const [root, quality] of [[later, QUALITY.pictures], [core, QUALITY.ui]]) {
    for (const folder of fs.readdirSync(root)) {
        const dir = path.join(root, folder);
        const files = fs.readdirSync(dir).filter((f) => f.endsWith('.png'));
        if (!files.length) continue;
        const r = spawnSync('pngquant', ['--quality', quality, '--speed', '1', '--strip', '--force', '--skip-if-larger',
            '--ext', '.png', ...files], { cwd: dir, encoding: 'utf8' });
        if (r.status !== 0 && r.status !== 98 && r.status !== 99) fail(`pngquant in ${dir}: ${r.stderr || r.status}`);
    }
}

const lines = [];
for (const folder of LATER) {
    const dir = path.join(later, folder);
    if (!fs.existsSync(dir)) fail(`no ${folder} in ${args.assets}`);
    for (const f of fs.readdirSync(dir).filter((n) => n.endsWith('.png')).sort()) {
        const [w, h] = pngSize(path.join(dir, f));
        lines.push(`${folder}/${f.replace(/\.png$/, '')} ${w} ${h}`);
    }
}
fs.writeFileSync(path.join(core, 'deferred.txt'), `${lines.join('\n')}\n`);
try {
    writeManifest(core, [], [...manifestLines(later), ...manifestLines(music)]);
} catch (e) {
    fail(e.message);
}
const bytes = (dir) => fs.readdirSync(dir, { recursive: true }).reduce((n, f) => {
    const st = fs.statSync(path.join(dir, f));
    return st.isFile() ? n + st.size : n;
}, 0);
fs.writeFileSync(path.join(args.out, '.stamp'), `${JSON.stringify({ core: bytes(core), later: bytes(later), music: bytes(music) })}\n`);
console.log(`critter web assets: core ${bytes(core)} bytes, later ${bytes(later)} bytes, music ${bytes(music)} bytes`);
