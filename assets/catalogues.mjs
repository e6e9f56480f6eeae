// The gettext catalogues of po/ read and compiled for the game: text/<code>.cat, one
// "key<TAB>text" line per translated key under a magic line (engine/text/Catalogue reads
// them). Also the reader the launcher entry, the AppStream page and the web page translate
// from. A translation whose English no longer matches the template, or whose {placeholders}
// differ from the English, is a translator's slip: it fails the build, naming the line.
import fs from 'node:fs';
import path from 'node:path';

import { Failure } from './tools.mjs';

export const CATALOGUE_MAGIC = 'critter-catalogue 1';
export const TEMPLATE = 'critter-link.pot';

const ESCAPES = { n: '\n', t: '\t', '"': '"', '\\': '\\' };

function unquote(text, where) {
    const m = /^"((?:[^"\\]|\\.)*)"\s*$/.exec(text);
    if (!m) throw new Failure(`${where}: not a quoted string`);
    return m[1].replace(/\\(.)/g, (all, c) => {
        if (!(c in ESCAPES)) throw new Failure(`${where}: unknown escape \\${c}`);
        return ESCAPES[c];
    });
}

// The entries of a .po or .pot file: [{ctxt, id, str, comment, fuzzy, line}], the header
// (the entry with the empty msgid) left out.
export function readPo(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    const entries = [];
    let entry = null;
    let field = null;
    const finish = () => {
        if (entry && entry.id !== undefined && entry.id !== '') entries.push(entry);
        entry = null;
        field = null;
    };
    lines.forEach((raw, i) => {
        const where = `${file}:${i + 1}`;
        const line = raw.trim();
        if (line === '') return finish();
        if (line.startsWith('#~')) return;  // obsolete entries are kept for translators only
        if (!entry) entry = { comment: [], fuzzy: false, line: i + 1 };
        if (line.startsWith('#')) {
            if (line.startsWith('#.')) entry.comment.push(line.slice(2).trim());
            if (line.startsWith('#,') && line.includes('fuzzy')) entry.fuzzy = true;
            return;
        }
        const m = /^(msgctxt|msgid|msgstr|msgid_plural|msgstr\[\d+\])\s+(.*)$/.exec(line);
        if (m) {
            if (m[1] === 'msgid_plural' || m[1].startsWith('msgstr[')) throw new Failure(`${where}: the game's texts have no plural forms`);
            field = { msgctxt: 'ctxt', msgid: 'id', msgstr: 'str' }[m[1]];
            if (entry[field] !== undefined) throw new Failure(`${where}: a second ${m[1]} in one entry`);
            entry[field] = unquote(m[2], where);
            return;
        }
        if (line.startsWith('"') && field) {
            entry[field] += unquote(line, where);
            return;
        }
        throw new Failure(`${where}: not gettext syntax`);
    });
    finish();
    return entries;
}

const placeholders = (text) => [...text.matchAll(/\{[a-z]+\}/g)].map((m) => m[0]).sort().join(' ');

// The template's keys and English, and each language's usable translations checked against
// them: {english: Map(key -> text), languages: Map(code -> Map(key -> text))}. Empty and
// fuzzy translations are left out, so the English shows.
export function readCatalogues(poDir, codes) {
    const english = new Map();
    for (const e of readPo(path.join(poDir, TEMPLATE))) {
        if (!e.ctxt) throw new Failure(`${poDir}/${TEMPLATE}:${e.line}: an entry without a msgctxt key`);
        if (english.has(e.ctxt)) throw new Failure(`${poDir}/${TEMPLATE}:${e.line}: the key ${e.ctxt} comes twice`);
        if (!/^[a-z0-9._-]+$/.test(e.ctxt)) throw new Failure(`${poDir}/${TEMPLATE}:${e.line}: the key ${e.ctxt} is not lower-case letters, digits, '.', '_' or '-'`);
        if (e.comment.length === 0) throw new Failure(`${poDir}/${TEMPLATE}:${e.line}: ${e.ctxt} has no translator comment`);
        english.set(e.ctxt, e.id);
    }
    const languages = new Map();
    for (const code of codes) {
        const file = path.join(poDir, `${code}.po`);
        const texts = new Map();
        for (const e of readPo(file)) {
            const where = `${file}:${e.line}`;
            if (!english.has(e.ctxt)) throw new Failure(`${where}: the key ${e.ctxt} is not in ${TEMPLATE}`);
            if (english.get(e.ctxt) !== e.id) throw new Failure(`${where}: the English of ${e.ctxt} is not the template's (merge ${TEMPLATE} into it)`);
            if (texts.has(e.ctxt)) throw new Failure(`${where}: the key ${e.ctxt} comes twice`);
            if (!e.str || e.fuzzy) continue;
            if (placeholders(e.str) !== placeholders(e.id)) throw new Failure(`${where}: ${e.ctxt} must hold the placeholders ${placeholders(e.id) || '(none)'}`);
            texts.set(e.ctxt, e.str);
        }
        languages.set(code, texts);
    }
    return { english, languages };
}

const escape = (text) => text.replace(/\\/g, '\\\\').replace(/\n/g, '\\n').replace(/\t/g, '\\t');

// Writes <out>/text/<code>.cat for every language; returns how many texts each has.
export function writeCatalogues(poDir, codes, out) {
    const { languages } = readCatalogues(poDir, codes);
    const dir = path.join(out, 'text');
    fs.mkdirSync(dir, { recursive: true });
    const counts = {};
    for (const [code, texts] of languages) {
        const lines = [CATALOGUE_MAGIC];
        // The launcher's, the software centre's and the page's own texts are not the game's.
        const game = [...texts.keys()].filter((key) => !/^(desktop|appstream|web)\./.test(key)).sort();
        for (const key of game) lines.push(`${key}\t${escape(texts.get(key))}`);
        fs.writeFileSync(path.join(dir, `${code}.cat`), lines.join('\n') + '\n');
        counts[code] = game.length;
    }
    return counts;
}

// The codes po/LINGUAS lists, in its order ('#' starts a comment, as gettext's own tools read it).
export function readLinguas(poDir) {
    const file = path.join(poDir, 'LINGUAS');
    const codes = fs.readFileSync(file, 'utf8').split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean)
        .flatMap((l) => l.split(/\s+/));
    for (const code of codes) {
        if (!/^[a-z]{2,3}(_[A-Z]{2}|_[A-Z][a-z]{3})?$/.test(code)) throw new Failure(`${file}: ${code} is no language code`);
    }
    return codes;
}

const xmlEscape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const collapse = (text) => text.replace(/\s+/g, ' ').trim();

// The English of `key`, which must be `shown` (the file's own text), or the build fails: the
// file and the template say the same English, or a translation would stand for other words.
function checkedEnglish(english, key, shown, where) {
    if (!english.has(key)) throw new Failure(`${where}: ${key} is not in ${TEMPLATE}`);
    if (english.get(key) !== shown) throw new Failure(`${where}: "${shown}" is not the template's English of ${key} ("${english.get(key)}")`);
}

// The launcher entry with Key[code]= lines after each translated Key=.
export function translateDesktop(text, { english, languages }, where) {
    const keys = { GenericName: 'desktop.generic', Comment: 'desktop.comment', Keywords: 'desktop.keywords' };
    const out = [];
    for (const line of text.split('\n')) {
        out.push(line);
        const m = /^(GenericName|Comment|Keywords)=(.*)$/.exec(line);
        if (!m) continue;
        const key = keys[m[1]];
        checkedEnglish(english, key, m[2], where);
        for (const [code, texts] of languages) {
            if (texts.has(key)) out.push(`${m[1]}[${code}]=${texts.get(key)}`);
        }
    }
    return out.join('\n');
}

// The AppStream page with an xml:lang twin after each translated element.
export function translateMetainfo(text, { english, languages }, where) {
    const byEnglish = new Map();
    for (const [key, en] of english) if (key.startsWith('appstream.')) byEnglish.set(en, key);
    return text.replace(/^([ \t]*)<(summary|p|li|caption)>([\s\S]*?)<\/\2>$/gm, (all, indent, tag, body) => {
        const shown = collapse(body);
        const key = byEnglish.get(shown);
        if (!key) throw new Failure(`${where}: <${tag}> "${shown}" is not among the template's appstream texts`);
        const twins = [...languages].filter(([, texts]) => texts.has(key))
            .map(([code, texts]) => `${indent}<${tag} xml:lang="${code.replace('_', '-')}">${xmlEscape(texts.get(key))}</${tag}>`);
        return [all, ...twins].join('\n');
    });
}

// The page with its texts in every language written into it, English included; each
// element marked data-text="<key>" must show the template's English already.
export function translatePage(text, { english, languages }, where) {
    const marker = '{/* the page\'s texts */}';
    if (!text.includes(marker)) throw new Failure(`${where}: no ${marker} to fill`);
    for (const m of text.matchAll(/data-text="([^"]+)"[^>]*>([^<]*)</g)) checkedEnglish(english, m[1], m[2], where);
    for (const m of text.matchAll(/aria-label="([^"]*)"[^>]*data-label="([^"]+)"/g)) checkedEnglish(english, m[2], m[1], where);
    const page = (texts) => Object.fromEntries([...texts].filter(([key]) => key.startsWith('web.')));
    const all = { en: page(english) };
    for (const [code, texts] of languages) all[code] = page(texts);
    // '<' escaped so no text can end the script element it is written into.
    return text.replace(marker, JSON.stringify(all).replace(/</g, '\\u003c'));
}

// node catalogues.mjs --desktop|--metainfo|--page IN --out OUT [--po-dir DIR]
async function main(argv) {
    const args = {};
    for (let i = 0; i + 1 < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
    const mode = ['desktop', 'metainfo', 'page'].find((m) => args[m]);
    if (!mode || !args.out) throw new Failure('usage: catalogues.mjs --desktop|--metainfo|--page IN --out OUT [--po-dir DIR]');
    const poDir = args['po-dir'] || path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'po');
    const catalogues = readCatalogues(poDir, readLinguas(poDir));
    const input = fs.readFileSync(args[mode], 'utf8');
    const translate = { desktop: translateDesktop, metainfo: translateMetainfo, page: translatePage }[mode];
    fs.mkdirSync(path.dirname(args.out), { recursive: true });
    fs.writeFileSync(args.out, translate(input, catalogues, args[mode]));
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
    main(process.argv.slice(2)).catch((e) => {
        console.error(`critter catalogues: ${e instanceof Failure ? e.message : e.stack || e}`);
        process.exit(1);
    });
}
