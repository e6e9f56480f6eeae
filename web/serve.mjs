// Serves the browser build's site/ folder on 127.0.0.1 the way a good static host does:
// brotli or gzip twins when the browser takes them, ETag and Last-Modified validators, and
// "no-cache" so every file is checked (a 304 costs no body) while the service worker
// serves an installed app without asking. sirv does the serving (pinned in web/tools).
//   node web/serve.mjs [BUILD_DIR=build/web] [--port 8080]
// The test imports serve() to get a server on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

// The page's start; a bare "/" gets it as a directory index would.
const kPage = '/critter-link.html';

// `dir` is the build folder: the site is its site/, the server its web-tools-npm/ install.
export function serve(dir, port = 0) {
    const require = createRequire(path.join(dir, 'web-tools-npm', 'package.json'));
    const sirv = require('sirv');
    const files = sirv(path.join(dir, 'site'), {
        dev: false,
        etag: true,
        gzip: true,
        brotli: true,
        setHeaders(res) {
            res.setHeader('Cache-Control', 'no-cache');
        },
    });
    const server = http.createServer((req, res) => {
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405).end();
            return;
        }
        if (new URL(req.url, 'http://127.0.0.1').pathname === '/') req.url = kPage;
        files(req, res, () => res.writeHead(404).end());
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    const portAt = args.indexOf('--port');
    const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8080;
    const dir = path.resolve(args[0] ?? 'build/web');
    if (!fs.existsSync(path.join(dir, 'site', 'sw.js'))) {
        console.error(`no site/ in ${dir}: build it with cmake --preset web && cmake --build --preset web`);
        process.exit(1);
    }
    const { url } = await serve(dir, port);
    console.log(`Critter Link at ${url} (Ctrl-C stops)`);
}
