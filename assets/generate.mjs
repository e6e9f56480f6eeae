// Builds the game's pictures, icons, font, sounds and licence texts into the build tree.
//
//   node generate.mjs --out <build>/assets --npm-dir <build>/assets-npm
//
// The icon sets come from npm (pinned in package-lock.json, installed under --npm-dir so
// the source tree stays clean); rsvg-convert rasterises them, oggenc encodes the sounds
// that sounds.mjs synthesises. Nothing here is committed: every run rebuilds the output
// folders from scratch and writes <out>/.stamp last, so a failed run is redone next build.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { renderSounds } from './sounds.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Picture k shows the same animal in both sets. Level n deals the first n + 15 kinds (44 at
// most, the last four are spares), so the friendliest, most distinct animals come first.
// Look-alikes are left out on purpose: the grey pachyderms of the flat set, a second small
// brown bird, a face next to the body of the same animal.
const ANIMALS = [
    ['cat', 'black-cat'],
    ['dog', 'dog-face'],
    ['fox', 'fox'],
    ['lion', 'lion'],
    ['panda', 'panda'],
    ['pig', 'pig-face'],
    ['frog', 'frog'],
    ['rabbit', 'rabbit-face'],
    ['koala', 'koala'],
    ['butterfly', 'butterfly'],
    ['chick', 'baby-chick'],
    ['penguin', 'penguin'],
    ['owl', 'owl'],
    ['unicorn', 'unicorn'],
    ['octopus', 'octopus'],
    ['turtle', 'turtle'],
    ['tiger', 'tiger'],
    ['monkey', 'monkey'],
    ['cow', 'cow'],
    ['horse', 'horse'],
    ['zebra', 'zebra'],
    ['giraffe', 'giraffe'],
    ['elephant', 'elephant'],
    ['camel', 'camel'],
    ['moose', 'moose'],
    ['rat', 'rat'],
    ['hedgehog', 'hedgehog'],
    ['bat', 'bat'],
    ['orangutan', 'orangutan'],
    ['rooster', 'rooster'],
    ['duck', 'duck'],
    ['flamingo', 'flamingo'],
    ['peacock', 'peacock'],
    ['eagle', 'eagle'],
    ['parrot', 'parrot'],
    ['snake', 'snake'],
    ['whale', 'spouting-whale'],
    ['tropical-fish', 'tropical-fish'],
    ['blowfish', 'blowfish'],
    ['shark', 'shark'],
    ['jellyfish', 'jellyfish'],
    ['crab', 'crab'],
    ['bear', 'bear'],
    ['bee', 'honeybee'],
    ['ladybug', 'lady-beetle'],
    ['snail', 'snail'],
    ['spider', 'spider'],
    ['scorpion', 'scorpion'],
];

// White glyphs on transparent so the game can tint them; the names are what the game loads.
const ICONS = [
    ['hint', 'lightbulb-rounded'],
    ['reshuffle', 'shuffle-rounded'],
    ['pause', 'pause-rounded'],
    ['resume', 'play-arrow-rounded'],
    ['home', 'home-rounded'],
    ['restart', 'restart-alt-rounded'],
    ['continue', 'arrow-forward-rounded'],
    ['sound-on', 'volume-up-rounded'],
    ['sound-off', 'volume-off-rounded'],
    ['music-on', 'music-note-rounded'],
    ['music-off', 'music-off-rounded'],
    ['picture-set', 'imagesmode-rounded'],
    ['lock', 'lock-rounded'],
    ['star', 'star-rounded'],
    ['star-slot', 'star-outline-rounded'],
];

const PICTURE_SIZE = 256;  // px; sharp on tiles drawn at 128 px and above
const ICON_SIZE = 128;     // px
const FONT_FILE = '/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf';
const FONT_COPYRIGHT = '/usr/share/doc/fonts-quicksand/copyright';
const APACHE_TEXT = '/usr/share/common-licenses/Apache-2.0';

class Failure extends Error {}

function fail(message) {
    throw new Failure(message);
}

function parseArgs(argv) {
    const args = {};
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i];
        if (!key.startsWith('--') || i + 1 >= argv.length) fail(`bad argument ${key}; usage: generate.mjs --out DIR --npm-dir DIR`);
        args[key.slice(2)] = path.resolve(argv[i + 1]);
    }
    if (!args.out || !args['npm-dir']) fail('usage: generate.mjs --out DIR --npm-dir DIR');
    return args;
}

function requireTool(command, versionFlag, hint) {
    const r = spawnSync(command, [versionFlag], { stdio: 'ignore' });
    if (r.error || r.status !== 0) fail(`${command} not found: ${hint}`);
}

function requireFile(file, hint) {
    if (!fs.existsSync(file)) fail(`${file} not found: ${hint}`);
}

// npm ci is the slow, networked step, so it runs only when the pinned lock changed.
function installPackages(npmDir) {
    fs.mkdirSync(npmDir, { recursive: true });
    const lock = fs.readFileSync(path.join(here, 'package-lock.json'), 'utf8');
    const marker = path.join(npmDir, '.installed-lock');
    const installed = fs.existsSync(marker) ? fs.readFileSync(marker, 'utf8') : '';
    if (installed === lock && fs.existsSync(path.join(npmDir, 'node_modules'))) return false;
    for (const f of ['package.json', 'package-lock.json', '.npmrc']) {
        fs.copyFileSync(path.join(here, f), path.join(npmDir, f));
    }
    fs.rmSync(marker, { force: true });
    const r = spawnSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: npmDir, stdio: 'inherit' });
    if (r.error || r.status !== 0) fail(`npm ci failed in ${npmDir} (the icon packages could not be installed)`);
    fs.writeFileSync(marker, lock);
    return true;
}

function loadIconSet(npmDir, name) {
    const dir = path.join(npmDir, 'node_modules', '@iconify-json', name);
    const file = path.join(dir, 'icons.json');
    if (!fs.existsSync(file)) fail(`npm package @iconify-json/${name} not found in ${dir}: check assets/package.json`);
    const set = JSON.parse(fs.readFileSync(file, 'utf8'));
    const pkg = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
    const info = JSON.parse(fs.readFileSync(path.join(dir, 'info.json'), 'utf8'));
    return { name, dir, set, version: pkg.version, info };
}

// Iconify stores an icon as an SVG body plus its view box; aliases point at a parent.
function iconOf(pack, iconName) {
    const { set } = pack;
    let name = iconName;
    for (let hops = 0; hops < 8; hops++) {
        const icon = set.icons[name];
        if (icon) {
            return { body: icon.body, left: icon.left || 0, top: icon.top || 0, width: icon.width || set.width, height: icon.height || set.height };
        }
        const alias = set.aliases && set.aliases[name];
        if (!alias) break;
        if (alias.rotate || alias.hFlip || alias.vFlip) fail(`icon ${pack.name}:${iconName} is a transformed alias; pick another`);
        name = alias.parent;
    }
    return fail(`icon ${pack.name}:${iconName} not found in @iconify-json/${pack.name} ${pack.version}`);
}

// Gradients and masks inside a body refer to ids; prefixing them keeps a nested body from
// ever colliding with the wrapper's own ids.
function scopeIds(body, prefix) {
    return body
        .replace(/\bid="([^"]+)"/g, `id="${prefix}$1"`)
        .replace(/url\(#([^)]+)\)/g, `url(#${prefix}$1)`)
        .replace(/href="#([^"]+)"/g, `href="#${prefix}$1"`);
}

function nestedSvg(icon, x, y, size, prefix) {
    const vb = `${icon.left} ${icon.top} ${icon.width} ${icon.height}`;
    return `<svg x="${x}" y="${y}" width="${size}" height="${size}" viewBox="${vb}">${scopeIds(icon.body, prefix)}</svg>`;
}

// The face fills the whole picture (the tile shader may ignore alpha): a warm rim that
// reads as the tile's bevel, a cream rounded face with a thin border, the animal centred.
function tileSvg(icon) {
    const s = PICTURE_SIZE;
    const inset = 8;
    const margin = 30;
    return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">
<defs><linearGradient id="face-fill" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#fffdf6"/><stop offset="1" stop-color="#f6eddb"/></linearGradient></defs>
<rect width="${s}" height="${s}" fill="#e7d7b8"/>
<rect x="${inset}" y="${inset}" width="${s - 2 * inset}" height="${s - 2 * inset}" rx="40" fill="url(#face-fill)" stroke="#d3bf99" stroke-width="3"/>
${nestedSvg(icon, margin, margin, s - 2 * margin, 'a-')}
</svg>`;
}

function iconSvg(icon) {
    const s = ICON_SIZE;
    const body = icon.body.replace(/currentColor/g, '#ffffff');
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">${nestedSvg({ ...icon, body }, 0, 0, s, 'i-')}</svg>`;
}

function run(command, args, input) {
    return new Promise((resolve, reject) => {
        const child = spawn(command, args, { stdio: ['pipe', 'ignore', 'pipe'] });
        let err = '';
        child.stderr.on('data', (d) => (err += d));
        child.on('error', (e) => reject(new Failure(`${command}: ${e.message}`)));
        child.on('close', (code) => (code === 0 ? resolve() : reject(new Failure(`${command} ${args.join(' ')} failed: ${err.trim()}`))));
        child.stdin.end(input);
    });
}

// Bounded parallelism: one external process per core.
async function runAll(jobs) {
    const width = Math.max(1, os.cpus().length);
    let next = 0;
    async function worker() {
        while (next < jobs.length) await jobs[next++]();
    }
    await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, worker));
}

function rasterise(svg, out, size) {
    return () => run('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png', '--output', out], svg);
}

function pictureJobs(out, packs) {
    const jobs = [];
    packs.forEach((pack, setIndex) => {
        const dir = path.join(out, `Images${setIndex + 1}`);
        fs.mkdirSync(dir, { recursive: true });
        ANIMALS.forEach(([file, iconName], k) => {
            const name = `${String(k).padStart(2, '0')}-${file}.png`;
            jobs.push(rasterise(tileSvg(iconOf(pack, iconName)), path.join(dir, name), PICTURE_SIZE));
        });
    });
    return jobs;
}

function iconJobs(out, pack) {
    const dir = path.join(out, 'icons');
    fs.mkdirSync(dir, { recursive: true });
    return ICONS.map(([file, iconName]) => rasterise(iconSvg(iconOf(pack, iconName)), path.join(dir, `${file}.png`), ICON_SIZE));
}

function soundJobs(out, work) {
    const dir = path.join(out, 'sounds');
    fs.mkdirSync(dir, { recursive: true });
    fs.mkdirSync(work, { recursive: true });
    // A fixed stream serial (oggenc picks a random one) keeps every build's files identical.
    return renderSounds().map(({ name, wav, quality }, k) => {
        const wavPath = path.join(work, `${name}.wav`);
        fs.writeFileSync(wavPath, wav);
        const args = ['--quiet', '--serial', String(1000 + k), '-q', String(quality), '-o', path.join(dir, `${name}.ogg`), wavPath];
        return () => run('oggenc', args, '');
    });
}

const MIT_FLUENT = `MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
`;

// The icon packages ship no licence file of their own, only their licence metadata; the
// full texts come from Debian's copies and, for MIT, from the notice it asks to keep.
function writeLicenses(out, packs) {
    const dir = path.join(out, 'licenses');
    fs.mkdirSync(dir, { recursive: true });
    for (const pack of packs) {
        const found = fs.readdirSync(pack.dir).filter((f) => /^(licen[cs]e|copying|notice)/i.test(f));
        for (const f of found) fs.copyFileSync(path.join(pack.dir, f), path.join(dir, `${pack.name}-${f}`));
        const { info } = pack;
        const lines = [
            `@iconify-json/${pack.name} ${pack.version}: ${info.name}`,
            `Author: ${info.author.name} (${info.author.url})`,
            `Licence: ${info.license.title} (${info.license.spdx}), ${info.license.url}`,
            '',
        ];
        if (info.license.spdx === 'MIT') lines.push(MIT_FLUENT);
        if (info.license.spdx === 'Apache-2.0') lines.push('The full licence text is in Apache-2.0.txt beside this file.');
        fs.writeFileSync(path.join(dir, `${pack.name}.txt`), lines.join('\n') + '\n');
    }
    fs.copyFileSync(APACHE_TEXT, path.join(dir, 'Apache-2.0.txt'));
    fs.copyFileSync(FONT_COPYRIGHT, path.join(dir, 'Quicksand-OFL.txt'));
    fs.copyFileSync(path.join(here, '..', 'NOTICE'), path.join(dir, 'NOTICE'));
}

async function main() {
    const started = Date.now();
    const lap = (what, t0) => console.log(`critter assets: ${what} in ${((Date.now() - t0) / 1000).toFixed(2)} s`);
    const args = parseArgs(process.argv.slice(2));

    requireTool('rsvg-convert', '--version', 'install librsvg2-bin');
    requireTool('oggenc', '--version', 'install vorbis-tools');
    requireTool('npm', '--version', 'install npm');
    requireFile(FONT_FILE, 'install fonts-quicksand');
    requireFile(FONT_COPYRIGHT, 'install fonts-quicksand');
    requireFile(APACHE_TEXT, 'install base-files');

    let t0 = Date.now();
    if (installPackages(args['npm-dir'])) lap('installed the icon packages', t0);

    t0 = Date.now();
    const noto = loadIconSet(args['npm-dir'], 'noto');
    const fluent = loadIconSet(args['npm-dir'], 'fluent-emoji-flat');
    const symbols = loadIconSet(args['npm-dir'], 'material-symbols');
    lap('read the icon sets', t0);

    const out = args.out;
    fs.rmSync(path.join(out, '.stamp'), { force: true });
    for (const d of ['Images1', 'Images2', 'icons', 'font', 'sounds', 'licenses', '.work']) {
        fs.rmSync(path.join(out, d), { recursive: true, force: true });
    }
    fs.mkdirSync(out, { recursive: true });

    t0 = Date.now();
    const sounds = soundJobs(out, path.join(out, '.work'));
    lap('synthesised the sounds', t0);

    t0 = Date.now();
    await runAll([...sounds, ...pictureJobs(out, [noto, fluent]), ...iconJobs(out, symbols)]);
    lap('rasterised the pictures and icons and encoded the sounds', t0);
    fs.rmSync(path.join(out, '.work'), { recursive: true, force: true });

    fs.mkdirSync(path.join(out, 'font'), { recursive: true });
    fs.copyFileSync(FONT_FILE, path.join(out, 'font', path.basename(FONT_FILE)));
    writeLicenses(out, [noto, fluent, symbols]);

    const summary = {
        animals: ANIMALS.map(([file]) => file),
        icons: ICONS.map(([file]) => file),
        packages: [noto, fluent, symbols].map((p) => `@iconify-json/${p.name}@${p.version}`),
    };
    fs.writeFileSync(path.join(out, '.stamp'), JSON.stringify(summary, null, 2) + '\n');
    lap(`assets ready in ${out}`, started);
}

main().catch((e) => {
    console.error(`critter assets: ${e instanceof Failure ? e.message : e.stack || e}`);
    process.exit(1);
});
