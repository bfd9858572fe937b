// The page's reading of the picked files: only those that a pass of the engine opens, each as
// far as a roster's reader asks for first, on the page's own thread, where the browser reads a
// picked file fastest; the bytes go to the worker without a copy. And the picker's folder,
// where the browser lets the page hold it, listed anew for every run.
import { join } from './bytes.mjs';
import { FIRST_READ } from './shared.mjs';

// Reads at once: each waits mostly on the browser, so many, but few enough for a browser
// allowed 1,024 open files. 96 read 10,000 rosters in two thirds of the time that 32 take.
const READS_AT_ONCE = 96;
// Bytes read of each file at first (FIRST_READ, as much as a roster's reader asks for first),
// and in all.
const READ_AHEAD = 256 * 1024 * 1024;

// Returns the first bytes of file, at least count where it holds them, and whether they are all
// of it. A stream, cancelled after what it needs, reads a picked file about three times as fast
// as a slice of it, which first asks the browser for the file's size.
async function firstBytes(file, count) {
  const stream = file.stream().getReader();
  const pieces = [];
  let size = 0;
  for (;;) {
    const { done, value } = await stream.read();
    if (done) return { bytes: joined(pieces), whole: true };
    pieces.push(value);
    size += value.length;
    if (size >= count) break;
  }
  stream.cancel();
  return { bytes: joined(pieces), whole: false };
}

// Returns the pieces as one array: the piece itself where it is one with a buffer of its own,
// which can then be moved to the worker as it is.
function joined(pieces) {
  const [first] = pieces;
  const own = pieces.length === 1 && first.byteOffset === 0
    && first.byteLength === first.buffer.byteLength;
  if (own) return first;
  return join(pieces);
}

// Returns the reading of files ([{path, file}] or [{path, handle}]), which hands what it reads
// to send(items, buffers) in batches, the buffers to be moved. Each file is read for a reading:
// 0 before any run, else the id of the run or pass that wants it, run at first. want(indexes)
// reads those files that have not been wanted, for the last run; fresh(as) makes every file
// wanted so far be read again for the run as, where the worker's copy of the reading before
// any run is only checked the first time (the browser fails a read of a file changed after its
// pick, and a held file is then taken anew and read in full), and read in full
// after; read(indexes, as) reads those files for as, in full but for the last run, which fresh
// set going; done() tells how many of the files wanted are read for the last run, and of how
// many; stamps() the size and time of change of each file read through a handle, by its path,
// as last read; stop() ends the reading at once. Each item is {i, as, bytes, file,
// unreadable}: the first bytes, with the File where it may be longer or its bytes are left out
// for room; or no bytes and no File where only checked.
export function readingOf(files, send, { run: firstRun = 0, onDone = () => {} } = {}) {
  const asOf = new Float64Array(files.length).fill(-1);  // the reading of the worker's copy
  const need = new Float64Array(files.length).fill(-1);  // the reading each file is read for
  const kept = new Uint8Array(files.length);              // 1 while the worker keeps a copy
  const inFlight = new Uint8Array(files.length);
  const wanted = new Uint8Array(files.length);
  const stamps = new Map();  // each file read: its size and time of change, as last read
  const order = [];  // the files wanted, in the order wanted
  let queue = [];
  let next = 0;
  let reading = 0;
  let run = firstRun;
  // A reading before any run may be checked for the first run; none after it.
  let freshened = firstRun > 0;
  let room = READ_AHEAD;
  let stopped = false;
  let items = [];
  let buffers = [];
  let flushing = false;

  const flush = () => {
    flushing = false;
    if (stopped || items.length === 0) return;
    send(items, buffers);
    items = [];
    buffers = [];
  };
  // The count of the files wanted that are read for the last run, kept as they come, so that
  // the progress shown walks no list.
  let readForRun = 0;
  const done = () => ({ read: readForRun, of: order.length });
  const recount = () => {
    readForRun = 0;
    for (let k = 0; k < order.length; k++) if (asOf[order[k]] >= run) readForRun++;
  };
  const enqueue = (i, as) => {
    if (need[i] >= as) return;
    need[i] = as;
    queue.push(i);
  };
  const readOne = async (i, as) => {
    const item = { i, as };
    try {
      const { handle, path } = files[i];
      let file = files[i].file ?? await handle.getFile();
      let first = null;
      try {
        first = await firstBytes(file, kept[i] || room < FIRST_READ ? 1 : FIRST_READ);
      } catch (error) {
        // The browser refuses a File changed since it was taken: a held file is then taken anew,
        // as it is now, and read in full.
        if (!handle) throw error;
        file = await handle.getFile();
        files[i].file = file;
        kept[i] = 0;
        first = await firstBytes(file, room < FIRST_READ ? 1 : FIRST_READ);
      }
      // A picked File's size costs a question to the browser, which a handle's File has asked.
      if (handle) stamps.set(path, `${file.size} ${file.lastModified}`);
      if (!kept[i]) {
        if (room >= FIRST_READ) {
          item.bytes = first.bytes;
          room -= item.bytes.length;
        }
        if (!first.whole || !item.bytes) item.file = file;
      }
      kept[i] = as === 0 ? 1 : 0;
    } catch {
      item.unreadable = true;
      kept[i] = 0;
    }
    if (stopped) return;
    if (wanted[i] && asOf[i] < run && as >= run) readForRun++;
    asOf[i] = Math.max(asOf[i], as);
    items.push(item);
    if (item.bytes) buffers.push(item.bytes.buffer);
    if (items.length >= 256) flush();
    else if (!flushing) {
      flushing = true;
      setTimeout(flush, 0);
    }
    // Wanted meanwhile for a later reading: read, or checked, once more for it.
    if (asOf[i] < need[i]) queue.push(i);
  };
  const pump = () => {
    while (!stopped && reading < READS_AT_ONCE && next < queue.length) {
      const i = queue[next++];
      if (asOf[i] >= need[i] || inFlight[i]) continue;
      reading++;
      inFlight[i] = 1;
      readOne(i, need[i]).finally(() => {
        reading--;
        inFlight[i] = 0;
        pump();
      });
    }
    if (next === queue.length) {
      queue = [];
      next = 0;
      if (reading === 0 && !stopped) {
        flush();
        onDone();
      }
    }
  };
  return {
    want(indexes) {
      for (const i of indexes) {
        if (wanted[i]) continue;
        wanted[i] = 1;
        order.push(i);
        if (asOf[i] >= run) readForRun++;
        enqueue(i, run);
      }
      pump();
    },
    fresh(as) {
      run = as;
      recount();
      // The worker drops its copies once a run's passes end, so later runs read in full.
      if (freshened) {
        kept.fill(0);
        room = READ_AHEAD;
      }
      freshened = true;
      for (const i of order) enqueue(i, as);
      pump();
    },
    read(indexes, as) {
      for (const i of indexes) {
        // The run's own reading checks what the worker keeps; any other reads in full.
        if (as !== run) kept[i] = 0;
        enqueue(i, as);
      }
      pump();
    },
    done,
    stamps: () => new Map(stamps),
    stop() {
      stopped = true;
    },
  };
}

// Takes the File of each held file ({path, handle}) into it as file, many at a time, as the
// browser gives a picked folder's Files: a reading of them then asks for none, and a held file
// changed since is taken anew when the browser refuses its File.
export async function takeFiles(files) {
  let next = 0;
  const taker = async () => {
    while (next < files.length) {
      const entry = files[next++];
      try {
        entry.file = await entry.handle.getFile();
      } catch {
        // Read through its handle, which tells of its failure then.
      }
    }
  };
  await Promise.all(Array.from({ length: READS_AT_ONCE }, taker));
  return files;
}

// Returns the files under the folder handle dir, each {path, handle} with "/" between folders,
// and the folders under it.
export async function listFolder(dir, prefix = '', found = { files: [], folders: [] }) {
  for await (const [name, handle] of dir.entries()) {
    if (handle.kind === 'file') {
      found.files.push({ path: prefix + name, handle });
    } else {
      found.folders.push(prefix + name);
      await listFolder(handle, `${prefix}${name}/`, found);
    }
  }
  return found;
}
