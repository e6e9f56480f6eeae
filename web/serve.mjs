// Serves the browser build's site/ folder on 127.0.0.1 the way a good static host does: the
// right type for every file, the brotli or gzip twin when the browser takes it, an ETag from
// the bytes sent (so a rebuild that leaves a file alike leaves its ETag alike, and a
// revalidation costs a 304 and no body), and "no-cache" unless told otherwise, so every file
// is checked while the service worker serves an installed app without asking.
// Only files below the site folder are served: no "..", no dot names, no link leading out.
//   node web/serve.mjs [BUILD_DIR] [--port N] [--cache-control VALUE]
//   node web/serve.mjs --help
// The tests import serve() to get a server on a free port.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const USAGE = `usage: node web/serve.mjs [BUILD_DIR] [--port N] [--cache-control VALUE]
Serves BUILD_DIR/site (BUILD_DIR defaults to build/web) on http://127.0.0.1:N/ (8080).
  --port N               the port; 0 takes a free one
  --cache-control VALUE  the Cache-Control header sent with every file (no-cache), e.g.
                         "max-age=600" to see the app through a host that sends one
  --help                 this text
`;

// The page's start; a bare "/" gets it as a directory index would.
const kPage = 'critter-link.html';

// By the file's last extension; anything else is plain bytes, never sniffed.
export const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.woff2': 'font/woff2',
    '.woff': 'font/woff',
    '.ttf': 'font/ttf',
    '.otf': 'font/otf',
    '.ogg': 'audio/ogg',
    '.txt': 'text/plain; charset=utf-8',
};
const kBytes = 'application/octet-stream';

// Twins in the order they are preferred, by the Content-Encoding they are sent with.
const TWINS = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header takes (a q of 0 refuses one).
function accepted(header) {
    const taken = new Set();
    for (const part of (header ?? '').split(',')) {
        const [name, ...params] = part.trim().toLowerCase().split(';');
        const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
        if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
    }
    return taken;
}

// If-None-Match by the weak comparison: the tags match whatever their W/ prefix.
function matches(header, etag) {
    if (!header) return false;
    if (header.trim() === '*') return true;
    const strip = (t) => t.trim().replace(/^W\//, '');
    return header.split(',').some((t) => strip(t) === etag);
}

// The site's path of a request, as names below the site folder, or null for one that must
// be refused: not a path from the root, badly encoded, a NUL or a backslash, "." or "..",
// or any name starting with a dot.
function names(url) {
    if (!url.startsWith('/')) return null;
    const raw = url.split(/[?#]/, 1)[0].split('/').slice(1);
    const out = [];
    for (const part of raw) {
        let name;
        try {
            name = decodeURIComponent(part);
        } catch {
            return null;
        }
        if (/[/\\\0]/.test(name) || name.startsWith('.')) return null;
        out.push(name);
    }
    if (out.length === 1 && out[0] === '') return [kPage];
    return out.includes('') ? null : out;
}

// The real path of a regular file inside `root` (itself a real path), or null: a link is
// followed only where it ends inside the site.
async function inside(root, file) {
    let real;
    try {
        real = await fs.promises.realpath(file);
    } catch {
        return null;
    }
    if (!real.startsWith(root + path.sep)) return null;
    const stat = await fs.promises.stat(real).catch(() => null);
    return stat?.isFile() ? real : null;
}

async function read(real) {
    const handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW);
    try {
        return await handle.readFile();
    } finally {
        await handle.close();
    }
}

async function respond(root, cacheControl, req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
    }
    const parts = names(req.url);
    if (!parts) {
        res.writeHead(400).end();
        return;
    }
    const file = path.join(root, ...parts);
    const real = await inside(root, file);
    if (!real) {
        res.writeHead(404).end();
        return;
    }
    const headers = {
        'Content-Type': TYPES[path.extname(parts[parts.length - 1]).toLowerCase()] ?? kBytes,
        'Cache-Control': cacheControl,
        'X-Content-Type-Options': 'nosniff',
    };
    let sent = real;
    const twins = [];
    for (const [encoding, suffix] of TWINS) {
        const twin = await inside(root, file + suffix);
        if (twin) twins.push([encoding, twin]);
    }
    if (twins.length) {
        headers.Vary = 'Accept-Encoding';
        const taken = accepted(req.headers['accept-encoding']);
        const pick = twins.find(([encoding]) => taken.has(encoding));
        if (pick) {
            headers['Content-Encoding'] = pick[0];
            sent = pick[1];
        }
    }
    const body = await read(sent);
    headers.ETag = `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 32)}"`;
    if (matches(req.headers['if-none-match'], headers.ETag)) {
        delete headers['Content-Type'];
        res.writeHead(304, headers).end();
        return;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
}

// `dir` is the build folder; its site/ is served.
export async function serve(dir, { port = 0, cacheControl = 'no-cache' } = {}) {
    const root = await fs.promises.realpath(path.join(dir, 'site'));
    const server = http.createServer((req, res) => {
        respond(root, cacheControl, req, res).catch((e) => {
            console.error(`serve: ${req.url}: ${e.message}`);
            if (!res.headersSent) res.writeHead(500);
            res.end();
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

function usage(message) {
    if (message) console.error(`serve: ${message}`);
    process.stderr.write(USAGE);
    process.exit(2);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const options = { port: 8080, cacheControl: 'no-cache' };
    const folders = [];
    const args = process.argv.slice(2);
    for (let i = 0; i < args.length; ++i) {
        const a = args[i];
        if (a === '--help' || a === '-h') {
            process.stdout.write(USAGE);
            process.exit(0);
        } else if (a === '--port') {
            const port = Number(args[++i]);
            if (!Number.isInteger(port) || port < 0 || port > 65535) usage(`--port takes 0 to 65535, not ${args[i]}`);
            options.port = port;
        } else if (a === '--cache-control') {
            const value = args[++i];
            if (!value || /[\r\n]/.test(value)) usage('--cache-control takes one header value');
            options.cacheControl = value;
        } else if (a.startsWith('-')) {
            usage(`unknown option ${a}`);
        } else {
            folders.push(a);
        }
    }
    if (folders.length > 1) usage(`one build folder, not ${folders.length}`);
    const dir = path.resolve(folders[0] ?? 'build/web');
    if (!fs.existsSync(path.join(dir, 'site', 'sw.js'))) {
        console.error(`no site/ in ${dir}: build it with cmake --preset web && cmake --build --preset web`);
        process.exit(1);
    }
    const { url } = await serve(dir, options);
    console.log(`Critter Link at ${url} (Ctrl-C stops)`);
}
