// Lays every animal of both picture sets side by side at the size a small window shows a
// tile, sampled the way the GPU does (a box-filtered mipmap chain read trilinearly), so
// look-alikes can be seen before a player meets them.
//
//   node contact-sheet.mjs --assets <build>/assets --out sheet.png [--size 36] [--zoom 4]
//
// Each set is a block of eight columns in kind order (kind k in row k / 8, column k % 8),
// the first set on the left; the spares past the 44 kinds a level deals sit on a grey
// ground. --zoom enlarges the whole sheet pixel by pixel, for looking at it.
import fs from 'node:fs';
import path from 'node:path';

import { decodeRgba, encodeRgba } from './png.mjs';
import { Failure } from './tools.mjs';

const SETS = ['Images1', 'Images2'];
const DEALT_KINDS = 44;  // a level deals the first 44 kinds at most
const COLUMNS = 8;
const GAP = 4;  // px between tiles, before the zoom
const GROUND = [245, 232, 204];  // the board's own backdrop
const SPARE_GROUND = [150, 150, 150];
const LARGEST_PICTURE = 4096;  // px a side; a larger one is no tile picture of ours

function parseArgs(argv) {
    const args = { size: 36, zoom: 4 };
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i], value = argv[i + 1];
        if (value === undefined) throw new Failure(`${key} needs a value`);
        if (key === '--assets' || key === '--out') args[key.slice(2)] = path.resolve(value);
        else if (key === '--size' || key === '--zoom') {
            const n = Number(value);
            if (!Number.isInteger(n) || n < 1 || n > 256) throw new Failure(`${key} must be a whole number from 1 to 256, not ${value}`);
            args[key.slice(2)] = n;
        } else throw new Failure(`unknown argument ${key}`);
    }
    if (!args.assets || !args.out) throw new Failure('usage: contact-sheet.mjs --assets DIR --out FILE.png [--size PX] [--zoom N]');
    return args;
}

// Each level halves the one above by the mean of 2 x 2 blocks, as the game's mip chain
// does; it stops at the first level no larger than `size`.
function mipChain(picture, size) {
    const levels = [picture];
    for (let top = picture; top.width > size && top.width > 1;) {
        const width = Math.max(1, top.width >> 1), height = Math.max(1, top.height >> 1);
        const rgba = Buffer.alloc(width * height * 4);
        for (let y = 0; y < height; y++) {
            for (let x = 0; x < width; x++) {
                for (let c = 0; c < 4; c++) {
                    const at = (yy, xx) => top.rgba[(Math.min(yy, top.height - 1) * top.width + Math.min(xx, top.width - 1)) * 4 + c];
                    const sum = at(2 * y, 2 * x) + at(2 * y, 2 * x + 1) + at(2 * y + 1, 2 * x) + at(2 * y + 1, 2 * x + 1);
                    rgba[(y * width + x) * 4 + c] = (sum + 2) >> 2;
                }
            }
        }
        top = { width, height, rgba };
        levels.push(top);
    }
    return levels;
}

// A bilinear read of one level at (u, v) in 0 … 1, edges clamped.
function bilinear(level, u, v, c) {
    const fx = Math.min(Math.max(u * level.width - 0.5, 0), level.width - 1);
    const fy = Math.min(Math.max(v * level.height - 0.5, 0), level.height - 1);
    const x0 = Math.floor(fx), y0 = Math.floor(fy);
    const x1 = Math.min(x0 + 1, level.width - 1), y1 = Math.min(y0 + 1, level.height - 1);
    const tx = fx - x0, ty = fy - y0;
    const px = (x, y) => level.rgba[(y * level.width + x) * 4 + c];
    const top = px(x0, y0) * (1 - tx) + px(x1, y0) * tx;
    const bottom = px(x0, y1) * (1 - tx) + px(x1, y1) * tx;
    return top * (1 - ty) + bottom * ty;
}

// The picture drawn `size` px wide with GL_LINEAR_MIPMAP_LINEAR: the two levels either side
// of the drawn size, each read bilinearly, blended by how far between them the size lies.
function sampleAt(picture, size) {
    const levels = mipChain(picture, size);
    const lod = Math.min(Math.max(Math.log2(picture.width / size), 0), levels.length - 1);
    const lo = Math.floor(lod), hi = Math.min(lo + 1, levels.length - 1), t = lod - lo;
    const rgba = Buffer.alloc(size * size * 4);
    for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
            const u = (x + 0.5) / size, v = (y + 0.5) / size;
            for (let c = 0; c < 4; c++) {
                const value = bilinear(levels[lo], u, v, c) * (1 - t) + bilinear(levels[hi], u, v, c) * t;
                rgba[(y * size + x) * 4 + c] = Math.round(value);
            }
        }
    }
    return { width: size, height: size, rgba };
}

function readSet(dir) {
    if (!fs.statSync(dir, { throwIfNoEntry: false })?.isDirectory()) throw new Failure(`no picture folder ${dir}`);
    const names = fs.readdirSync(dir).filter((f) => /^\d\d-[a-z-]+\.png$/.test(f)).sort();
    if (names.length === 0) throw new Failure(`no tile pictures in ${dir}`);
    return names.map((name) => {
        const file = path.join(dir, name);
        if (!fs.lstatSync(file).isFile()) throw new Failure(`${file} is not a plain file`);
        const picture = decodeRgba(fs.readFileSync(file));
        if (picture.width !== picture.height || picture.width > LARGEST_PICTURE) throw new Failure(`${file} is ${picture.width} x ${picture.height}, not a square tile picture`);
        return picture;
    });
}

function contactSheet(sets, size) {
    const rows = Math.ceil(Math.max(...sets.map((s) => s.length)) / COLUMNS);
    const block = COLUMNS * (size + GAP) + GAP;
    const width = sets.length * block + (sets.length - 1) * GAP * 2, height = rows * (size + GAP) + GAP;
    const rgba = Buffer.alloc(width * height * 4, 255);
    const fill = (x0, y0, w, h, [r, g, b]) => {
        for (let y = y0; y < y0 + h; y++) {
            for (let x = x0; x < x0 + w; x++) rgba.set([r, g, b, 255], (y * width + x) * 4);
        }
    };
    fill(0, 0, width, height, GROUND);
    sets.forEach((pictures, s) => {
        pictures.forEach((picture, k) => {
            const x = s * (block + GAP * 2) + GAP + (k % COLUMNS) * (size + GAP);
            const y = GAP + Math.floor(k / COLUMNS) * (size + GAP);
            if (k >= DEALT_KINDS) fill(x - GAP / 2, y - GAP / 2, size + GAP, size + GAP, SPARE_GROUND);
            const small = sampleAt(picture, size);
            for (let row = 0; row < size; row++) small.rgba.copy(rgba, ((y + row) * width + x) * 4, row * size * 4, (row + 1) * size * 4);
        });
    });
    return { width, height, rgba };
}

function zoomed(picture, zoom) {
    const width = picture.width * zoom, height = picture.height * zoom;
    const rgba = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const from = (Math.floor(y / zoom) * picture.width + Math.floor(x / zoom)) * 4;
            picture.rgba.copy(rgba, (y * width + x) * 4, from, from + 4);
        }
    }
    return { width, height, rgba };
}

function main() {
    const args = parseArgs(process.argv.slice(2));
    const sets = SETS.map((set) => readSet(path.join(args.assets, set)));
    fs.writeFileSync(args.out, encodeRgba(zoomed(contactSheet(sets, args.size), args.zoom)));
    console.log(`contact sheet: ${sets.map((s) => s.length).join(' + ')} pictures at ${args.size} px in ${args.out}`);
}

try {
    main();
} catch (e) {
    console.error(`contact sheet: ${e instanceof Failure ? e.message : e.stack || e}`);
    process.exit(1);
}
