// The browser build's app icons: the game's application icon (icons.mjs, rendered by the
// asset generator into <build>/assets/app-icon) as is for the "any" icons, and on the home
// screen's warm sky for the maskable ones and iOS.
//
//   node assets/webicons.mjs --app-icon <build>/assets/app-icon --out <build>/icons
//
// Writes the sizes Chromium (192, 512; "any" and "maskable") and iOS (180, opaque) ask for,
// a 32 px favicon (the generator's own small rendering) and icons.json, the manifest's icon
// list with the sky's colours.
import fs from 'node:fs';
import path from 'node:path';

import { run } from './tools.mjs';

// The home screen's sky, top to bottom; the page's theme and background colours.
export const SKY = ['#ffd49a', '#ffe9c6', '#fff4df'];

function fail(message) {
    console.error(`critter web icons: ${message}`);
    process.exit(1);
}

// The icon fills `fill` of the square; the maskable ones keep it inside the 80 % circle
// every launcher mask leaves visible.
function iconSvg(icon, { sky, fill }) {
    const s = 512;
    const side = s * fill;
    const at = (s - side) / 2;
    const stops = SKY.map((c, i) => `<stop offset="${i / (SKY.length - 1)}" stop-color="${c}"/>`).join('');
    const placed = icon.replace(/<svg\b([^>]*?)\swidth="[^"]*"\s+height="[^"]*"/, `<svg$1 x="${at}" y="${at}" width="${side}" height="${side}"`);
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${s}" height="${s}" viewBox="0 0 ${s} ${s}">
<defs><linearGradient id="web-sky" x1="0" y1="0" x2="0" y2="1">${stops}</linearGradient></defs>
${sky ? `<rect width="${s}" height="${s}" fill="url(#web-sky)"/>` : ''}
${placed}
</svg>`;
}

const ICONS = [
    { file: 'icon-192.png', size: 192, purpose: 'any', look: { sky: false, fill: 1 } },
    { file: 'icon-512.png', size: 512, purpose: 'any', look: { sky: false, fill: 1 } },
    { file: 'maskable-192.png', size: 192, purpose: 'maskable', look: { sky: true, fill: 0.7 } },
    { file: 'maskable-512.png', size: 512, purpose: 'maskable', look: { sky: true, fill: 0.7 } },
    // iOS shows transparency as black and rounds the corners itself.
    { file: 'apple-touch-icon.png', size: 180, look: { sky: true, fill: 0.8 } },
];

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args['app-icon'] || !args.out) fail('usage: webicons.mjs --app-icon DIR --out DIR');
const svgFile = path.join(args['app-icon'], 'icon.svg');
const small = path.join(args['app-icon'], '32.png');
if (!fs.existsSync(svgFile) || !fs.existsSync(small)) fail(`no application icon in ${args['app-icon']}: build the assets first`);
const icon = fs.readFileSync(svgFile, 'utf8').trim();
fs.rmSync(args.out, { recursive: true, force: true });
fs.mkdirSync(args.out, { recursive: true });
fs.copyFileSync(small, path.join(args.out, 'favicon-32.png'));
for (const { file, size, look } of ICONS) {
    await run('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png',
        '--output', path.join(args.out, file)], iconSvg(icon, look)).catch((e) => fail(e.message));
}
const manifestIcons = ICONS.filter((i) => i.purpose).map(({ file, size, purpose }) => ({
    src: `icons/${file}`, sizes: `${size}x${size}`, type: 'image/png', purpose,
}));
fs.writeFileSync(path.join(args.out, 'icons.json'), `${JSON.stringify({ icons: manifestIcons, sky: SKY }, null, 2)}\n`);
