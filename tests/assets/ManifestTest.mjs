// The asset manifest writer (assets/manifest.mjs) on small folders: the lines the game's
// reader takes, in one order whatever the folder's, and a name it would refuse stops the run.
//   node tests/assets/ManifestTest.mjs
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test, { after } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const script = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../assets/manifest.mjs');
const { Failure } = await import(pathToFileURL(path.join(path.dirname(script), 'tools.mjs')));
const { MANIFEST_HEADER, manifestLines, writeManifest } = await import(pathToFileURL(script));

const made = [];
after(() => made.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true })));

function folder(files) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'critter-manifest-'));
    made.push(dir);
    for (const [name, text] of Object.entries(files)) {
        fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
        fs.writeFileSync(path.join(dir, name), text);
    }
    return dir;
}

const sha = (text) => crypto.createHash('sha256').update(text).digest('hex');

test('every file but dot files and skipped folders is listed in byte order under the header', () => {
    const dir = folder({ 'ui/b.png': 'bb', 'Images1/z.png': '', 'ui/a.png': 'a', '.stamp': '{}',
        'sounds/.hidden': 'x', 'licenses/NOTICE': 'n', 'a.txt': 'abc' });
    assert.equal(writeManifest(dir, ['licenses']), 4);
    assert.equal(fs.readFileSync(path.join(dir, 'manifest.txt'), 'utf8'), [MANIFEST_HEADER,
        `${sha('')} 0 Images1/z.png`, `${sha('abc')} 3 a.txt`, `${sha('a')} 1 ui/a.png`,
        `${sha('bb')} 2 ui/b.png`, ''].join('\n'));
    // Writing again lists the same files: the manifest never lists itself.
    writeManifest(dir, ['licenses']);
    assert.equal(fs.readFileSync(path.join(dir, 'manifest.txt'), 'utf8').split('\n').length, 6);
});

test('a second folder\'s lines are merged into the one order, and a name in both is refused', () => {
    const core = folder({ 'ui/a.png': 'a' });
    const later = folder({ 'Images1/x.png': 'x', 'zz/y.png': 'y' });
    writeManifest(core, [], manifestLines(later));
    const names = fs.readFileSync(path.join(core, 'manifest.txt'), 'utf8').trim().split('\n').slice(1)
        .map((l) => l.split(' ')[2]);
    assert.deepEqual(names, ['Images1/x.png', 'ui/a.png', 'zz/y.png']);
    assert.throws(() => writeManifest(core, [], manifestLines(folder({ 'ui/a.png': 'b' }))),
        (e) => e instanceof Failure && /ui\/a\.png is in both folders/.test(e.message));
});

test('a name the game would refuse stops the run naming the file', () => {
    for (const name of ['a b.png', 'ui/p\u00e4nel.png', 'back\\slash.png']) {
        const dir = folder({ [name]: 'x' });
        assert.throws(() => writeManifest(dir), (e) => e instanceof Failure && e.message.includes(name), name);
    }
    assert.throws(() => writeManifest(folder({})), (e) => e instanceof Failure && /no files/.test(e.message));
});
