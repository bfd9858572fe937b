// The page's engine, for the page's worker and for quorvel-cli.mjs alike: a run of the program
// over the picked files, in a fresh instance of the compiled module each time, since the
// program keeps static state. The files stay where they are: a run reads only those that its
// names open, and each only as far as the reader goes. It imports nothing but the byte helpers,
// so that the page can join them to the Emscripten glue in one worker script.
import { join } from './bytes.mjs';

// The run's working folder in the in-memory file system, where it writes quorvel.txt.
export const LEAGUE = '/league';
// Where the league table's run writes its table, its players and, where asked, its rosters'
// findings.
export const TABLE = '/tmp/league-table.txt';
export const PLAYERS = '/tmp/league-players.txt';
export const CHECKS = '/tmp/league-checks.txt';

// Returns a promise of the bytes of the WebAssembly module inlined in the one-file glue.
// Decoding them here spares the glue a fetch of its data: address, which a page that forbids
// connections refuses.
export async function wasmBytesOf(glueText) {
  const found = /data:application\/(octet-stream|gzip);base64,([A-Za-z0-9+/=]+)/.exec(glueText);
  if (!found) throw new Error('the glue holds no WebAssembly module');
  const text = atob(found[2]);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  if (found[1] === 'octet-stream') return bytes;
  // The page's copy is gzipped, which the browser unpacks.
  const unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(unpacked).arrayBuffer());
}

// Returns input as the device function that the glue reads standard input through, one byte a
// call: null at the end, and undefined to end one read with what it has, so that the program
// gets a line as soon as it is there. next() gives the following bytes, an empty array at the
// end; it may wait for them.
export function inputOf(next) {
  let bytes = new Uint8Array(0);
  let at = 0;
  let delivered = false;
  let ended = false;
  return () => {
    if (at === bytes.length) {
      if (delivered) {
        delivered = false;
        return undefined;
      }
      if (ended) return null;
      bytes = next();
      at = 0;
      if (bytes.length === 0) {
        ended = true;
        return null;
      }
    }
    delivered = true;
    return bytes[at++];
  };
}

// Returns a path's key when letter case is ignored: each character as its upper case by the
// current Unicode data where that is one character, as Windows and macOS compare names.
export function caseKey(path) {
  // eslint-disable-next-line no-control-regex
  if (/^[\x00-\x7f]*$/.test(path)) return path.toUpperCase();
  let key = '';
  for (const c of path) {
    const upper = c.toUpperCase();
    key += upper.length === c.length ? upper : c;
  }
  return key;
}

function add(map, key, index) {
  const found = map.get(key);
  if (found) found.push(index);
  else map.set(key, [index]);
}

// Returns the index by which names find the picked files, built from their paths alone
// (relative to the league folder, "/" between folders): each path in Unicode's composed form
// (NFC), and its case key, to the files that have it, and the folders that hold files, with
// empty ones where the picker tells of them.
export function indexPaths(paths, emptyFolders = []) {
  const exact = new Map();
  const folded = new Map();
  const folders = new Set(emptyFolders.map((folder) => folder.normalize('NFC')));
  paths.forEach((path, index) => {
    const composed = path.normalize('NFC');
    add(exact, composed, index);
    add(folded, caseKey(composed), index);
    for (let cut = composed.lastIndexOf('/'); cut > 0; cut = composed.lastIndexOf('/', cut - 1)) {
      const folder = composed.slice(0, cut);
      if (folders.has(folder)) break;
      folders.add(folder);
    }
  });
  return { exact, folded, folders };
}

// Returns a picked file as runEngine takes it, over bytes held in memory.
export function fileOfBytes(path, bytes) {
  return { path, read: (at, count) => bytes.subarray(at, at + count) };
}

// Bytes taken from a file at a time: the team list is read in small pieces, and a read of a
// picked file costs the page a call into the browser. A roster's reader asks for as much.
const BLOCK = 65536;

// The files of one run, as platform/web.cpp asks for them through Module.picked: the picked
// ones, and those that the run wrote, each of which takes the place of the picked files at its
// path. unreadable gathers the paths of files whose reading failed, opened the picked files
// that names found, in order; crashed(error) hears of an engine that failed after a sleep.
function runFiles({ files, index, wait }, FS, unreadable, opened, crashed) {
  const own = [];
  const replaced = new Set();
  const adopt = (path, file) => {
    const composed = path.normalize('NFC');
    for (const i of index.exact.get(composed) ?? []) if (files[i].path === path) replaced.add(i);
    const known = own.findIndex((o) => o.path === path);
    const entry = { path, composed, key: caseKey(composed), file };
    if (known >= 0) own[known] = entry;
    else own.push(entry);
  };
  const fileAt = (i) => (i < files.length ? files[i] : own[i - files.length].file);
  const matches = (found, field, value) => [
    ...(found ?? []).filter((i) => !replaced.has(i)),
    ...own.flatMap((o, i) => (o[field] === value ? [files.length + i] : [])),
  ];
  // The last block read of each of the last few picked files read: the team list is read a
  // piece at a time between the rosters. A file of the run's own may grow as the run writes it,
  // so it is read as it is each time.
  const blocks = new Map();
  const blockOf = (i, at, count) => {
    if (i >= files.length) return { at, bytes: fileAt(i).read(at, count) };
    const block = blocks.get(i);
    if (block && at >= block.at && at + count <= block.at + block.bytes.length) return block;
    const read = { at, bytes: fileAt(i).read(at, Math.max(count, BLOCK)) };
    blocks.delete(i);
    blocks.set(i, read);
    if (blocks.size > 4) blocks.delete(blocks.keys().next().value);
    return read;
  };
  return {
    find(path) {
      const composed = path.normalize('NFC');
      const same = matches(index.exact.get(composed), 'composed', composed);
      let found = -1;
      if (same.length > 0) {
        found = same.length === 1 ? same[0] : -1;
      } else if (!index.folders.has(composed)) {
        const key = caseKey(composed);
        const alike = matches(index.folded.get(key), 'key', key);
        found = alike.length === 1 ? alike[0] : -1;
      }
      if (found >= 0 && found < files.length) opened.push(found);
      return found;
    },
    // A picked file may not have reached the run yet: wait, if given, returns a promise of it,
    // and the run sleeps meanwhile (asleep), else null.
    asleep: false,
    slept: 0,
    wait(i) {
      const until = i < files.length && wait ? wait(i) : null;
      if (!until) return null;
      this.asleep = true;
      const from = performance.now();
      // A wait that fails ends the run with its error; the engine stays asleep, and is dropped.
      return until.then(() => { this.slept += performance.now() - from; }, (error) => {
        crashed(error);
        return new Promise(() => {});
      });
    },
    crashed,
    isFolder: (path) => index.folders.has(path.normalize('NFC')),
    copy(i, at, heap, out, count) {
      try {
        const block = blockOf(i, at, count);
        const bytes = block.bytes.subarray(at - block.at, at - block.at + count);
        heap.set(bytes, out);
        return bytes.length;
      } catch {
        unreadable.add(fileAt(i).path);
        return -1;
      }
    },
    wrote(path) {
      const where = `${LEAGUE}/${path}`;
      adopt(path, {
        path,
        read: (at, count) => {
          const bytes = new Uint8Array(count);
          const stream = FS.open(where, 'r');
          try {
            return bytes.subarray(0, FS.read(stream, bytes, 0, count, at));
          } finally {
            FS.close(stream);
          }
        },
      });
    },
  };
}

// Returns the bytes of a regular file of the run's file system, or null.
function readFile(FS, path) {
  const found = FS.analyzePath(path);
  if (!found.exists || !FS.isFile(found.object.mode)) return null;
  return FS.readFile(path);
}

// Runs the program once. picked: {files, index, wait}, the picked files as [{path,
// read(at, count)}] with paths relative to the league folder and "/" between folders, where
// read gives the bytes from at on (fewer at the end) or throws, indexPaths of their paths, and
// optionally wait(i), a promise that file i is there to read or null when it is; args: the
// program's arguments; input: as inputOf makes; write(bytes): each piece of standard output as
// the program flushes it; sinks: {path: write(bytes)}, files that the program may write, each
// piece going to write as it is flushed, in the run's memory, so that write may not keep it;
// prepare(FS), if given, is called with the run's file system before the run. Returns the exit
// status, the milliseconds the program ran (not those it waited for files), the bytes of
// quorvel.txt, null when the run left none, the paths of the files that could not be read, and
// the indexes of the picked files that names opened, in order.
export async function runEngine({
  factory, wasm, picked, args = [], input, write, sinks = {}, prepare,
}) {
  let ended;
  let failed;
  const end = new Promise((resolve, reject) => { ended = resolve; failed = reject; });
  let files = null;
  const unreadable = new Set();
  const opened = [];
  // An engine that cannot start fails the run, which would otherwise wait for it forever.
  const instance = await Promise.race([end, factory({
    noInitialRun: true,
    instantiateWasm(imports, receive) {
      try {
        receive(new WebAssembly.Instance(wasm, imports), wasm);
      } catch (error) {
        failed(error);
      }
      return {};
    },
    preRun: [(module) => {
      const FS = module.FS;
      FS.init(input, () => {}, () => {});
      // Whole pieces, as the program flushes them, instead of one call a byte.
      const out = FS.getStream(1);
      out.stream_ops = { ...out.stream_ops, write: (stream, buffer, offset, length) => {
        write(buffer.slice(offset, offset + length));
        return length;
      } };
      // A file written only to be read whole after the run is a device, so that it costs the
      // run no file that grows by copies.
      Object.entries(sinks).forEach(([path, sink], k) => {
        const device = FS.makedev(64 + k, 0);
        FS.registerDevice(device, {
          write: (stream, buffer, offset, length) => {
            // The run's memory may come as signed bytes; the sink gets them as they are.
            sink(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
            return length;
          },
        });
        FS.mkdev(path, device);
      });
      FS.mkdir(LEAGUE);
      FS.chdir(LEAGUE);
      files = runFiles(picked, FS, unreadable, opened, failed);
      module.picked = files;
      if (prepare) prepare(FS);
    }],
    // The program ends through exit; a main that returns to sleep on a file has not ended.
    quit(code, toThrow) {
      if (!files.asleep) ended(code);
      throw toThrow;
    },
    print() {},
    printErr() {},
  })]);
  const started = performance.now();
  instance.callMain(args);
  const status = await end;
  const ran = performance.now() - started - files.slept;
  return {
    status,
    ran,
    sums: readFile(instance.FS, `${LEAGUE}/quorvel.txt`),
    unreadable: [...unreadable],
    opened,
  };
}
