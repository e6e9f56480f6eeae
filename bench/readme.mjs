// Fills bench/README.template.md with the figures of one bench/run-all run and writes
// bench/README.md: every figure in the written file comes from the run's raw outputs.
//   node bench/readme.mjs RUN_DIR TEMPLATE OUTPUT
import { readFileSync, writeFileSync, existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const [runDir, templatePath, outputPath] = process.argv.slice(2);
if (!runDir || !templatePath || !outputPath) {
  console.error('usage: node bench/readme.mjs RUN_DIR TEMPLATE OUTPUT');
  process.exit(2);
}

const read = (name) => readFileSync(join(runDir, name), 'utf8');
// Google Benchmark writes NaN and inf for the spread of a counter that is always zero.
const readJson = (name) =>
  JSON.parse(read(name).replace(/:\s*-?(nan|inf|NaN|Infinity)\b/g, ': null'));
const failures = [];

// --- Numbers as the file shows them ---------------------------------------------------

// Three significant figures, thin-space thousands (as the rest of the docs write them).
function sig(x) {
  if (!Number.isFinite(x)) return '?';
  if (x === 0) return '0';
  if (x > 0 && x < 0.01) return x.toExponential(1);
  const digits = x >= 100 ? 0 : x >= 10 ? 1 : 2;
  const text = x.toFixed(digits);
  const [whole, frac] = text.split('.');
  const grouped = whole.length > 4 ? whole.replace(/\B(?=(\d{3})+(?!\d))/g, ' ') : whole;
  return frac === undefined ? grouped : `${grouped}.${frac}`;
}

// A time in nanoseconds, in ns, µs or ms.
function time(ns) {
  if (ns >= 1e6) return `${sig(ns / 1e6)} ms`;
  if (ns >= 1e3) return `${sig(ns / 1e3)} µs`;
  return `${sig(ns)} ns`;
}

// min–max of several values, in one unit chosen by the smallest.
function range(values, format = time) {
  const lo = Math.min(...values);
  const hi = Math.max(...values);
  if (format !== time) return lo === hi ? format(lo) : `${format(lo)}–${format(hi)}`;
  const unit = lo >= 1e6 ? 1e6 : lo >= 1e3 ? 1e3 : 1;
  const name = unit === 1e6 ? 'ms' : unit === 1e3 ? 'µs' : 'ns';
  const a = sig(lo / unit);
  const b = sig(hi / unit);
  return a === b ? `${a} ${name}` : `${a}–${b} ${name}`;
}

const ratio = (x) => `${x.toFixed(2)}×`;
const percent = (x) => `${Math.round(100 * x)} %`;
const kb = (x) => `${sig(x / 1024)} MB`;

// --- Google Benchmark outputs ------------------------------------------------------------

// Medians by run name, in ns, with the counters of the median row.
function medians(file) {
  const data = readJson(file);
  const unit = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };
  const out = new Map();
  for (const b of data.benchmarks) {
    if (b.error_occurred) failures.push(`${b.name}: ${b.error_message}`);
    if (b.aggregate_name !== 'median') continue;
    out.set(b.run_name, { ns: b.real_time * unit[b.time_unit], row: b, reps: b.repetitions });
  }
  return { context: data.context, rows: out };
}

const searchFiles = readdirSync(runDir).filter((f) => /^search-.*\.json$/.test(f)).sort();
const searchRuns = searchFiles.map(medians);
const rest = medians('critter_bench.json');

function across(name) {
  const values = searchRuns.map((r) => r.rows.get(name)).filter(Boolean);
  if (values.length !== searchRuns.length) failures.push(`missing in the search runs: ${name}`);
  return values;
}

function one(name) {
  const v = rest.rows.get(name);
  if (!v) failures.push(`missing in critter_bench.json: ${name}`);
  return v ?? { ns: NaN, row: {} };
}

// "yes" when every run meets the target, "in k of n runs" when some do, else "no".
function met(oks) {
  const k = oks.filter(Boolean).length;
  if (k === oks.length) return 'yes';
  return k === 0 ? 'no' : `in ${k} of ${oks.length} runs`;
}

// One comparison row per case: game, reference and their ratio, run by run.
function compare(label, game, reference, target, counter) {
  const g = across(game);
  const r = across(reference);
  const ratios = g.map((x, i) => r[i].ns / x.ns);
  const extra = counter ? ` | ${counter(g[0].row)}` : '';
  const targetCell = target ? ` | ≥ ${target}× | ${met(ratios.map((x) => x >= target))}` : '';
  return {
    line: `| ${label} | ${range(g.map((x) => x.ns))} | ${range(r.map((x) => x.ns))} | ${range(ratios, ratio)}${targetCell}${extra} |`,
    ratios,
  };
}

const pairDensities = [0, 30, 60, 95, 100];
const deadDensities = [30, 60, 80, 100];
const densityLabel = (d) => (d === 0 ? 'empty board' : d === 100 ? 'full board' : `${d} %`);

const pairFresh = pairDensities.map((d) =>
  compare(densityLabel(d), `BM_PairTest_Fresh/${d}`, `BM_PairTestReference_Fresh/${d}`, 2, (row) =>
    percent(row.connected),
  ),
);
const pairTrained = pairDensities.map((d) =>
  compare(densityLabel(d), `BM_PairTest_Trained/${d}`, `BM_PairTestReference_Trained/${d}`),
);
const deadRandom = deadDensities.map((d) =>
  compare(`${d} %`, `BM_CheckIsAvailable_Random/${d}`, `BM_CheckIsAvailableReference_Random/${d}`, 2,
    (row) => percent(row.with_pair)),
);
const deadSingle = [
  compare('after a removal', 'BM_CheckIsAvailable_AfterARemoval', 'BM_CheckIsAvailableReference_AfterARemoval'),
  compare('worst case', 'BM_CheckIsAvailable_WorstCase', 'BM_CheckIsAvailableReference_WorstCase'),
];
const copies = (names) => range(names.flatMap((n) => across(n).map((x) => x.ns)));

// --- The other figures -----------------------------------------------------------------

const peakKb = (file) => Number(/Maximum resident set size \(kbytes\): (\d+)/.exec(read(file))?.[1]);
const headless = readJson('headless.json');

const windowStarts = readdirSync(runDir)
  .filter((f) => /^window-\d+\.log$/.test(f))
  .map((f) => {
    const m =
      /first frame shown (\d+) ms after start \(window (\d+) ms, scene build (\d+) ms, scene start (\d+) ms, first draw (\d+) ms\)/.exec(
        read(f),
      );
    if (!m) failures.push(`no "first frame shown" line in ${f}`);
    return m ? m.slice(1).map(Number) : [NaN, NaN, NaN, NaN, NaN];
  });
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const startMs = median(windowStarts.map((s) => s[0]));
const phase = (i) => range(windowStarts.map((s) => s[i]), (x) => `${x}`);
const windowRssKb = Math.max(
  ...readdirSync(runDir)
    .filter((f) => /^window-\d+\.time$/.test(f))
    .map(peakKb),
);

function render(size) {
  const m = /(\d+) frames, render \+ glFinish mean ([\d.]+) ms, median ([\d.]+) ms, max ([\d.]+) ms/.exec(
    read(`render-${size}.txt`),
  );
  if (!m) failures.push(`no figures in render-${size}.txt`);
  return m ? { frames: Number(m[1]), median: Number(m[3]), max: Number(m[4]) } : { median: NaN, max: NaN };
}
const small = render('540x960');
const large = render('1080x2160');

// The profile's lines: "label  N calls  I instructions  M mispredicts per call".
const profile = new Map();
if (existsSync(join(runDir, 'profile.txt'))) {
  for (const line of read('profile.txt').split('\n')) {
    const m = /^(.*?)\s+(\d+) calls\s+(\d+) instructions\s+([\d.]+) mispredicts per call/.exec(line);
    if (m) profile.set(m[1].trim(), { instructions: Number(m[3]), mispredicts: Number(m[4]) });
  }
}
function profileRow(label, key) {
  const game = profile.get(key);
  const ref = profile.get(`${key}, reference`);
  if (!game || !ref) return `| ${label} | not profiled | not profiled |`;
  const n = (x) => sig(x);
  return `| ${label} | ${n(ref.instructions)} → ${n(game.instructions)} | ${ref.mispredicts.toFixed(1)} → ${game.mispredicts.toFixed(1)} |`;
}

// --- The figures by name, as the template asks for them ----------------------------------

const machine = readJson('machine.json');
const first = searchRuns[0];
const worst = across('BM_CheckIsAvailable_WorstCase');
const removal = one('BM_WholeRemoval');
const frame = one('BM_HeadlessFrameInPlay');
const fullThroughRing = one('BM_Search_FullBoardThroughRing');
const emptyBoard = one('BM_Search_EmptyBoard');
const headlessRssKb = peakKb('headless.time');
const allPairMet = pairFresh.every((p) => p.ratios.every((x) => x >= 2));
const allDeadMet = deadRandom.every((p) => p.ratios.every((x) => x >= 2));
const pairLayouts = across('BM_PairTest_Fresh/30')[0]?.row.layouts;
const trainedLayouts = across('BM_PairTest_Trained/30')[0]?.row.layouts;
const deadLayouts = across('BM_CheckIsAvailable_Random/30')[0]?.row.layouts;

const figures = {
  date: machine.date,
  cpu: machine.cpu,
  cores: String(machine.cores),
  load_start: machine.load_start,
  load_end: machine.load_end,
  search_cpus: machine.search_cpus.split(' ').join(', '),
  search_runs: String(searchRuns.length),
  repetitions: String(first?.rows.values().next().value?.reps ?? '?'),
  rest_repetitions: String(rest.rows.values().next().value?.reps ?? '?'),
  fresh_layouts: sig(pairLayouts),
  trained_layouts: sig(trainedLayouts),
  dead_layouts: sig(deadLayouts),
  search_cases: `${time(fullThroughRing.ns)} (full board through the ring) … ${time(emptyBoard.ns)} (empty board), ${one('BM_Search_HalfBoard').row.allocs_per_call} allocations`,
  pair_fresh_summary: `${range(pairFresh.flatMap((p) => p.ratios), ratio)} the reference`,
  pair_fresh_met: allPairMet ? 'yes' : `no (${pairFresh.filter((p) => p.ratios.every((x) => x >= 2)).length} of ${pairFresh.length} densities in every run)`,
  dead_random_summary: `${range(deadRandom.flatMap((p) => p.ratios), ratio)} the reference`,
  dead_random_met: allDeadMet ? 'yes' : 'no',
  worst_case: `${range(worst.map((x) => x.ns))}, ${worst[0]?.row.allocs_per_iter} allocations`,
  worst_case_met: worst.every((x) => x.ns <= 200e3) ? 'yes' : 'no',
  whole_removal: `${time(removal.ns)}, ${removal.row.allocs_per_iter} allocations`,
  whole_removal_met: removal.ns <= 50e3 ? 'yes' : 'no',
  headless_frame: `${time(frame.ns)}; ${sig(frame.row.allocs_per_frame_in_play ?? NaN)} allocations per frame in play, ${sig(frame.row.allocs_per_level_end)} on the frame that ends a level`,
  headless_frame_met: frame.row.allocs_per_frame_in_play === 0 ? 'yes, in play' : 'no',
  autoplay: `${headless.levels_won} of ${headless.levels_won + headless.levels_lost} levels won, ${headless.removals} removals, ${headless.reshuffles} reshuffles; update ${headless.update_us_mean} µs mean, ${headless.update_us_max} µs max; ${headless.allocs_in_play} allocations in all frames in play, ${headless.allocs_per_frame} per frame`,
  autoplay_met: headless.allocs_per_frame === 0 ? 'yes' : 'after warm-up',
  startup: `${startMs} ms median of ${windowStarts.length} (window ${phase(1)}, scene build ${phase(2)}, scene start ${phase(3)}, first draw ${phase(4)} ms)`,
  startup_met: startMs <= 500 ? 'yes' : 'no',
  render_small: `${small.median} ms median (${small.frames} frames)`,
  render_large: `${large.median} ms median, ${large.max} ms max (${large.frames} frames)`,
  render_large_met: large.median <= 8 ? 'yes' : 'no',
  rss_headless: kb(headlessRssKb),
  rss_headless_met: headlessRssKb <= 120 * 1024 ? 'yes' : 'no',
  rss_window: kb(windowRssKb),
  rss_window_met: windowRssKb <= 120 * 1024 ? 'yes' : 'no',
  scheduler: time(one('BM_SchedulerResume1000Tasks').ns),
  pair_fresh_rows: pairFresh.map((p) => p.line).join('\n'),
  pair_trained_rows: pairTrained.map((p) => p.line).join('\n'),
  dead_random_rows: deadRandom.map((p) => p.line).join('\n'),
  dead_single_rows: deadSingle.map((p) => p.line).join('\n'),
  fresh_copy: copies(pairDensities.map((d) => `BM_FreshLayoutCopy/${d}`)),
  dead_copy: copies(deadDensities.map((d) => `BM_DeadBoardCopy_Random/${d}`)),
  profile_rows: [
    ...pairDensities.map((d) => profileRow(`pair test, ${densityLabel(d)}`, `pair test, ${d} %`)),
    ...deadDensities.map((d) => profileRow(`dead-board test, ${d} %`, `dead-board test, ${d} %`)),
    profileRow('dead-board test, after a removal', 'dead-board test, AfterARemoval'),
    profileRow('dead-board test, worst case', 'dead-board test, WorstCase'),
  ].join('\n'),
};

let text = readFileSync(templatePath, 'utf8').replace(/\{\{(\w+)\}\}/g, (_, key) => {
  if (!(key in figures)) failures.push(`the template asks for an unknown figure: ${key}`);
  return figures[key] ?? `{{${key}}}`;
});
text = text.replace(/^<!-- template:.*-->\n/m, '');
if (failures.length) {
  console.error(`readme.mjs: ${failures.join('; ')}`);
  process.exit(1);
}
writeFileSync(outputPath, text);
