// Synthesises the game's ten sounds as 16-bit WAV: nine short effects and a seamless music loop.
//
// Everything is made from sines, a few partials and filtered noise, from a fixed seed, so a
// build gives the same sounds every time. Effects are levelled to one loudness under a
// -3 dBFS peak cap, and the music is mastered 7.5 dB under them so taps are heard over it.
// The music is rendered on a circle (note tails past the end land at the start), which is
// what makes its loop seam inaudible.

export const RATE = 44100;

const EFFECT_PEAK = dbToGain(-3);
const EFFECT_LOUDNESS = dbToGain(-13);  // weighted RMS of the loudest 100 ms
const MUSIC_PEAK = dbToGain(-4);
// The loop sits this far under the effects (its RMS against the median of the effects'
// loudest 100 ms), so a tap is heard over it before the game sets any volume.
const MUSIC_UNDER_EFFECTS = dbToGain(-7.5);

function dbToGain(db) {
    return Math.pow(10, db / 20);
}

function midiToHz(m) {
    return 440 * Math.pow(2, (m - 69) / 12);
}

// A small deterministic generator (mulberry32): the same noise on every build.
function random(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

function seconds(s) {
    return new Float64Array(Math.round(s * RATE));
}

// Raised-cosine ramp: starts and ends with zero slope, so an onset never clicks.
function ramp(x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * Math.cos(Math.PI * x);
}

// One struck or blown note. `partials` are [frequency ratio, amplitude, decay speed-up];
// `tau` is the main decay time constant (s, Infinity for a held note); `glide` bends the
// pitch exponentially to `to` Hz over `time` s; the note fades out over `release` s before
// `dur` ends. `write(i, v)` receives each sample, which lets the music wrap and pan.
function note({ freq, dur, gain = 1, attack = 0.005, tau = Infinity, release = 0.03, partials = [[1, 1, 1]], glide, vibrato }, write) {
    const n = Math.round(dur * RATE);
    const count = partials.length;
    const phase = new Float64Array(count);
    const step = new Float64Array(count);
    const amp = new Float64Array(count);
    const fade = new Float64Array(count);
    for (let p = 0; p < count; p++) {
        const [ratio, , faster = 1] = partials[p];
        step[p] = (2 * Math.PI * freq * ratio) / RATE;
        amp[p] = partials[p][1];
        // Per-sample decay factor: exp(-t * faster / tau) one sample at a time.
        fade[p] = tau === Infinity ? 1 : Math.exp(-faster / (tau * RATE));
    }
    const attackEnd = attack * RATE;
    const releaseStart = n - release * RATE;
    const bends = glide || vibrato;
    const TWO_PI = 2 * Math.PI;
    for (let i = 0; i < n; i++) {
        let bend = 1;
        if (bends) {
            const t = i / RATE;
            if (glide) bend = Math.pow(glide.to / freq, Math.min(1, t / glide.time));
            if (vibrato) bend *= 1 + vibrato.depth * ramp((t - vibrato.delay) / 0.3) * Math.sin(TWO_PI * vibrato.rate * t);
        }
        let env = gain;
        if (i < attackEnd) env *= ramp(i / attackEnd);
        if (i > releaseStart) env *= ramp((n - i) / (n - releaseStart));
        let v = 0;
        for (let p = 0; p < count; p++) {
            phase[p] += step[p] * bend;
            if (phase[p] > TWO_PI) phase[p] -= TWO_PI;
            v += amp[p] * Math.sin(phase[p]);
            amp[p] *= fade[p];
        }
        write(i, v * env);
    }
}

function into(buf, start) {
    const offset = Math.round(start * RATE);
    return (i, v) => {
        if (offset + i < buf.length) buf[offset + i] += v;
    };
}

// Two-pole band-pass (RBJ cookbook) whose centre may move every sample.
function bandPass(q) {
    let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    return (x, centre) => {
        const w = (2 * Math.PI * centre) / RATE;
        const alpha = Math.sin(w) / (2 * q);
        const a0 = 1 + alpha;
        const b0 = alpha / a0, b2 = -alpha / a0, a1 = (-2 * Math.cos(w)) / a0, a2 = (1 - alpha) / a0;
        const y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    };
}

const BELL = [[1, 1, 1], [2, 0.3, 1.6], [3, 0.12, 2.2], [4.2, 0.06, 3]];
const MELLOW = [[1, 1, 1], [2, 0.2, 1.3], [3, 0.05, 1.6]];
const BRASS = [[1, 1, 1], [2, 0.5, 1], [3, 0.3, 1], [4, 0.16, 1], [5, 0.08, 1], [6, 0.04, 1]];

// Removes DC with a one-pole high-pass, then closes the tail so the last sample is silent.
function finishEffect(buf) {
    let prevX = 0, prevY = 0;
    const r = 1 - (2 * Math.PI * 20) / RATE;
    for (let i = 0; i < buf.length; i++) {
        const y = buf[i] - prevX + r * prevY;
        prevX = buf[i];
        prevY = y;
        buf[i] = y;
    }
    const tail = Math.round(0.008 * RATE);
    for (let i = 0; i < tail; i++) buf[buf.length - 1 - i] *= ramp(i / tail);
    return buf;
}

function peakOf(buf) {
    let p = 0;
    for (const v of buf) p = Math.max(p, Math.abs(v));
    return p;
}

// Loudness as the ear weighs it (the K-weighting of broadcast loudness meters: a high
// shelf that favours presence, a high-pass below the bass), taken over the loudest
// 100 ms, so a low bonk and a bright chime come out equally strong.
function biquad(b0, b1, b2, a0, a1, a2) {
    let x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    return (x) => {
        const y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    };
}

function kWeighting() {
    const shelfGain = Math.pow(10, 4 / 40);
    let w = (2 * Math.PI * 1500) / RATE;
    let alpha = Math.sin(w) / (2 * Math.SQRT1_2);
    const c = Math.cos(w), sq = 2 * Math.sqrt(shelfGain) * alpha;
    const shelf = biquad(
        shelfGain * (shelfGain + 1 + (shelfGain - 1) * c + sq), -2 * shelfGain * (shelfGain - 1 + (shelfGain + 1) * c),
        shelfGain * (shelfGain + 1 + (shelfGain - 1) * c - sq), shelfGain + 1 - (shelfGain - 1) * c + sq,
        2 * (shelfGain - 1 - (shelfGain + 1) * c), shelfGain + 1 - (shelfGain - 1) * c - sq);
    w = (2 * Math.PI * 38) / RATE;
    alpha = Math.sin(w) / (2 * 0.5);
    const hc = Math.cos(w);
    const high = biquad((1 + hc) / 2, -(1 + hc), (1 + hc) / 2, 1 + alpha, -2 * hc, 1 - alpha);
    return (x) => high(shelf(x));
}

function loudness(buf, window) {
    const weigh = kWeighting();
    const w = Math.min(buf.length, Math.round(window * RATE));
    const sq = new Float64Array(buf.length);
    for (let i = 0; i < buf.length; i++) sq[i] = weigh(buf[i]) ** 2;
    let sum = 0, best = 0;
    for (let i = 0; i < buf.length; i++) {
        sum += sq[i];
        if (i >= w) sum -= sq[i - w];
        if (i >= w - 1) best = Math.max(best, sum);
    }
    return Math.sqrt(Math.max(0, best) / w);
}

// One loudness for every effect, unless that would push the peak over the cap.
function level(buf) {
    const gain = Math.min(EFFECT_LOUDNESS / loudness(buf, 0.1), EFFECT_PEAK / peakOf(buf));
    for (let i = 0; i < buf.length; i++) buf[i] *= gain;
    return buf;
}

function chime() {
    const buf = seconds(0.6);
    note({ freq: midiToHz(84), dur: 0.5, attack: 0.003, tau: 0.18, release: 0.2, partials: BELL, gain: 0.8 }, into(buf, 0));
    note({ freq: midiToHz(91), dur: 0.5, attack: 0.003, tau: 0.2, release: 0.2, partials: BELL }, into(buf, 0.09));
    return buf;
}

function bonk() {
    const buf = seconds(0.3);
    note({ freq: 210, dur: 0.28, attack: 0.004, tau: 0.07, release: 0.1, partials: [[1, 1, 1], [2, 0.35, 1.5], [3, 0.1, 2]], glide: { to: 135, time: 0.12 } }, into(buf, 0));
    return buf;
}

function pop() {
    const buf = seconds(0.09);
    note({ freq: 520, dur: 0.085, attack: 0.0015, tau: 0.025, release: 0.03, partials: [[1, 1, 1], [2, 0.15, 1.5]], glide: { to: 1300, time: 0.035 } }, into(buf, 0));
    return buf;
}

function sparkle() {
    const buf = seconds(0.75);
    const steps = [79, 81, 84, 86, 88, 91];  // G6 A6 C7 D7 E7 G7: a rising pentatonic run
    steps.forEach((m, k) => {
        note({ freq: midiToHz(m), dur: 0.36, attack: 0.002, tau: 0.11, release: 0.15, partials: BELL, gain: 1 - 0.08 * k }, into(buf, 0.055 * k));
    });
    // A breath of high noise under the run, the glitter of the sparkle.
    const rnd = random(7);
    const filter = bandPass(2);
    for (let i = 0; i < buf.length; i++) {
        const t = i / RATE;
        const env = 0.25 * ramp(t / 0.05) * ramp((0.7 - t) / 0.4);
        buf[i] += env * filter(rnd() * 2 - 1, 7000);
    }
    return buf;
}

function whoosh() {
    const dur = 0.6;
    const buf = seconds(dur);
    const rnd = random(11);
    const sweep = bandPass(1.4);
    for (let i = 0; i < buf.length; i++) {
        const t = i / dur / RATE;
        // Up and back down: the air of the cards being swept together and dealt.
        const centre = 350 * Math.pow(2500 / 350, Math.sin(Math.PI * Math.min(1, t * 1.2)));
        const env = Math.pow(Math.sin(Math.PI * t), 2);
        buf[i] += 1.6 * env * sweep(rnd() * 2 - 1, centre);
    }
    // A riffle of soft card ticks across the sweep.
    const tick = bandPass(3);
    for (let k = 0; k < 8; k++) {
        const start = Math.round((0.08 + 0.05 * k + 0.012 * rnd()) * RATE);
        const len = Math.round(0.008 * RATE);
        for (let i = 0; i < len; i++) {
            const env = 0.5 * ramp(i / 20) * Math.exp(-i / (0.0015 * RATE));
            buf[start + i] += env * tick(rnd() * 2 - 1, 3800);
        }
    }
    return buf;
}

function click() {
    const buf = seconds(0.07);
    note({ freq: 1800, dur: 0.05, attack: 0.0015, tau: 0.008, release: 0.02, partials: [[1, 1, 1]] }, into(buf, 0));
    note({ freq: 900, dur: 0.065, attack: 0.0015, tau: 0.015, release: 0.025, partials: [[1, 0.6, 1], [2, 0.1, 2]] }, into(buf, 0));
    return buf;
}

function fanfare() {
    const buf = seconds(1.3);
    const brass = (m, start, dur, gain) =>
        note({ freq: midiToHz(m), dur, gain, attack: 0.015, tau: 0.9, release: Math.min(0.25, dur / 2), partials: BRASS, vibrato: { rate: 5.5, depth: 0.004, delay: 0.15 } }, into(buf, start));
    brass(67, 0.0, 0.14, 0.5);   // G4
    brass(72, 0.13, 0.14, 0.5);  // C5
    brass(76, 0.26, 0.14, 0.5);  // E5
    brass(79, 0.39, 0.88, 0.6);  // G5, held
    brass(76, 0.39, 0.88, 0.3);  // E5
    brass(72, 0.39, 0.88, 0.3);  // C5
    brass(60, 0.39, 0.88, 0.35); // C4 below
    note({ freq: midiToHz(96), dur: 0.6, attack: 0.002, tau: 0.2, release: 0.25, partials: BELL, gain: 0.35 }, into(buf, 0.39));
    return buf;
}

function descend() {
    const buf = seconds(1.4);
    const phrase = [[67, 0, 0.27], [63, 0.25, 0.27], [62, 0.5, 0.27], [60, 0.75, 0.62]];  // G4 Eb4 D4 C4
    for (const [m, start, dur] of phrase) {
        note({ freq: midiToHz(m), dur, attack: 0.02, tau: dur > 0.5 ? 0.5 : 0.35, release: dur > 0.5 ? 0.35 : 0.08, partials: MELLOW, vibrato: { rate: 4.5, depth: 0.006, delay: 0.2 } }, into(buf, start));
    }
    return buf;
}

function ding() {
    // Short enough that the stars, shown 0.3 s apart, never cut one another off.
    const buf = seconds(0.3);
    note({ freq: midiToHz(93), dur: 0.3, attack: 0.002, tau: 0.08, release: 0.15, partials: [[1, 1, 1], [2, 0.25, 1.8], [2.76, 0.18, 2.2], [5.4, 0.06, 3]] }, into(buf, 0));
    note({ freq: midiToHz(100), dur: 0.2, attack: 0.002, tau: 0.05, release: 0.1, partials: [[1, 0.3, 1]] }, into(buf, 0.02));
    return buf;
}

// --- music ---------------------------------------------------------------------------------

const BPM = 80;
const BEAT = 60 / BPM;
const BARS = 8;
// C Am F G C Em F G, voiced close around middle C; the G leads back into the first C.
const CHORDS = [
    { root: 48, pad: [60, 64, 67, 72] },
    { root: 45, pad: [57, 60, 64, 69] },
    { root: 41, pad: [57, 60, 65, 69] },
    { root: 43, pad: [55, 59, 62, 67] },
    { root: 48, pad: [60, 64, 67, 72] },
    { root: 40, pad: [55, 59, 64, 67] },
    { root: 41, pad: [57, 60, 65, 69] },
    { root: 43, pad: [55, 59, 62, 67] },
];
// [bar, beat, length in beats, midi note]
const MELODY = [
    [0, 0, 1.5, 76], [0, 1.5, 0.5, 74], [0, 2, 1, 72], [0, 3, 1, 67],
    [1, 0, 1.5, 69], [1, 1.5, 0.5, 72], [1, 2, 2, 76],
    [2, 0, 1, 77], [2, 1, 0.5, 76], [2, 1.5, 0.5, 74], [2, 2, 2, 72],
    [3, 0, 1.5, 74], [3, 1.5, 0.5, 71], [3, 2, 2, 67],
    [4, 0, 1, 76], [4, 1, 1, 79], [4, 2, 0.5, 76], [4, 2.5, 0.5, 74], [4, 3, 1, 72],
    [5, 0, 1.5, 71], [5, 1.5, 0.5, 76], [5, 2, 2, 79],
    [6, 0, 1, 81], [6, 1, 0.5, 79], [6, 1.5, 0.5, 77], [6, 2, 1, 76], [6, 3, 1, 72],
    [7, 0, 2.5, 74],
];
const ARPEGGIO = [0, 1, 2, 3, 2, 1, 2, 1];  // pad-note index per eighth

function plainRms(buf, from, count) {
    let sum = 0;
    for (let i = from; i < from + count; i++) sum += buf[i] * buf[i];
    return count ? Math.sqrt(sum / count) : 0;
}

// Unweighted RMS of the loudest 100 ms, the measure the asset tests use.
function loudestRms(buf) {
    const w = Math.min(buf.length, Math.round(0.1 * RATE));
    let sum = 0, best = 0;
    for (let i = 0; i < buf.length; i++) {
        sum += buf[i] * buf[i];
        if (i >= w) sum -= buf[i - w] * buf[i - w];
        if (i >= w - 1) best = Math.max(best, sum);
    }
    return Math.sqrt(Math.max(0, best) / w);
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const mid = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function music(effectLevel) {
    const loop = BARS * 4 * BEAT;
    const n = Math.round(loop * RATE);
    const left = new Float64Array(n);
    const right = new Float64Array(n);
    // Every note lands on the circle: what rings past the end is heard at the start.
    const at = (start, panL, panR) => {
        const offset = Math.round(start * RATE);
        return (i, v) => {
            const j = (offset + i) % n;
            left[j] += v * panL;
            right[j] += v * panR;
        };
    };
    const pan = (p) => [Math.cos(((p + 1) * Math.PI) / 4), Math.sin(((p + 1) * Math.PI) / 4)];

    CHORDS.forEach((chord, bar) => {
        const t0 = bar * 4 * BEAT;
        // Pad: two slightly detuned voices, one per side, for a soft wide bed.
        for (const m of chord.pad) {
            for (const [detune, p] of [[-0.0025, -0.6], [0.0025, 0.6]]) {
                const [l, r] = pan(p);
                note({ freq: midiToHz(m) * (1 + detune), dur: 4 * BEAT + 1.4, gain: 0.055, attack: 0.7, release: 1.4, partials: [[1, 1, 1], [2, 0.18, 1], [3, 0.05, 1]] }, at(t0, l, r));
            }
        }
        // Bass on beats one and three.
        for (const beat of [0, 2]) {
            note({ freq: midiToHz(chord.root), dur: 2 * BEAT + 0.2, gain: 0.26, attack: 0.03, tau: 1.2, release: 0.35, partials: MELLOW }, at(t0 + beat * BEAT, 1 / Math.SQRT2, 1 / Math.SQRT2));
        }
        // Plucked arpeggio with a dotted-eighth echo thrown to the other side.
        ARPEGGIO.forEach((idx, k) => {
            const freq = midiToHz(chord.pad[idx] + 12);
            const start = t0 + (k * BEAT) / 2;
            const echoes = [[0, 0.13, -0.3], [0.75 * BEAT, 0.04, 0.8]];
            for (const [delay, gain, p] of echoes) {
                const [l, r] = pan(p);
                note({ freq, dur: 1.1, gain: gain * (k % 2 === 0 ? 1 : 0.75), attack: 0.004, tau: 0.3, release: 0.3, partials: [[1, 1, 1], [2, 0.3, 1.7], [3, 0.08, 2.5]] }, at(start + delay, l, r));
            }
        });
    });
    for (const [bar, beat, len, m] of MELODY) {
        const [l, r] = pan(0.15);
        note({ freq: midiToHz(m), dur: len * BEAT + 0.25, gain: 0.22, attack: 0.06, release: 0.3, tau: 2.5, partials: [[1, 1, 1], [2, 0.12, 1], [3, 0.03, 1]], vibrato: { rate: 5, depth: 0.003, delay: 0.25 } }, at((bar * 4 + beat) * BEAT, l, r));
    }

    // The mean over a whole loop is a constant, so taking it away keeps the seam intact.
    for (const ch of [left, right]) {
        let mean = 0;
        for (const v of ch) mean += v;
        mean /= n;
        for (let i = 0; i < n; i++) ch[i] -= mean;
    }
    // Mastered against the effects; the peak cap only matters if they were very loud.
    const rms = (plainRms(left, 0, n) + plainRms(right, 0, n)) / 2;
    const gain = Math.min((effectLevel * MUSIC_UNDER_EFFECTS) / rms, MUSIC_PEAK / Math.max(peakOf(left), peakOf(right)));
    for (let i = 0; i < n; i++) {
        left[i] *= gain;
        right[i] *= gain;
    }
    return [left, right];
}

function wav(channels) {
    const frames = channels[0].length;
    const count = channels.length;
    const data = Buffer.alloc(frames * count * 2);
    for (let i = 0; i < frames; i++) {
        for (let c = 0; c < count; c++) {
            const v = Math.max(-1, Math.min(1, channels[c][i]));
            data.writeInt16LE(Math.round(v * 32767), (i * count + c) * 2);
        }
    }
    const head = Buffer.alloc(44);
    head.write('RIFF', 0);
    head.writeUInt32LE(36 + data.length, 4);
    head.write('WAVEfmt ', 8);
    head.writeUInt32LE(16, 16);
    head.writeUInt16LE(1, 20);
    head.writeUInt16LE(count, 22);
    head.writeUInt32LE(RATE, 24);
    head.writeUInt32LE(RATE * count * 2, 28);
    head.writeUInt16LE(count * 2, 32);
    head.writeUInt16LE(16, 34);
    head.write('data', 36);
    head.writeUInt32LE(data.length, 40);
    return Buffer.concat([head, data]);
}

// The ten sounds, named after the game's sound identifiers.
export function renderSounds() {
    const effects = {
        SoundTrue: chime,
        SoundFalse: bonk,
        SoundChoice: pop,
        SoundFind: sparkle,
        SoundRenew: whoosh,
        SoundClick: click,
        SoundWin: fanfare,
        SoundLose: descend,
        SoundStar: ding,
    };
    const levelled = Object.entries(effects).map(([name, make]) => [name, level(finishEffect(make()))]);
    const out = levelled.map(([name, buf]) => ({ name, wav: wav([buf]), quality: 5 }));
    const effectLevel = median(levelled.map(([, buf]) => loudestRms(buf)));
    out.push({ name: 'SoundBG', wav: wav(music(effectLevel)), quality: 4 });
    return out;
}
