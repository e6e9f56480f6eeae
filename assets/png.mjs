// Reads and writes the plain PNG files the asset scripts deal in: 8-bit RGB or RGBA,
// non-interlaced, which is what rsvg-convert writes and what the contact sheet needs.
import zlib from 'node:zlib';

import { Failure } from './tools.mjs';

// The pixels of a non-interlaced 8-bit RGB or RGBA PNG (rsvg-convert writes RGBA, or RGB
// when nothing is clear), unfiltered, as RGBA.
export function decodeRgba(png) {
    if (png.readUInt32BE(0) !== 0x89504e47) throw new Failure('not a PNG file');
    let at = 8, width = 0, height = 0, bpp = 4;
    const data = [];
    while (at < png.length) {
        const length = png.readUInt32BE(at);
        if (at + 12 + length > png.length) throw new Failure('PNG chunk runs past the end of the file');
        const type = png.toString('latin1', at + 4, at + 8);
        const body = png.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || (body[9] !== 6 && body[9] !== 2) || body[12] !== 0) throw new Failure('PNG is not 8-bit RGB(A), non-interlaced');
            bpp = body[9] === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    if (width === 0 || height === 0 || raw.length !== (width * bpp + 1) * height) throw new Failure(`PNG pixel data does not fill ${width} x ${height}`);
    const stride = width * bpp;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = rows.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; i++) {
            const a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            let v = src[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            row[i] = v & 255;
        }
    }
    if (bpp === 4) return { width, height, rgba: rows };
    const rgba = Buffer.alloc(width * height * 4, 255);
    for (let p = 0; p < width * height; p++) rows.copy(rgba, p * 4, p * 3, p * 3 + 3);
    return { width, height, rgba };
}

// PNG's chunk checksum (Node 18's zlib has no crc32 of its own).
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, 'latin1');
    body.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
}

// An RGBA picture (rows from the top) as a PNG file, every row unfiltered.
export function encodeRgba({ width, height, rgba }) {
    if (rgba.length !== width * height * 4) throw new Failure(`${width} x ${height} RGBA needs ${width * height * 4} bytes, not ${rgba.length}`);
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = 6;
    const stride = width * 4;
    const raw = Buffer.alloc((stride + 1) * height);
    for (let y = 0; y < height; y++) rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}
