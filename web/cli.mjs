// quorvel through the web page's engine, for the command line and the end-to-end cases: run in
// a league folder, it reads the folder's files into memory as the page does, takes the answer
// on standard input, prints what the program prints, writes quorvel.txt back into the folder
// and exits with the program's status.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { LEAGUE, inputOf, runEngine, wasmBytesOf } from './engine.mjs';

const require = createRequire(import.meta.url);
const gluePath = new URL('./quorvel-engine.js', import.meta.url);
const factory = require(gluePath.pathname);
const wasm = new WebAssembly.Module(wasmBytesOf(fs.readFileSync(gluePath, 'latin1')));

// The regular files and the folders under folder, as a folder picker gives them: pipes, devices
// and what cannot be read are left out, links are followed.
function readFolder(folder, prefix = '', found = { files: [], folders: [] }) {
  for (const name of fs.readdirSync(folder)) {
    const full = path.join(folder, name);
    const relative = prefix + name;
    let status;
    try {
      status = fs.statSync(full);
    } catch {
      continue;
    }
    if (status.isDirectory()) {
      found.folders.push(relative);
      readFolder(full, relative + '/', found);
    } else if (status.isFile()) {
      try {
        found.files.push({ path: relative, bytes: fs.readFileSync(full) });
      } catch {
        // unreadable: the page would not get it either
      }
    }
  }
  return found;
}

const chunk = Buffer.alloc(65536);
function readStandardInput() {
  for (;;) {
    try {
      const got = fs.readSync(0, chunk, 0, chunk.length, null);
      return chunk.subarray(0, got);
    } catch (error) {
      if (error.code === 'EOF') return chunk.subarray(0, 0);
      if (error.code !== 'EAGAIN') throw error;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    }
  }
}

// A console that has gone away is not the run's failure.
let consoleGone = false;
function writeStandardOutput(bytes) {
  for (let at = 0; at < bytes.length && !consoleGone;) {
    try {
      at += fs.writeSync(1, bytes, at, bytes.length - at);
    } catch (error) {
      if (error.code === 'EAGAIN') continue;
      consoleGone = true;
    }
  }
}

// quorvel.txt on disk follows the run's as it is written, so that a team's line is there as
// soon as the team is reported, as with the console program.
function mirrorSums(FS) {
  const open = FS.open;
  FS.open = (...args) => {
    const stream = open(...args);
    if (stream.path === `${LEAGUE}/quorvel.txt` && (stream.flags & 3) !== 0) {
      fs.writeFileSync('quorvel.txt', '');
      const write = stream.stream_ops.write;
      stream.stream_ops = { ...stream.stream_ops, write: (s, buffer, offset, length, position) => {
        const written = write(s, buffer, offset, length, position);
        fs.appendFileSync('quorvel.txt', buffer.subarray(offset, offset + written));
        return written;
      } };
    }
    return stream;
  };
}

const { files, folders } = readFolder('.');
const result = await runEngine({
  factory,
  wasm,
  files,
  folders,
  input: inputOf(readStandardInput),
  write: writeStandardOutput,
  prepare: mirrorSums,
});
try {
  if (result.sums !== null) fs.writeFileSync('quorvel.txt', result.sums);
  process.exitCode = result.status;
} catch (error) {
  process.stderr.write(`quorvel-cli: cannot write quorvel.txt back: ${error.message}\n`);
  process.exitCode = 1;
}
