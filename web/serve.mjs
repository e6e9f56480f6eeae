// Serves the browser build on 127.0.0.1: the four files of the page and nothing else.
//   node web/serve.mjs [BUILD_DIR=build/web] [--port 8080]
// The test imports serve() to get a server on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kFiles = {
    '/critter-link.html': 'text/html; charset=utf-8',
    '/critter-link.js': 'text/javascript; charset=utf-8',
    '/critter-link.wasm': 'application/wasm',
    '/critter-link.data': 'application/octet-stream',
};

export function serve(dir, port = 0) {
    const server = http.createServer((req, res) => {
        let name = new URL(req.url, 'http://127.0.0.1').pathname;
        if (name === '/') name = '/critter-link.html';
        const type = kFiles[name];
        if (!type || (req.method !== 'GET' && req.method !== 'HEAD')) {
            res.writeHead(404).end();
            return;
        }
        fs.stat(path.join(dir, name), (err, st) => {
            if (err) {
                res.writeHead(404).end();
                return;
            }
            res.writeHead(200, { 'Content-Type': type, 'Content-Length': st.size, 'Cache-Control': 'no-cache' });
            if (req.method === 'HEAD') res.end();
            else fs.createReadStream(path.join(dir, name)).pipe(res);
        });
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
    if (!fs.existsSync(path.join(dir, 'critter-link.html'))) {
        console.error(`no critter-link.html in ${dir}: build it with cmake --preset web && cmake --build --preset web`);
        process.exit(1);
    }
    const { url } = await serve(dir, port);
    console.log(`Critter Link at ${url} (Ctrl-C stops)`);
}
