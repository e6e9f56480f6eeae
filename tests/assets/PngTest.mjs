// The asset scripts' PNG reader and writer (assets/png.mjs): what rsvg-convert writes reads
// back as drawn, what the writer writes is a valid file, and a broken file is refused.
//   node tests/assets/PngTest.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';

const assets = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../assets');
const { decodeRgba, encodeRgba } = await import(pathToFileURL(path.join(assets, 'png.mjs')));
const { Failure } = await import(pathToFileURL(path.join(assets, 'tools.mjs')));

// 6 x 4: the left half opaque red, the right half clear; rows filtered as rsvg-convert likes.
function drawnByRsvg() {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="6" height="4"><rect width="3" height="4" fill="#ff0000"/></svg>';
    const r = spawnSync('rsvg-convert', ['--format', 'png'], { input: svg });
    assert.equal(r.status, 0, `rsvg-convert failed: ${r.stderr}`);
    return r.stdout;
}

test('a picture rsvg-convert drew reads back pixel for pixel', () => {
    const { width, height, rgba } = decodeRgba(drawnByRsvg());
    assert.deepEqual([width, height], [6, 4]);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const px = [...rgba.subarray((y * width + x) * 4, (y * width + x) * 4 + 4)];
            assert.deepEqual(px, x < 3 ? [255, 0, 0, 255] : [0, 0, 0, 0], `pixel ${x}, ${y}`);
        }
    }
});

test('a written picture reads back the same and every chunk carries the checksum zlib computes', () => {
    const picture = { width: 3, height: 2, rgba: Buffer.from([...Array(24).keys()].map((i) => (i * 37) & 255)) };
    const file = encodeRgba(picture);
    assert.deepEqual(decodeRgba(file), picture);
    const types = [];
    for (let at = 8; at < file.length;) {
        const length = file.readUInt32BE(at);
        types.push(file.toString('latin1', at + 4, at + 8));
        if (typeof zlib.crc32 === 'function') {
            assert.equal(file.readUInt32BE(at + 8 + length), zlib.crc32(file.subarray(at + 4, at + 8 + length)), types.at(-1));
        }
        at += 12 + length;
    }
    assert.deepEqual(types, ['IHDR', 'IDAT', 'IEND']);
});

test('a file that is no PNG, is cut short or holds too few pixels is refused with a Failure', () => {
    const good = drawnByRsvg();
    const cutIdat = (() => {
        const f = Buffer.from(encodeRgba({ width: 2, height: 2, rgba: Buffer.alloc(16, 9) }));
        const idat = f.indexOf('IDAT') - 4;
        const raw = zlib.deflateSync(Buffer.alloc(5));  // one row of two pixels, not two rows
        return Buffer.concat([f.subarray(0, idat), Buffer.from([0, 0, 0, raw.length]), Buffer.from('IDAT'), raw, Buffer.alloc(4), f.subarray(f.indexOf('IEND') - 4)]);
    })();
    for (const [what, file] of [['text', Buffer.from('GIF89a, not a PNG at all')], ['cut short', good.subarray(0, good.length - 20)], ['too few pixels', cutIdat]]) {
        assert.throws(() => decodeRgba(file), Failure, what);
    }
});
