// Draws the browser build's app icons from the game's own art: the title's cat on its cream
// tile with the wooden edge, on the home screen's warm sky.
//
//   node assets/webicons.mjs --npm-dir <build>/assets-npm --out <build>/icons
//
// Needs the icon packages the asset generator installed under --npm-dir. Writes the sizes
// Chromium (192, 512; "any" and "maskable") and iOS (180, opaque) ask for, a 32 px favicon
// and icons.json, the manifest's icon list.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// The home screen's sky, top to bottom; the page's theme and background colours.
export const SKY = ['#ffd49a', '#ffe9c6', '#fff4df'];

function fail(message) {
    console.error(`critter web icons: ${message}`);
    process.exit(1);
}

function cat(npmDir) {
    const file = path.join(npmDir, 'node_modules', '@iconify-json', 'noto', 'icons.json');
    if (!fs.existsSync(file)) fail(`${file} not found: build the assets first`);
    const set = JSON.parse(fs.readFileSync(file, 'utf8'));
    const icon = set.icons['black-cat'];
    if (!icon) fail('noto:black-cat is missing from the icon set');
    return { body: icon.body, width: icon.width || set.width, height: icon.height || set.height };
}

// The tile fills `tile` of the square's side; full-bleed icons put the sky behind it, the
// maskable ones keep the tile inside the 80 % circle every launcher mask leaves visible.
function iconSvg(animal, { sky, tile }) {
    const s = 512;
    const t = s * tile;
    const x = (s - t) / 2;
    const r = t * 0.19;
    const inner = t * 0.72;
    const stops = SKY.map((c, i) => `<stop offset="${i / (SKY.length - 1)}" stop-color="${c}"/>`).join('');
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">
<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">${stops}</linearGradient>
<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fffdf6"/><stop offset="1" stop-color="#f4e6cc"/></linearGradient></defs>
${sky ? `<rect width="${s}" height="${s}" fill="url(#sky)"/>` : ''}
<rect x="${x}" y="${x + t * 0.05}" width="${t}" height="${t * 0.95}" rx="${r}" fill="#c9945e"/>
<rect x="${x}" y="${x}" width="${t}" height="${t * 0.92}" rx="${r}" fill="url(#face)" stroke="#d8b98c" stroke-width="${t * 0.016}"/>
<svg x="${(s - inner) / 2}" y="${x + (t * 0.92 - inner) / 2}" width="${inner}" height="${inner}" viewBox="0 0 ${animal.width} ${animal.height}">${animal.body}</svg>
</svg>`;
}

const ICONS = [
    { file: 'icon-192.png', size: 192, purpose: 'any', look: { sky: false, tile: 0.94 } },
    { file: 'icon-512.png', size: 512, purpose: 'any', look: { sky: false, tile: 0.94 } },
    { file: 'maskable-192.png', size: 192, purpose: 'maskable', look: { sky: true, tile: 0.6 } },
    { file: 'maskable-512.png', size: 512, purpose: 'maskable', look: { sky: true, tile: 0.6 } },
    // iOS shows transparency as black and rounds the corners itself.
    { file: 'apple-touch-icon.png', size: 180, look: { sky: true, tile: 0.72 } },
    { file: 'favicon-32.png', size: 32, look: { sky: false, tile: 1 } },
];

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args['npm-dir'] || !args.out) fail('usage: webicons.mjs --npm-dir DIR --out DIR');
const animal = cat(args['npm-dir']);
fs.rmSync(args.out, { recursive: true, force: true });
fs.mkdirSync(args.out, { recursive: true });
for (const { file, size, look } of ICONS) {
    const r = spawnSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png',
        '--output', path.join(args.out, file)], { input: iconSvg(animal, look) });
    if (r.error || r.status !== 0) fail(`rsvg-convert for ${file}: ${r.error ? r.error.message : r.stderr}`);
}
const manifestIcons = ICONS.filter((i) => i.purpose).map(({ file, size, purpose }) => ({
    src: `icons/${file}`, sizes: `${size}x${size}`, type: 'image/png', purpose,
}));
fs.writeFileSync(path.join(args.out, 'icons.json'), `${JSON.stringify({ icons: manifestIcons, sky: SKY }, null, 2)}\n`);
