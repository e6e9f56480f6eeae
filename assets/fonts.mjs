// The game's fonts: Quicksand for Latin, copied whole, and one font for each other script,
// cut down at build time to the letters its languages' catalogues (po/*.po) use.
//
//   fontJobs(outDir, poDir)   jobs for runAll that write <outDir>/<file> for every font
//   FONTS                     which font serves which languages, from which Debian package
//
// pyftsubset (Debian's fonttools) does the cutting; finish-font.py then turns CFF outlines
// into TrueType ones (the browser's rasteriser is surest with glyf outlines) and renames the
// family, as the fonts' licences ask of a changed font that keeps a reserved name.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { readPo } from './catalogues.mjs';
import { Failure, run } from './tools.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// In the order the text renderer tries them for a letter (the language's own font moved up
// to second); the game reads them, with their languages, from font/fonts.txt. `languages`
// are the catalogues a subset font carries the letters of.
export const FONTS = [
    {
        file: 'Quicksand-Bold.ttf',
        source: '/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf',
        copyright: '/usr/share/doc/fonts-quicksand/copyright',
        debian: 'fonts-quicksand',
        licence: 'Quicksand-OFL.txt',
    },
    {
        file: 'CritterLink-Cyrillic.ttf',
        family: 'Critter Link Cyrillic',
        source: '/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf',
        copyright: '/usr/share/doc/fonts-comfortaa/copyright',
        debian: 'fonts-comfortaa',
        licence: 'Comfortaa-OFL.txt',
        languages: ['ru'],
    },
    {
        file: 'CritterLink-Japanese.ttf',
        family: 'Critter Link Japanese',
        source: '/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf',
        copyright: '/usr/share/doc/fonts-mplus/copyright',
        debian: 'fonts-mplus',
        licence: 'Mplus-OFL.txt',
        languages: ['ja'],
    },
    {
        file: 'CritterLink-Korean.ttf',
        family: 'Critter Link Korean',
        source: '/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf',
        copyright: '/usr/share/doc/fonts-nanum/copyright',
        debian: 'fonts-nanum',
        licence: 'Nanum-OFL.txt',
        languages: ['ko'],
    },
    {
        file: 'CritterLink-Chinese.ttf',
        family: 'Critter Link Chinese',
        source: '/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc',
        fontNumber: 2,  // Noto Sans CJK SC
        copyright: '/usr/share/doc/fonts-noto-cjk/copyright',
        debian: 'fonts-noto-cjk',
        licence: 'NotoSansCJK-OFL.txt',
        languages: ['zh_CN'],
    },
];

// The game writes numbers (levels, times, counts) into its texts itself, and the renderer
// takes a font only when it can show '?' for a letter it lacks.
const COMPOSED = '0123456789?';

function subsetText(poDir, languages) {
    const letters = new Set(COMPOSED);
    for (const lang of languages) {
        const file = path.join(poDir, `${lang}.po`);
        if (!fs.existsSync(file)) throw new Failure(`${file} not found: every language a font serves needs its catalogue`);
        for (const { id, str } of readPo(file)) for (const c of id + (str ?? '')) if (c !== '\n') letters.add(c);
    }
    return [...letters].sort().join('');
}

// fonttools' scripts run on the Python it was installed for, which need not be the first on PATH.
function fontToolsPython() {
    const found = spawnSync('sh', ['-c', 'command -v pyftsubset'], { encoding: 'utf8' });
    const tool = found.status === 0 ? found.stdout.trim() : '';
    if (!tool) throw new Failure('pyftsubset not found: install fonttools');
    const shebang = /^#!\s*(\S+)/.exec(fs.readFileSync(tool, 'utf8').split('\n')[0]);
    if (!shebang) throw new Failure(`${tool} names no Python to run it`);
    return { pyftsubset: tool, python: shebang[1] };
}

export function requiredFontFiles() {
    return FONTS.flatMap((f) => [[f.source, `install ${f.debian}`], [f.copyright, `install ${f.debian}`]]);
}

export function fontJobs(outDir, poDir, workDir) {
    const tools = fontToolsPython();
    fs.mkdirSync(outDir, { recursive: true });
    fs.mkdirSync(workDir, { recursive: true });
    fs.writeFileSync(path.join(outDir, 'fonts.txt'), FONTS.map((f) => [f.file, ...(f.languages ?? [])].join(' ')).join('\n') + '\n');
    return FONTS.map((font) => async () => {
        const target = path.join(outDir, font.file);
        if (!font.languages) {
            fs.copyFileSync(font.source, target);
            return;
        }
        const text = path.join(workDir, `${font.file}.txt`);
        const cut = path.join(workDir, font.file);
        fs.writeFileSync(text, subsetText(poDir, font.languages));
        await run(tools.pyftsubset, [
            font.source,
            `--font-number=${font.fontNumber ?? 0}`,
            `--text-file=${text}`,
            `--output-file=${cut}`,
            '--layout-features=kern',
            '--name-IDs=*',
            '--no-hinting',
            '--desubroutinize',
            '--notdef-outline',
        ]);
        await run(tools.python, [path.join(here, 'finish-font.py'), cut, target, font.family]);
    });
}
