// The asset scripts' tool runner (assets/tools.mjs) with stand-in tools: how a tool that ends
// early or badly is reported, and how many run at once.
//   node tests/assets/ToolsTest.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const tools = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../assets/tools.mjs');
const { Failure, run, runAll, usableCores } = await import(pathToFileURL(tools));

// Far more than a pipe buffers, so a tool that closes its input early breaks the write.
const BIG_INPUT = '<svg/>'.padEnd(4 << 20, ' ');

async function failureOf(promise) {
    try {
        await promise;
    } catch (e) {
        assert.ok(e instanceof Failure, `not a Failure: ${e && e.stack}`);
        return e.message;
    }
    return assert.fail('the run did not fail');
}

test('a tool given no input runs with no stdin pipe', async () => {
    await run('sh', ['-c', '[ "$(readlink /proc/self/fd/0)" = /dev/null ]']);
});

test('a tool that quits before reading its input is reported by its exit code and stderr, in one line', async () => {
    const message = await failureOf(run('sh', ['-c', 'exec 0<&-; echo "bad document" >&2; echo "at line 1" >&2; exit 3'], BIG_INPUT));
    assert.match(message, /^sh -c .*: failed, exit code 3: bad document \| at line 1$/);
    assert.doesNotMatch(message, /\n/);
});

test('a tool killed by a signal is reported by the signal', async () => {
    const message = await failureOf(run('sh', ['-c', 'kill -KILL $$'], BIG_INPUT));
    assert.match(message, /failed, killed by SIGKILL: no message on stderr$/);
});

test('a tool that exits 0 without reading all its input has not done its work', async () => {
    const message = await failureOf(run('sh', ['-c', 'exec 0<&-; echo "ignored it" >&2'], BIG_INPUT));
    assert.match(message, /exited 0 without reading all its input \(EPIPE\): ignored it$/);
});

test('a tool that reads all its input succeeds', async () => {
    await run('sh', ['-c', 'n=$(wc -c); [ "$n" -eq 4194304 ]'], BIG_INPUT);
});

test('a tool that is not installed is named', async () => {
    assert.match(await failureOf(run('critter-no-such-tool', ['--x'])), /^critter-no-such-tool --x: could not run: .*ENOENT/);
});

test('the pool runs as many jobs at once as the process has cores, and every job', async () => {
    const probe = `import(${JSON.stringify(pathToFileURL(tools).href)}).then((m) => console.log(m.usableCores()))`;
    const oneCore = spawnSync('taskset', ['-c', '0', process.execPath, '--input-type=module', '-e', probe], { encoding: 'utf8' });
    assert.equal(oneCore.status, 0, oneCore.stderr);
    assert.equal(oneCore.stdout.trim(), '1');

    let running = 0, most = 0, done = 0;
    const job = () => async () => {
        most = Math.max(most, ++running);
        await new Promise((r) => setTimeout(r, 5));
        running--;
        done++;
    };
    const jobs = Array.from({ length: usableCores() * 3 + 1 }, job);
    await runAll(jobs);
    assert.equal(done, jobs.length);
    assert.equal(most, usableCores());
});
