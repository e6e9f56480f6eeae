// The game's application icon (launcher, window, web manifest), drawn from its own art: a
// matching pair of title-critter tiles joined by the golden link line of play.
//
//   appIconSvg(animalAt, size)   the icon as SVG, laid out for a `size`-pixel rendering
//   appIconJobs(dir, animalAt, rasterise, sizes)   <dir>/<size>.png per size, plus <dir>/icon.svg
//
// `animalAt(x, y, side, idPrefix)` returns the animal picture as SVG markup placed in the
// square (x, y, side); `rasterise(svg, file, size)` returns a job that writes a PNG.
import fs from 'node:fs';
import path from 'node:path';

// The sizes of the freedesktop hicolor theme's application icons.
export const APP_ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512];

// Below this a pair of tiles is a blur; the icon is then a single tile filling the square.
const PAIR_MIN_SIZE = 48;
const VIEW = 512;  // SVG units of the icon's square

// The link line's colour in play, with a darker edge so it reads on light and dark panels.
const LINK = '#ffc72e';
const LINK_EDGE = '#b86e00';

// One tile in the title critters' proportions: a wooden side under a cream face, the animal
// centred a little high on the face.
function tile(animalAt, x, y, side, id) {
    const u = side / 96;
    const r = (17 * u).toFixed(1);
    const at = (v) => v.toFixed(1);
    return `
<rect x="${at(x - u)}" y="${at(y + 5 * u)}" width="${at(side + 2 * u)}" height="${at(side - 8 * u)}" rx="${r}" fill="#3b2414" opacity="0.25"/>
<rect x="${at(x)}" y="${at(y + 5 * u)}" width="${at(side)}" height="${at(side - 9 * u)}" rx="${r}" fill="#c9945e"/>
<rect x="${at(x)}" y="${at(y)}" width="${at(side)}" height="${at(side - 9 * u)}" rx="${r}" fill="url(#${id}face)" stroke="#d8b98c" stroke-width="${at(1.5 * u)}"/>
${animalAt(x + 10 * u, y + 6 * u, 76 * u, `${id}a-`)}`;
}

export function appIconSvg(animalAt, size) {
    const face = (id) => `<linearGradient id="${id}face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fffdf6"/><stop offset="1" stop-color="#f4e6cc"/></linearGradient>`;
    let body;
    if (size < PAIR_MIN_SIZE) {
        body = `<defs>${face('s')}</defs>${tile(animalAt, 16, 24, 480, 's')}`;
    } else {
        // Three straight segments, up from one tile, across, down into the other: a link as
        // the game draws it.
        const line = 'M134 262 V84 H378 V262';
        body = `<defs>${face('l')}${face('r')}</defs>
<path d="${line}" fill="none" stroke="${LINK_EDGE}" stroke-width="52" stroke-linecap="round" stroke-linejoin="round"/>
<path d="${line}" fill="none" stroke="${LINK}" stroke-width="34" stroke-linecap="round" stroke-linejoin="round"/>
${tile(animalAt, 20, 236, 228, 'l')}${tile(animalAt, 264, 236, 228, 'r')}`;
    }
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 ${VIEW} ${VIEW}">${body}</svg>`;
}

export function appIconJobs(dir, animalAt, rasterise, sizes = APP_ICON_SIZES) {
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, 'icon.svg'), appIconSvg(animalAt, VIEW) + '\n');
    return sizes.map((size) => rasterise(appIconSvg(animalAt, size), path.join(dir, `${size}.png`), size));
}
