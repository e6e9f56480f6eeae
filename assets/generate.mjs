// Builds the game's pictures, icons, font, sounds and licence texts into the build tree.
//
//   node generate.mjs --out <build>/assets --npm-dir <build>/assets-npm [--po DIR]
//                                        (--po: the catalogues the fonts are cut to, ../po)
//   node generate.mjs --manifest DIR     only (re)writes DIR/manifest.txt, for a folder of
//                                        assets made or changed by hand
//
// The icon sets come from npm (pinned in package-lock.json, installed under --npm-dir so
// the source tree stays clean); rsvg-convert rasterises them, oggenc encodes the sounds
// that sounds.mjs synthesises, pyftsubset cuts the fonts (fonts.mjs). Nothing here is committed: every run rebuilds the output
// folders from scratch, lists them in <out>/manifest.txt (manifest.mjs) and writes
// <out>/.stamp last, so a failed run is redone next build.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { readLinguas, writeCatalogues } from './catalogues.mjs';
import { FONTS, fontJobs, requiredFontFiles } from './fonts.mjs';
import { appIconJobs } from './icons.mjs';
import { MANIFEST_FILE, writeManifest } from './manifest.mjs';
import { decodeRgba } from './png.mjs';
import { renderSounds } from './sounds.mjs';
import { Failure, run, runAll } from './tools.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// Picture k shows the same animal in both sets. Level n deals the first n + 15 kinds (44 at
// most, the last four are spares), so the friendliest, most distinct animals come first.
// Look-alikes are left out on purpose, checked on a contact sheet (contact-sheet.mjs) at the
// 36 px a 1280 x 720 window shows a tile's picture: no two share a silhouette and a colour
// family (one blue sea animal rather than a whale and a shark; no camel beside the horse, no
// bat beside the eagle, no blowfish beside the hedgehog, no orangutan beside the monkey, no
// zebra beside the cow, one red animal with claws), no grey side view beside the rat (no
// elephant, no grey pachyderms), no second brown side view beside the horse (no kangaroo),
// no second small brown bird, no face next to the body of the same animal. The asset tests
// hold the colour and outline distances, at the picture's own size and at 36 px.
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
    ['lobster', 'lobster'],
    ['giraffe', 'giraffe'],
    ['bird', 'bird'],
    ['t-rex', 't-rex'],
    ['moose', 'moose'],
    ['rat', 'rat'],
    ['hedgehog', 'hedgehog'],
    ['swan', 'swan'],
    ['beetle', 'beetle'],
    ['rooster', 'rooster'],
    ['duck', 'duck'],
    ['flamingo', 'flamingo'],
    ['peacock', 'peacock'],
    ['eagle', 'eagle'],
    ['parrot', 'parrot'],
    ['snake', 'snake'],
    ['dolphin', 'dolphin'],
    ['tropical-fish', 'tropical-fish'],
    ['sheep', 'ewe'],
    ['worm', 'worm'],
    ['jellyfish', 'jellyfish'],
    ['crocodile', 'crocodile'],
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

// Extra white glyphs for the screens' own buttons; they live beside the screen pictures in
// ui/ so the icons/ folder keeps exactly the glyphs listed above.
const UI_GLYPHS = [
    ['glyph-back', 'arrow-back-rounded'],
    ['glyph-up', 'keyboard-arrow-up-rounded'],
    ['glyph-down', 'keyboard-arrow-down-rounded'],
    ['glyph-more', 'apps-rounded'],
    ['glyph-exit', 'logout-rounded'],
    ['glyph-close', 'close-rounded'],
    ['glyph-timer', 'timer-outline-rounded'],
];

// Button faces with their colours baked in (top of the face, bottom of the face, the rim
// under it), so the gloss stays white instead of being tinted away.
const BUTTON_COLOURS = [
    ['green', '#a6e86a', '#4fb431', '#2e8420'],
    ['orange', '#ffc65a', '#ff8f1f', '#cf640c'],
    ['blue', '#7fd6ff', '#2f9be8', '#1e68ad'],
    ['pink', '#ffa3c2', '#ef5b84', '#b93a5e'],
    ['purple', '#cfaaff', '#8e5fe8', '#6438b4'],
    ['yellow', '#ffe36e', '#ffb21c', '#c98500'],
    ['spent', '#dcd6cc', '#aea596', '#827868'],
];
const PILL_COLOURS = ['green', 'orange'];  // the wide buttons come in these two only

// Pixels per SVG unit of the screen pictures: about what a 1080-pixel-wide screen shows.
const UI_SCALE = 2;
const UI_BUTTON_SCALE = 3;  // the pill buttons are drawn up to 700 px wide

const PICTURE_SIZE = 256;  // px; sharp on tiles drawn at 128 px and above
const ICON_SIZE = 128;     // px
const APACHE_TEXT = '/usr/share/common-licenses/Apache-2.0';

function fail(message) {
    throw new Failure(message);
}

function parseArgs(argv) {
    const args = {};
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i];
        if (!key.startsWith('--') || i + 1 >= argv.length) fail(`bad argument ${key}; usage: generate.mjs --out DIR --npm-dir DIR [--po DIR]`);
        args[key.slice(2)] = path.resolve(argv[i + 1]);
    }
    if (args.manifest && Object.keys(args).length === 1) return args;
    if (!args.out || !args['npm-dir']) fail('usage: generate.mjs --out DIR --npm-dir DIR [--po DIR], or generate.mjs --manifest DIR');
    args.po ??= path.join(here, '..', 'po');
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
// reads as the tile's bevel, a cream rounded face with a thin border, and the animal.
// Emoji leave uneven margins in their boxes (a face fills it, a whole tiger is a strip
// across it), so the animal's visible bounds, measured from a first rasterisation, are
// what gets fitted: their longer side covers PICTURE_SHARE of the picture, centred. A
// brown contour drawn under every animal keeps a pale one (a white rabbit, a grey koala)
// from melting into the cream.
const PICTURE_SHARE = 0.74;
const CONTOUR = { width: 5, colour: '#6b4a2f', opacity: 0.9 };  // px of the 256 picture
const BOUNDS_SIZE = 512;  // px of the measuring rasterisation
const BOUNDS_ALPHA = 24;  // of 255: fainter edges (anti-aliasing, soft glows) do not count

function tileSvg(icon, bounds) {
    const s = PICTURE_SIZE;
    const inset = 8;
    // The visible bounds in the icon's own units, grown to a square about their centre.
    const side = Math.max(bounds.width, bounds.height);
    const cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
    const fitted = { ...icon, left: cx - side / 2, top: cy - side / 2, width: side, height: side };
    const box = s * PICTURE_SHARE;
    const at = (s - box) / 2;
    return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">
<defs><linearGradient id="face-fill" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#fffdf6"/><stop offset="1" stop-color="#f6eddb"/></linearGradient>
<filter id="contour" x="-10%" y="-10%" width="120%" height="120%">
<feMorphology in="SourceAlpha" operator="dilate" radius="${CONTOUR.width}" result="grown"/>
<feFlood flood-color="${CONTOUR.colour}" flood-opacity="${CONTOUR.opacity}"/>
<feComposite in2="grown" operator="in" result="edge"/>
<feMerge><feMergeNode in="edge"/><feMergeNode in="SourceGraphic"/></feMerge></filter></defs>
<rect width="${s}" height="${s}" fill="#e7d7b8"/>
<rect x="${inset}" y="${inset}" width="${s - 2 * inset}" height="${s - 2 * inset}" rx="40" fill="url(#face-fill)" stroke="#d3bf99" stroke-width="3"/>
<g filter="url(#contour)">${nestedSvg(fitted, at, at, box, 'a-')}</g>
</svg>`;
}

// The icon alone on transparent, at BOUNDS_SIZE, for measuring.
function boundsSvg(icon) {
    const s = BOUNDS_SIZE;
    return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">${nestedSvg(icon, 0, 0, s, 'b-')}</svg>`;
}

// The box of the pixels at least BOUNDS_ALPHA opaque, in the icon's own units.
async function visibleBounds(icon, work, name) {
    const file = path.join(work, `${name}.png`);
    await run('rsvg-convert', ['--width', String(BOUNDS_SIZE), '--height', String(BOUNDS_SIZE), '--format', 'png', '--output', file], boundsSvg(icon));
    const { width, height, rgba } = decodeRgba(fs.readFileSync(file));
    let x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            if (rgba[(y * width + x) * 4 + 3] < BOUNDS_ALPHA) continue;
            x0 = Math.min(x0, x); x1 = Math.max(x1, x);
            y0 = Math.min(y0, y); y1 = Math.max(y1, y);
        }
    }
    if (x1 < 0) fail(`icon ${name} draws nothing`);
    const unitsX = icon.width / width, unitsY = icon.height / height;
    return { x: icon.left + x0 * unitsX, y: icon.top + y0 * unitsY, width: (x1 + 1 - x0) * unitsX, height: (y1 + 1 - y0) * unitsY };
}

function iconSvg(icon) {
    const s = ICON_SIZE;
    const body = icon.body.replace(/currentColor/g, '#ffffff');
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">${nestedSvg({ ...icon, body }, 0, 0, s, 'i-')}</svg>`;
}

function rasterise(svg, out, size) {
    return () => run('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png', '--output', out], svg);
}

// Each picture is measured first (its own rasterisation of the bare icon), then drawn.
function pictureJobs(out, packs, work) {
    const jobs = [];
    fs.mkdirSync(work, { recursive: true });
    packs.forEach((pack, setIndex) => {
        const dir = path.join(out, `Images${setIndex + 1}`);
        fs.mkdirSync(dir, { recursive: true });
        ANIMALS.forEach(([file, iconName], k) => {
            const name = `${String(k).padStart(2, '0')}-${file}.png`;
            const icon = iconOf(pack, iconName);
            jobs.push(async () => {
                const bounds = await visibleBounds(icon, work, `${setIndex + 1}-${name}`);
                await rasterise(tileSvg(icon, bounds), path.join(dir, name), PICTURE_SIZE)();
            });
        });
    });
    return jobs;
}

function iconJobs(out, pack) {
    const dir = path.join(out, 'icons');
    fs.mkdirSync(dir, { recursive: true });
    return ICONS.map(([file, iconName]) => rasterise(iconSvg(iconOf(pack, iconName)), path.join(dir, `${file}.png`), ICON_SIZE));
}

// --- screen pictures (ui/): button faces, panels, ribbons, cells, backgrounds -------------
// Each is drawn at the aspect the scene shows it at (the widgets stretch their pictures), so
// rounded corners stay round. Everything is plain SVG: no fonts, no randomness.

function svgDoc(w, h, body, defs = '') {
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs>${defs}</defs>${body}</svg>`;
}

function vGradient(id, stops) {
    const s = stops.map(([o, c, a = 1]) => `<stop offset="${o}" stop-color="${c}" stop-opacity="${a}"/>`).join('');
    return `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1">${s}</linearGradient>`;
}

// A round button: soft shadow, a darker rim below, the face, and a gloss on its upper half.
// The face's centre sits 4 % above the picture's centre (the rim takes the bottom).
function roundButtonSvg([, top, bottom, rim]) {
    const s = 96;
    const defs = vGradient('f', [[0, top], [1, bottom]]);
    return svgDoc(s, s, `
<circle cx="48" cy="51" r="45" fill="#3b2414" opacity="0.18"/>
<circle cx="48" cy="50" r="43" fill="${rim}"/>
<circle cx="48" cy="44" r="43" fill="url(#f)"/>
<ellipse cx="48" cy="25" rx="29" ry="14" fill="#ffffff" opacity="0.38"/>
<circle cx="48" cy="44" r="40.5" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"/>`, defs);
}

// A pill button, 8 : 3, face centre 4 % above the middle.
function pillButtonSvg([, top, bottom, rim]) {
    const w = 240, h = 90;
    const defs = vGradient('f', [[0, top], [1, bottom]]);
    return svgDoc(w, h, `
<rect x="3" y="8" width="234" height="81" rx="40" fill="#3b2414" opacity="0.18"/>
<rect x="4" y="8" width="232" height="78" rx="39" fill="${rim}"/>
<rect x="4" y="2" width="232" height="78" rx="39" fill="url(#f)"/>
<rect x="22" y="8" width="196" height="28" rx="14" fill="#ffffff" opacity="0.32"/>
<rect x="6.5" y="4.5" width="227" height="73" rx="36.5" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="2"/>`, defs);
}

// The result and pause card, 15 : 17: a brown frame, a cream face, a stitched seam.
function panelSvg() {
    const w = 450, h = 510;
    const defs = vGradient('f', [[0, '#fffaf0'], [1, '#f8e8cc']]) + vGradient('b', [[0, '#b27a4e'], [1, '#8a5634']]);
    return svgDoc(w, h, `
<rect x="4" y="10" width="442" height="498" rx="44" fill="#3b2414" opacity="0.22"/>
<rect x="4" y="4" width="442" height="496" rx="44" fill="url(#b)"/>
<rect x="16" y="16" width="418" height="472" rx="34" fill="url(#f)"/>
<rect x="28" y="28" width="394" height="448" rx="24" fill="none" stroke="#e2c79c" stroke-width="3" stroke-dasharray="10 8"/>`, defs);
}

// A ribbon for a card's title, 4 : 1, white and grey so the scene tints it per screen.
function ribbonSvg() {
    const w = 400, h = 100;
    const defs = vGradient('f', [[0, '#ffffff'], [1, '#e4e4e4']]);
    return svgDoc(w, h, `
<path d="M4 34 H64 V92 H4 L22 63 Z" fill="#a8a8a8"/>
<path d="M396 34 H336 V92 H396 L378 63 Z" fill="#a8a8a8"/>
<path d="M46 80 L64 92 V80 Z M354 80 L336 92 V80 Z" fill="#6e6e6e"/>
<rect x="46" y="10" width="308" height="70" rx="10" fill="url(#f)"/>
<rect x="46" y="10" width="308" height="12" rx="6" fill="#ffffff" opacity="0.6"/>
<rect x="56" y="18" width="288" height="54" rx="6" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="2" stroke-dasharray="6 5"/>`, defs);
}

// A level cell, square: open (cream face, orange rim) or locked (slate face).
function cellSvg(face, faceBottom, rim) {
    const s = 96;
    const defs = vGradient('f', [[0, face], [1, faceBottom]]);
    return svgDoc(s, s, `
<rect x="3" y="7" width="90" height="88" rx="20" fill="#3b2414" opacity="0.16"/>
<rect x="4" y="8" width="88" height="86" rx="19" fill="${rim}"/>
<rect x="4" y="3" width="88" height="84" rx="19" fill="url(#f)"/>
<rect x="12" y="8" width="72" height="18" rx="9" fill="#ffffff" opacity="0.35"/>`, defs);
}

// A round count badge: white with a brown ring.
function badgeSvg() {
    const s = 48;
    return svgDoc(s, s, `
<circle cx="24" cy="25" r="22" fill="#3b2414" opacity="0.25"/>
<circle cx="24" cy="23" r="21" fill="#7a4a2a"/>
<circle cx="24" cy="23" r="17.5" fill="#fffaf0"/>`);
}

// The in-game top bar: a wooden shelf, 9 : 2, rounded at the bottom corners.
function shelfSvg() {
    const w = 270, h = 60;
    const defs = vGradient('f', [[0, '#c98e58'], [1, '#a8693c']]);
    let grain = '';
    for (let i = 0; i < 5; i++) {
        const y = 10 + i * 9;
        grain += `<path d="M0 ${y} C60 ${y - 3} 120 ${y + 4} 180 ${y} S240 ${y - 2} 270 ${y + 1}" fill="none" stroke="#8e5630" stroke-opacity="0.22" stroke-width="1.2"/>`;
    }
    return svgDoc(w, h, `
<path d="M0 0 H270 V44 Q270 54 260 54 H10 Q0 54 0 44 Z" fill="#3b2414" opacity="0.25" transform="translate(0 4)"/>
<path d="M0 0 H270 V44 Q270 54 260 54 H10 Q0 54 0 44 Z" fill="url(#f)"/>
${grain}
<path d="M0 49 H270" stroke="#7a4526" stroke-width="2" opacity="0.5"/>`, defs);
}

// A flat bar for the selection screen's header and footer (stretched sideways).
function plankSvg() {
    const w = 270, h = 60;
    const defs = vGradient('f', [[0, '#c98e58'], [1, '#a8693c']]);
    let grain = '';
    for (let i = 0; i < 6; i++) {
        const y = 6 + i * 9;
        grain += `<path d="M0 ${y} C60 ${y - 3} 120 ${y + 4} 180 ${y} S240 ${y - 2} 270 ${y + 1}" fill="none" stroke="#8e5630" stroke-opacity="0.22" stroke-width="1.2"/>`;
    }
    return svgDoc(w, h, `<rect width="270" height="60" fill="url(#f)"/>${grain}
<rect y="0" width="270" height="3" fill="#e4b27c" opacity="0.7"/><rect y="57" width="270" height="3" fill="#6e3e20" opacity="0.6"/>`, defs);
}

// A soft glow with rays, for the stars and the title; white so the scene tints it.
function glowSvg() {
    const s = 128;
    const defs = `<radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/><stop offset="0.45" stop-color="#ffffff" stop-opacity="0.45"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>`;
    let rays = '';
    for (let i = 0; i < 12; i++) {
        const a = (i * Math.PI) / 6;
        const a0 = a - 0.11, a1 = a + 0.11;
        const p = (r, t) => `${(64 + r * Math.cos(t)).toFixed(2)} ${(64 + r * Math.sin(t)).toFixed(2)}`;
        rays += `<path d="M${p(14, a)} L${p(62, a0)} L${p(62, a1)} Z" fill="#ffffff" opacity="0.28"/>`;
    }
    return svgDoc(s, s, `${rays}<circle cx="64" cy="64" r="64" fill="url(#g)"/>`, defs);
}

// The keyboard's focus ring and board cursor: a rounded outline with a soft glow around it,
// white so the scene tints it. The outline's middle is inset `pad` from every edge, so the
// scene scales the picture by (w or h) / (w or h - 2 pad) to ring a widget of its size.
function focusRingSvg(w, h, radius, stroke = 5) {
    const pad = 14;
    const defs = `<filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="4.5"/></filter>`;
    const ring = (stroke, width, extra) => `<rect x="${pad}" y="${pad}" width="${w - 2 * pad}" height="${h - 2 * pad}" rx="${radius}" fill="none" stroke="${stroke}" stroke-width="${width}" ${extra}/>`;
    return svgDoc(w, h, `${ring('#ffffff', stroke + 8, 'opacity="0.75" filter="url(#b)"')}${ring('#ffffff', stroke, '')}`, defs);
}

// A plump five-pointed star: gold with an amber edge and a shine, or an empty slot.
function starSvg(filled) {
    const s = 128;
    let points = '';
    for (let i = 0; i < 10; i++) {
        const r = i % 2 === 0 ? 56 : 27;
        const a = ((-90 + 36 * i) * Math.PI) / 180;
        points += `${(64 + r * Math.cos(a)).toFixed(2)},${(68 + r * Math.sin(a)).toFixed(2)} `;
    }
    if (!filled) {
        return svgDoc(s, s, `<polygon points="${points}" fill="#d9c29c" stroke="#c2a47a" stroke-width="9" stroke-linejoin="round"/>
<polygon points="${points}" fill="none" stroke="#b89468" stroke-opacity="0.35" stroke-width="3" stroke-linejoin="round" transform="translate(0 2)"/>`);
    }
    const defs = vGradient('f', [[0, '#fff07a'], [0.55, '#ffc928'], [1, '#ffa000']]);
    return svgDoc(s, s, `<polygon points="${points}" fill="#3b2414" opacity="0.18" stroke="#3b2414" stroke-width="10" stroke-linejoin="round" transform="translate(0 4)"/>
<polygon points="${points}" fill="url(#f)" stroke="#e08600" stroke-width="9" stroke-linejoin="round"/>
<ellipse cx="52" cy="46" rx="13" ry="8" fill="#ffffff" opacity="0.55" transform="rotate(-30 52 46)"/>`, defs);
}

// A tiny deterministic generator, so the backgrounds' scattered shapes come out the same
// on every build.
function lcg(seed) {
    let x = seed >>> 0;
    return () => {
        x = (Math.imul(x, 1664525) + 1013904223) >>> 0;
        return x / 4294967296;
    };
}

// The home and selection background, 9 : 16: a warm sky with soft bubbles and paw prints.
function homeBackgroundSvg(paw) {
    const w = 540, h = 960;
    const defs = vGradient('f', [[0, '#ffd49a'], [0.55, '#ffe9c6'], [1, '#fff4df']]);
    const rnd = lcg(20240611);
    let bubbles = '';
    for (let i = 0; i < 22; i++) {
        const x = rnd() * w, y = rnd() * h, r = 8 + rnd() * 34;
        bubbles += `<circle cx="${x.toFixed(1)}" cy="${y.toFixed(1)}" r="${r.toFixed(1)}" fill="#ffffff" opacity="${(0.12 + rnd() * 0.2).toFixed(2)}"/>`;
    }
    let paws = '';
    const pawBody = paw.body.replace(/currentColor/g, '#c98e58');
    for (let i = 0; i < 16; i++) {
        const col = i % 4, row = Math.floor(i / 4);
        const x = 30 + col * 135 + (row % 2) * 60 + rnd() * 30;
        const y = 60 + row * 240 + rnd() * 60;
        const size = 34 + rnd() * 18;
        const turn = (rnd() * 60 - 30).toFixed(1);
        paws += `<g transform="translate(${x.toFixed(1)} ${y.toFixed(1)}) rotate(${turn})" opacity="0.16">${nestedSvg({ ...paw, body: pawBody }, -size / 2, -size / 2, size, `p${i}-`)}</g>`;
    }
    return svgDoc(w, h, `<rect width="${w}" height="${h}" fill="url(#f)"/>${bubbles}${paws}`, defs);
}

// A title critter: the animal on a rounded tile with its wooden edge, on transparent.
function titleCritterSvg(icon) {
    const s = 96;
    const defs = vGradient('f', [[0, '#fffdf6'], [1, '#f4e6cc']]);
    return svgDoc(s, s, `
<rect x="3" y="8" width="90" height="86" rx="18" fill="#3b2414" opacity="0.2"/>
<rect x="4" y="8" width="88" height="84" rx="17" fill="#c9945e"/>
<rect x="4" y="3" width="88" height="84" rx="17" fill="url(#f)" stroke="#d8b98c" stroke-width="1.5"/>
${nestedSvg(icon, 14, 11, 68, 't-')}`, defs);
}

// The critters of the home screen's title, from the first picture set.
const TITLE_CRITTERS = ['cat', 'fox', 'panda', 'frog', 'rabbit'];

function uiJobs(out, symbols, pictures) {
    const dir = path.join(out, 'ui');
    fs.mkdirSync(dir, { recursive: true });
    const jobs = [];
    const add = (name, svg, w, h) => {
        jobs.push(() => run('rsvg-convert', ['--width', String(w), '--height', String(h), '--format', 'png', '--output', path.join(dir, `${name}.png`)], svg));
    };
    for (const c of BUTTON_COLOURS) {
        add(`round-${c[0]}`, roundButtonSvg(c), 96 * UI_SCALE, 96 * UI_SCALE);
        if (PILL_COLOURS.includes(c[0])) add(`pill-${c[0]}`, pillButtonSvg(c), 240 * UI_BUTTON_SCALE, 90 * UI_BUTTON_SCALE);
    }
    add('panel', panelSvg(), 450 * UI_SCALE, 510 * UI_SCALE);
    add('ribbon', ribbonSvg(), 400 * UI_SCALE, 100 * UI_SCALE);
    add('cell-open', cellSvg('#fff8ea', '#ffe2b0', '#e08a2c'), 96 * UI_SCALE, 96 * UI_SCALE);
    add('cell-locked', cellSvg('#b9c3cf', '#8e9bab', '#5f6b7a'), 96 * UI_SCALE, 96 * UI_SCALE);
    add('badge', badgeSvg(), 48 * UI_SCALE, 48 * UI_SCALE);
    add('shelf', shelfSvg(), 270 * UI_SCALE * 2, 60 * UI_SCALE * 2);
    add('plank', plankSvg(), 270 * UI_SCALE * 2, 60 * UI_SCALE * 2);
    add('star-gold', starSvg(true), 128 * UI_SCALE, 128 * UI_SCALE);
    add('star-empty', starSvg(false), 128 * UI_SCALE, 128 * UI_SCALE);
    add('glow', glowSvg(), 128 * UI_SCALE, 128 * UI_SCALE);
    add('focus-ring', focusRingSvg(128, 128, 30), 128 * UI_SCALE, 128 * UI_SCALE);
    add('focus-ring-round', focusRingSvg(128, 128, 50), 128 * UI_SCALE, 128 * UI_SCALE);
    // The board cursor: bolder, as it sits on busy tile pictures rather than plain faces.
    add('focus-cursor', focusRingSvg(128, 128, 26, 10), 128 * UI_SCALE, 128 * UI_SCALE);
    add('focus-ring-wide', focusRingSvg(296, 128, 50), 296 * UI_SCALE, 128 * UI_SCALE);
    add('home-background', homeBackgroundSvg(iconOf(symbols, 'pets-rounded')), 540 * UI_SCALE, 960 * UI_SCALE);
    for (const name of TITLE_CRITTERS) {
        const entry = ANIMALS.find(([file]) => file === name);
        add(`title-${name}`, titleCritterSvg(iconOf(pictures, entry[1])), 96 * UI_SCALE * 2, 96 * UI_SCALE * 2);
    }
    for (const [file, iconName] of UI_GLYPHS) {
        jobs.push(rasterise(iconSvg(iconOf(symbols, iconName)), path.join(dir, `${file}.png`), ICON_SIZE));
    }
    return jobs;
}

// The application icon (icons.mjs) shows the title's first critter.
function appIconAnimal(pictures) {
    const icon = iconOf(pictures, ANIMALS.find(([file]) => file === TITLE_CRITTERS[0])[1]);
    return (x, y, side, prefix) => nestedSvg(icon, x, y, side, prefix);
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
        return () => run('oggenc', args);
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
    for (const font of FONTS) fs.copyFileSync(font.copyright, path.join(dir, font.licence));
    fs.copyFileSync(path.join(here, '..', 'NOTICE'), path.join(dir, 'NOTICE'));
}

async function main() {
    const started = Date.now();
    const lap = (what, t0) => console.log(`critter assets: ${what} in ${((Date.now() - t0) / 1000).toFixed(2)} s`);
    const args = parseArgs(process.argv.slice(2));
    if (args.manifest) {
        if (!fs.statSync(args.manifest, { throwIfNoEntry: false })?.isDirectory()) fail(`no folder ${args.manifest}`);
        console.log(`critter assets: listed ${writeManifest(args.manifest)} files in ${path.join(args.manifest, MANIFEST_FILE)}`);
        return;
    }

    requireTool('rsvg-convert', '--version', 'install librsvg2-bin');
    requireTool('oggenc', '--version', 'install vorbis-tools');
    requireTool('npm', '--version', 'install npm');
    for (const [file, hint] of requiredFontFiles()) requireFile(file, hint);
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
    for (const d of ['Images1', 'Images2', 'icons', 'ui', 'font', 'sounds', 'text', 'licenses', 'app-icon', '.work']) {
        fs.rmSync(path.join(out, d), { recursive: true, force: true });
    }
    fs.mkdirSync(out, { recursive: true });

    t0 = Date.now();
    const sounds = soundJobs(out, path.join(out, '.work'));
    lap('synthesised the sounds', t0);

    t0 = Date.now();
    await runAll([...sounds, ...pictureJobs(out, [noto, fluent], path.join(out, '.work', 'bounds')), ...iconJobs(out, symbols), ...uiJobs(out, symbols, noto),
        ...appIconJobs(path.join(out, 'app-icon'), appIconAnimal(noto), rasterise),
        ...fontJobs(path.join(out, 'font'), args.po, path.join(out, '.work', 'fonts'))]);
    lap('rasterised the pictures and icons, encoded the sounds and cut the fonts', t0);
    fs.rmSync(path.join(out, '.work'), { recursive: true, force: true });

    const texts = writeCatalogues(args.po, readLinguas(args.po), out);
    console.log(`critter assets: catalogues ${Object.entries(texts).map(([code, n]) => `${code} ${n}`).join(', ')}`);
    writeLicenses(out, [noto, fluent, symbols]);
    // The licence texts are installed as documentation, not beside the game's assets.
    writeManifest(out, ['licenses']);

    const summary = {
        animals: ANIMALS.map(([file]) => file),
        icons: ICONS.map(([file]) => file),
        ui: UI_GLYPHS.map(([file]) => file),
        packages: [noto, fluent, symbols].map((p) => `@iconify-json/${p.name}@${p.version}`),
    };
    fs.writeFileSync(path.join(out, '.stamp'), JSON.stringify(summary, null, 2) + '\n');
    lap(`assets ready in ${out}`, started);
}

main().catch((e) => {
    console.error(`critter assets: ${e instanceof Failure ? e.message : e.stack || e}`);
    process.exit(1);
});
