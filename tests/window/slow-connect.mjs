// A client of the test display that is slow to set up its connection, as the game is on a
// loaded machine: another client (xprop) comes and goes meanwhile, and the slow one must
// still be let in. A server that resets when its last client leaves drops it instead.
//   node slow-connect.mjs    (needs $DISPLAY, a local :N; run-under-xvfb.sh gives one)
import { spawnSync } from 'node:child_process';
import net from 'node:net';

const display = /^:(\d+)(\.\d+)?$/.exec(process.env.DISPLAY || '');
if (!display) {
    console.error(`slow-connect: DISPLAY '${process.env.DISPLAY || ''}' is not a local :N`);
    process.exit(2);
}
const socket = net.connect(`/tmp/.X11-unix/X${display[1]}`);
socket.on('error', (e) => {
    console.error(`slow-connect: the connection failed: ${e.message}`);
    process.exit(1);
});
socket.once('connect', () => {
    const other = spawnSync('xprop', ['-root', '-notype', '_NET_SUPPORTED'], { stdio: 'ignore' });
    if (other.status !== 0) {
        console.error('slow-connect: xprop could not use the display');
        process.exit(1);
    }
    // Long enough for the server to have noticed xprop leave.
    setTimeout(() => {
        // The setup request: little-endian, protocol 11.0, no authorisation.
        const setup = Buffer.alloc(12);
        setup.write('l', 0, 'latin1');
        setup.writeUInt16LE(11, 2);
        socket.write(setup);
    }, 300);
});
socket.once('data', (reply) => {
    if (reply[0] !== 1) {
        console.error(`slow-connect: the server refused the setup (status ${reply[0]})`);
        process.exit(1);
    }
    console.log('slow-connect: let in after another client came and went');
    process.exit(0);
});
socket.once('end', () => {
    console.error('slow-connect: the server closed the connection before its setup was answered');
    process.exit(1);
});
