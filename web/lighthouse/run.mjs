// Lighthouse's mobile audit of the built site, for the load figures only (not run by the
// suite): serves <build>/site through web/serve.mjs, runs Lighthouse `--runs` times in
// Debian's Chromium (a fresh profile each) and prints each run's scores and the medians.
// Lighthouse and its Chromium launcher are installed from this folder's lock into --npm.
//   cp web/lighthouse/package*.json web/lighthouse/.npmrc BUILD/lighthouse-npm && (cd BUILD/lighthouse-npm && npm ci)
//   CHROME_PATH=/usr/bin/chromium node web/lighthouse/run.mjs --dir BUILD --npm BUILD/lighthouse-npm
//     [--runs 3] [--throttling devtools|simulate] [--out FILE.json]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { serve } from '../serve.mjs';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.dir || !args.npm) {
    console.error('usage: run.mjs --dir BUILD --npm NPM_DIR [--runs 3] [--throttling devtools|simulate] [--out FILE]');
    process.exit(2);
}
const runs = Number(args.runs ?? 3);
const throttling = args.throttling ?? 'devtools';
const require = createRequire(path.join(path.resolve(args.npm), 'package.json'));
const { default: lighthouse } = await import(pathToFileURL(require.resolve('lighthouse')).href);
const chromeLauncher = await import(pathToFileURL(require.resolve('chrome-launcher')).href);

// SwiftShader's WebGL 2 on a machine without a GPU, as the page's own tests run it; no
// sandbox where the tool runs as root (Chromium refuses to start sandboxed there).
const FLAGS = [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-quic'];

const median = (xs) => {
    const known = xs.filter((x) => typeof x === 'number').sort((a, b) => a - b);
    return known.length ? known[Math.floor(known.length / 2)] : null;
};

const { server, url } = await serve(path.resolve(args.dir));
const results = [];
try {
    for (let i = 0; i < runs; ++i) {
        const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROME_PATH ?? '/usr/bin/chromium', chromeFlags: FLAGS });
        try {
            const { lhr } = await lighthouse(url, {
                port: chrome.port, output: 'json', logLevel: 'error', formFactor: 'mobile',
                throttlingMethod: throttling, onlyCategories: ['performance', 'accessibility', 'seo'],
            });
            const audit = (id) => lhr.audits[id];
            const lcp = audit('largest-contentful-paint');
            const row = {
                performance: lhr.categories.performance.score,
                accessibility: lhr.categories.accessibility.score,
                seo: lhr.categories.seo.score,
                tbtMs: audit('total-blocking-time').numericValue,
                lcpMs: lcp.numericValue ?? null,
                lcpError: lcp.errorMessage ?? null,
                fcpMs: audit('first-contentful-paint').numericValue,
                speedIndexMs: audit('speed-index').numericValue,
                // Each metric's own score, which the Performance score weighs.
                metricScores: Object.fromEntries(['first-contentful-paint', 'speed-index', 'largest-contentful-paint',
                    'total-blocking-time', 'cumulative-layout-shift'].map((id) => [id, audit(id).score])),
                lcpElement: JSON.stringify(audit('largest-contentful-paint-element')?.details?.items?.[0]?.items?.[0]?.node?.snippet ?? audit('largest-contentful-paint-element')?.details ?? null).slice(0, 300),
                longTasks: (audit('long-tasks')?.details?.items ?? []).slice(0, 5).map((t) => [t.url, Math.round(t.duration)]),
                runtimeError: lhr.runtimeError?.code ?? null,
            };
            results.push(row);
            console.log(JSON.stringify(row));
        } finally {
            await chrome.kill();
        }
    }
} finally {
    server.close();
}
const summary = {
    throttling, runs,
    median: Object.fromEntries(['performance', 'accessibility', 'seo', 'tbtMs', 'lcpMs'].map((k) => [k, median(results.map((r) => r[k]))])),
    results,
};
console.log(`median: ${JSON.stringify(summary.median)}`);
if (args.out) fs.writeFileSync(args.out, `${JSON.stringify(summary, null, 2)}\n`);
