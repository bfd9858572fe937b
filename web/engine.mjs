// The page's engine, for the page's worker and for quorvel-cli.mjs alike: a run of the program
// over a league held in memory, in a fresh instance of the compiled module each time, since
// the program keeps static state. It imports nothing, so that the page can join it to the
// Emscripten glue in one worker script.

// The folder that holds the picked files in the in-memory file system; the run's working folder.
export const LEAGUE = '/league';
// Where the league table's run writes its table.
export const TABLE = '/tmp/league-table.txt';

// Returns the bytes of the WebAssembly module inlined in the one-file glue. Decoding them here
// spares the glue a fetch of its data: address, which a page that forbids connections refuses.
export function wasmBytesOf(glueText) {
  const found = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(glueText);
  if (!found) throw new Error('the glue holds no WebAssembly module');
  const text = atob(found[1]);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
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

// Makes the folders of a path in the league folder that are not there yet; made holds those
// made.
function makeFolders(FS, path, made) {
  let folder = LEAGUE;
  for (const part of path.split('/').slice(0, -1)) {
    folder += `/${part}`;
    if (made.has(folder)) continue;
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    made.add(folder);
  }
}

// Returns the bytes of a regular file of the run's file system, or null.
function readFile(FS, path) {
  const found = FS.analyzePath(path);
  if (!found.exists || !FS.isFile(found.object.mode)) return null;
  return FS.readFile(path);
}

// Runs the program once. files: [{path, bytes}] with paths relative to the league folder and
// "/" between folders, folders: further empty folders; args: the program's arguments; input:
// as inputOf makes; write(bytes): each piece of standard output as the program flushes it;
// prepare(FS), if given, is called with the run's file system once the files are in it.
// Returns the exit status, the milliseconds the program ran, and the bytes of quorvel.txt and
// of the league table, each null when the run left none.
export async function runEngine({
  factory, wasm, files, folders = [], args = [], input, write, prepare,
}) {
  let status = null;
  const instance = await factory({
    noInitialRun: true,
    instantiateWasm(imports, receive) {
      receive(new WebAssembly.Instance(wasm, imports), wasm);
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
      FS.mkdir(LEAGUE);
      const made = new Set();
      for (const folder of folders) makeFolders(FS, `${folder}/.`, made);
      for (const file of files) {
        makeFolders(FS, file.path, made);
        // The file system keeps the caller's bytes, unchanged, instead of a copy.
        FS.writeFile(`${LEAGUE}/${file.path}`, file.bytes, { canOwn: true });
      }
      FS.chdir(LEAGUE);
      // The same bytes once more, by path, for the engine's quick reading of a roster.
      module.pickedIndex = new Map(files.map((file, index) => [file.path, index]));
      module.pickedFiles = files.map((file) => file.bytes);
      if (prepare) prepare(FS);
    }],
    quit(code, toThrow) {
      if (status === null) status = code;
      throw toThrow;
    },
    print() {},
    printErr() {},
  });
  const started = performance.now();
  const returned = instance.callMain(args);
  const ran = performance.now() - started;
  if (status === null) status = returned;
  return {
    status,
    ran,
    sums: readFile(instance.FS, `${LEAGUE}/quorvel.txt`),
    table: readFile(instance.FS, TABLE),
  };
}
