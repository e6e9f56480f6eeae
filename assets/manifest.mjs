// Writes the asset folder's manifest: one line per file with its SHA-256, its size and its
// path, under a first line naming the format, so the game can refuse a file that is not the
// one built. The game reads it strictly (engine/assets/AssetManifest), so this writes only
// what that reader accepts and fails on a name it would refuse.
//
//   manifestLines(dir, skip)          a line for every file below dir but the dot files, the
//                                     manifest itself and the top-level folders named in skip
//   writeManifest(dir, skip, more)    writes dir/manifest.txt with those lines and `more`
//                                     (the lines of a folder that arrives beside it later)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import { Failure } from './tools.mjs';

export const MANIFEST_FILE = 'manifest.txt';
export const MANIFEST_HEADER = 'critter-link asset manifest 1: sha256 size path';

// Printable ASCII but space and backslash, in segments that are neither empty, "." nor "..".
const SEGMENT = /^[\x21-\x5b\x5d-\x7e]+$/;
const MAX_PATH = 255;

export function isPlainRelativePath(name) {
    return name.length > 0 && name.length <= MAX_PATH &&
        name.split('/').every((s) => SEGMENT.test(s) && s !== '.' && s !== '..');
}

export function sha256(bytes) {
    return crypto.createHash('sha256').update(bytes).digest('hex');
}

function listFiles(dir, relative, skip, out) {
    const entries = fs.readdirSync(path.join(dir, relative), { withFileTypes: true });
    for (const entry of entries) {
        if (entry.name.startsWith('.')) continue;
        const name = relative ? `${relative}/${entry.name}` : entry.name;
        if (!relative && (entry.name === MANIFEST_FILE || skip.includes(entry.name))) continue;
        const full = path.join(dir, name);
        // A link is listed as what it points at, as the game reads it.
        const stat = entry.isSymbolicLink() ? fs.statSync(full) : entry;
        if (stat.isDirectory()) {
            if (entry.isSymbolicLink()) throw new Failure(`${full} is a link to a folder; copy the folder in instead`);
            listFiles(dir, name, skip, out);
        } else if (stat.isFile()) {
            if (!isPlainRelativePath(name)) throw new Failure(`${full}: the game takes only plain ASCII names without spaces; rename it`);
            out.push(name);
        } else {
            throw new Failure(`${full} is neither a file nor a folder`);
        }
    }
    return out;
}

export function manifestLines(dir, skip = []) {
    return listFiles(dir, '', skip, []).map((name) => {
        const bytes = fs.readFileSync(path.join(dir, name));
        return `${sha256(bytes)} ${bytes.length} ${name}`;
    });
}

export function writeManifest(dir, skip = [], more = []) {
    const pathOf = (line) => line.slice(line.indexOf(' ', 65) + 1);
    // Byte order, as the names are ASCII: the same folder gives the same file on any machine.
    const lines = [...manifestLines(dir, skip), ...more].sort((a, b) => (pathOf(a) < pathOf(b) ? -1 : pathOf(a) > pathOf(b) ? 1 : 0));
    if (!lines.length) throw new Failure(`${dir} holds no files to list`);
    for (let i = 1; i < lines.length; i++) {
        if (pathOf(lines[i]) === pathOf(lines[i - 1])) throw new Failure(`${pathOf(lines[i])} is in both folders`);
    }
    fs.writeFileSync(path.join(dir, MANIFEST_FILE), `${[MANIFEST_HEADER, ...lines].join('\n')}\n`);
    return lines.length;
}
