// Runs the external tools the asset scripts drive (rsvg-convert, oggenc), a pool of them at a
// time, and turns a failing one into one line that says what it was, how it ended and what
// it said.
//
//   run(command, args, input)   resolves when the tool exits 0; `input` (a string) is its
//                               stdin, none means it gets no stdin at all
//   runAll(jobs)                runs `() => Promise` jobs, as many at once as cores are ours
import { spawn } from 'node:child_process';
import os from 'node:os';

// A failure the scripts report by its message alone (no stack: the message says it all).
export class Failure extends Error {}

// The cores this process may run on: a taskset or cgroup limit counts, the machine's total
// does not (Node before 18.14 has no availableParallelism and reads the machine's).
export function usableCores() {
    return Math.max(1, typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length);
}

function oneLine(text) {
    return text.split('\n').map((l) => l.trim()).filter(Boolean).join(' | ');
}

export function run(command, args, input) {
    return new Promise((resolve, reject) => {
        const reads = input !== undefined;
        // A tool that reads nothing gets no pipe: it may exit before any write could reach it.
        const child = spawn(command, args, { stdio: [reads ? 'pipe' : 'ignore', 'ignore', 'pipe'] });
        const what = [command, ...args].join(' ');
        let err = '';
        let unread = null;
        child.stderr.on('data', (d) => (err += d));
        child.on('error', (e) => reject(new Failure(`${what}: could not run: ${e.message}`)));
        child.on('close', (code, signal) => {
            const said = oneLine(err);
            const ending = signal ? `killed by ${signal}` : `exit code ${code}`;
            if (code === 0 && !unread) resolve();
            else if (code === 0) reject(new Failure(`${what}: exited 0 without reading all its input (${unread.code || unread.message})${said ? `: ${said}` : ''}`));
            else reject(new Failure(`${what}: failed, ${ending}: ${said || 'no message on stderr'}`));
        });
        if (reads) {
            // A tool that stops early closes its end of the pipe and the rest of the write
            // fails (EPIPE); its exit status and stderr say why, so they are what is reported.
            child.stdin.on('error', (e) => (unread = e));
            child.stdin.end(input);
        }
    });
}

export async function runAll(jobs) {
    let next = 0;
    async function worker() {
        while (next < jobs.length) await jobs[next++]();
    }
    await Promise.all(Array.from({ length: Math.min(usableCores(), jobs.length) }, worker));
}
