// quorvel through the web page's engine, for the command line and the end-to-end cases: run in
// a league folder, it takes the folder's files as the page takes the picked ones, reads them
// only as the run asks, takes the answer on standard input, prints what the program prints,
// writes quorvel.txt back into the folder and exits with the program's status.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { LEAGUE, indexPaths, inputOf, runEngine, wasmBytesOf } from './engine.mjs';

const require = createRequire(import.meta.url);
const gluePath = new URL('./quorvel-engine.js', import.meta.url);
const factory = require(gluePath.pathname);
const wasm = new WebAssembly.Module(await wasmBytesOf(fs.readFileSync(gluePath, 'latin1')));

// Returns a file on disk as runEngine takes a picked one.
function fileOnDisk(relative, full, size) {
  return {
    path: relative,
    size,
    read(at, count) {
      const bytes = Buffer.alloc(Math.min(count, Math.max(0, size - at)));
      const fd = fs.openSync(full, 'r');
      try {
        return bytes.subarray(0, fs.readSync(fd, bytes, 0, bytes.length, at));
      } finally {
        fs.closeSync(fd);
      }
    },
  };
}

// The regular files under folder, as a folder picker gives them, and the folders: pipes,
// devices and what cannot be looked at are left out, links are followed.
function pickFolder(folder, prefix = '', found = { files: [], folders: [] }) {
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
      pickFolder(full, `${relative}/`, found);
    } else if (status.isFile()) {
      found.files.push(fileOnDisk(relative, full, status.size));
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

const { files, folders } = pickFolder('.');
const result = await runEngine({
  factory,
  wasm,
  picked: { files, index: indexPaths(files.map((file) => file.path), folders) },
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
