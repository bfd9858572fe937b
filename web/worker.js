// The page's worker, joined after the Emscripten glue, the byte helpers and engine.mjs into one
// classic script: it runs the engine for the page, so that the page never waits on it, and
// reads the picked files for it, only those that names open and each only as far as a run
// goes. Messages in: {type: 'init', glue}; {type: 'files', files: [{path, file}], first}, the
// picked File objects in slices, then {type: 'picked'} after the last; {type: 'run', statistic}.
// Messages out: {type: 'ready', statistics, columns}, columns holding the keys that each
// statistic reads; {type: 'teams', count, unmatched, unmatchedCount} once the team list's names
// are counted (count null when it cannot be read), with the first names that open nothing and
// how many do; then {type: 'prepared'} once the first part of each roster it names is read
// ahead; {type: 'output', bytes} as the program writes; {type: 'sums', status, sums,
// unreadable, lacking} when the run ends, then {type: 'table', status, names, values, lacking},
// the league table of the same run, values holding each team's 25 sums in a row and lacking
// the keys of the columns that its header lacks ("Abl,Min", or "-"), then {type: 'findings',
// findings, count, rosters, ignoring}, what may make the rosters' sums wrong, in how many
// rosters, and in how many the header names columns that are ignored; and {type: 'failed',
// message} when the engine itself fails.
/* global BLOCK, createQuorvel, fileOfBytes, indexPaths, inputOf, join, runEngine, shownLine,
   wasmBytesOf, TABLE */

let wasm = null;
let arriving = [];
let picked = { files: [], index: indexPaths([]) };
let pickings = 0;  // counts the picks, so that reading ahead for an older one stops
let readingAhead = Promise.resolve();
const STATISTICS = 25;
// Names that open nothing, named to the page before a run, and roster findings listed.
const SHOWN_UNMATCHED = 20;
const SHOWN_FINDINGS = 500;
// The kind of finding that tells of header names that are no key (RosterFinding::kUnknownName).
const UNKNOWN_NAMES = 3;

// Returns the lines of a text of the program's, each as the page shows it.
function teamNames(bytes) {
  const lines = [];
  for (let start = 0; ;) {
    const end = bytes.indexOf(10, start);
    lines.push(shownLine(bytes.subarray(start, end < 0 ? bytes.length : end)));
    if (end < 0) return lines;
    start = end + 1;
  }
}
// Reads ahead of a run: at most so many at once, and so many bytes in all.
const READS_AT_ONCE = 16;
const READ_AHEAD = 256 * 1024 * 1024;

// A picked File as the engine takes it. A run reads from what was read ahead of it, else a
// slice at a time, synchronously, as a worker may.
const fileReader = new FileReaderSync();
function fileOfPicked({ path, file }) {
  const picked = { path, size: file.size, file, ahead: null };
  picked.read = (at, count) => {
    const { ahead } = picked;
    if (ahead && (at + count <= ahead.length || ahead.length === picked.size)) {
      return ahead.subarray(at, at + count);
    }
    return new Uint8Array(fileReader.readAsArrayBuffer(file.slice(at, at + count)));
  };
  return picked;
}

// Reads the first block of each of files, as much as a roster's reader asks for first, a few at
// a time and within a bound on the bytes held, unless a newer pick comes meanwhile.
async function readAhead(files, picking) {
  let room = READ_AHEAD;
  let next = 0;
  const lane = async () => {
    while (next < files.length && picking === pickings) {
      const file = files[next++];
      const size = Math.min(file.size, BLOCK);
      if (file.ahead || size > room) continue;
      room -= size;
      try {
        file.ahead = new Uint8Array(await file.file.slice(0, size).arrayBuffer());
      } catch {
        room += size;  // the run's own reading reports it
      }
    }
  };
  await Promise.all(Array.from({ length: READS_AT_ONCE }, lane));
}

// Output goes to the page in batches, a few a second, as a long run makes it.
function batcher() {
  let pieces = [];
  let last = 0;
  const flush = () => {
    if (pieces.length === 0) return;
    const bytes = join(pieces);
    pieces = [];
    postMessage({ type: 'output', bytes }, [bytes.buffer]);
  };
  const write = (bytes) => {
    pieces.push(bytes);
    const now = performance.now();
    if (now - last > 50) {
      last = now;
      flush();
    }
  };
  return { write, flush };
}

const answered = (text) => {
  const bytes = new TextEncoder().encode(text);
  let given = false;
  return inputOf(() => {
    if (given) return new Uint8Array(0);
    given = true;
    return bytes;
  });
};

// Returns the league table that the engine wrote, a line "\n<team> <25 sums> <keys lacking>"
// for each team, as names, the sums in one array, a row of 25 a team, and the keys. The sums
// are read straight from the bytes, so that a big league makes no string for each of them.
function tableOf(bytes) {
  const names = [];
  const lacking = [];
  let teams = 0;
  for (let at = bytes ? bytes.indexOf(10) : -1; at >= 0; at = bytes.indexOf(10, at + 1)) teams++;
  const values = new Float64Array(teams * STATISTICS);
  for (let start = 1; bytes && start < bytes.length;) {
    let end = bytes.indexOf(10, start);
    if (end < 0) end = bytes.length;
    let at = bytes.indexOf(32, start);
    const row = names.length * STATISTICS;
    names.push(shownLine(bytes.subarray(start, at)));
    for (let k = 0; k < STATISTICS; k++) {
      at++;
      const negative = bytes[at] === 45;
      if (negative) at++;
      let value = 0;
      for (; bytes[at] >= 48 && bytes[at] <= 57; at++) value = value * 10 + bytes[at] - 48;
      values[row + k] = negative ? -value : value;
    }
    lacking.push(String.fromCharCode(...bytes.subarray(at + 1, end)));
    start = end + 1;
  }
  return { names, values, lacking };
}

// One run gives both the sums and the league table of every statistic, so that the table holds
// exactly the teams of the run, each roster read once.
async function run(statistic) {
  const output = batcher();
  const started = performance.now();
  const result = await runEngine({
    factory: createQuorvel, wasm, picked, args: ['--league-table', TABLE],
    input: answered(`${statistic}\n`), write: output.write,
  });
  output.flush();
  const { names, values, lacking } = tableOf(result.table);
  postMessage({
    type: 'sums', status: result.status, sums: result.sums, unreadable: result.unreadable,
    lacking, times: { sum: performance.now() - started, sumRan: result.ran },
  });
  postMessage({ type: 'table', status: result.status, names, values, lacking }, [values.buffer]);
  postMessage({ type: 'findings', ...await checkRosters() });
}

// What may make the rosters' sums wrong, by the roster library's checks: the first of the
// findings, {team, line, what} each, how many there are, how many rosters may sum wrong and in
// how many only columns are ignored.
async function checkRosters() {
  const pieces = [];
  await runEngine({
    factory: createQuorvel, wasm, picked, args: ['--check-rosters'], input: answered(''),
    write: (bytes) => pieces.push(bytes),
  });
  const lines = teamNames(join(pieces)).filter((line) => line !== '');
  const wrong = new Set();
  const ignored = new Set();
  const findings = lines.map((line) => {
    const [team, at, kind, ...what] = line.split(' ');
    // Header names that are no key make no sum wrong: their columns are ignored.
    (Number(kind) === UNKNOWN_NAMES ? ignored : wrong).add(team);
    return { team, line: Number(at), what: what.join(' ') };
  });
  return {
    findings: findings.slice(0, SHOWN_FINDINGS), count: findings.length, rosters: wrong.size,
    ignoring: ignored.size,
  };
}

// Counts the names of the team list, as the program's own list reader finds them, and reads
// ahead the rosters that they open.
async function survey() {
  const picking = pickings;
  const pieces = [];
  const surveyed = await runEngine({
    factory: createQuorvel, wasm, picked, args: ['--survey-teams'], input: answered(''),
    write: (bytes) => pieces.push(bytes),
  });
  const lines = teamNames(join(pieces));
  const count = surveyed.status === 0 ? Number(lines.pop()) : null;
  postMessage({
    type: 'teams', count, unmatched: count === null ? [] : lines.slice(0, SHOWN_UNMATCHED),
    unmatchedCount: count === null ? 0 : lines.length,
  });
  const started = performance.now();
  readingAhead = readAhead([...new Set(surveyed.opened)].map((i) => picked.files[i]), picking)
    .then(() => postMessage({ type: 'prepared', times: { readAhead: performance.now() - started } }));
}

// The menu's statistic names, as the program shows them: a run over an empty league.
async function statistics() {
  const pieces = [];
  const empty = [fileOfBytes('teams.dir', new Uint8Array(0))];
  await runEngine({
    factory: createQuorvel, wasm, picked: { files: empty, index: indexPaths(['teams.dir']) },
    input: answered('1\n'), write: (bytes) => pieces.push(bytes),
  });
  const menu = new TextDecoder().decode(join(pieces));
  return [...menu.matchAll(/\n *(\d+) - ([^\n]*)/g)].map((m) => m[2]);
}

// The keys of the columns that each statistic reads.
async function statisticColumns() {
  const pieces = [];
  await runEngine({
    factory: createQuorvel, wasm, picked: { files: [], index: indexPaths([]) },
    args: ['--statistic-columns'], input: answered(''), write: (bytes) => pieces.push(bytes),
  });
  return new TextDecoder().decode(join(pieces)).split('\n').slice(0, STATISTICS)
    .map((line) => (line.trim() === '-' ? [] : line.trim().split(',')));
}

async function handle(data) {
  if (data.type === 'init') {
    wasm = await WebAssembly.compile(wasmBytesOf(data.glue));
    postMessage({ type: 'ready', statistics: await statistics(), columns: await statisticColumns() });
  } else if (data.type === 'files') {
    arriving.push(...data.files);
  } else if (data.type === 'picked') {
    picked = {
      files: arriving.map(fileOfPicked),
      index: indexPaths(arriving.map((file) => file.path)),
    };
    arriving = [];
    await survey();
  } else if (data.type === 'run') {
    await readingAhead;
    await run(data.statistic);
  }
}

// One message at a time, in order, so that a run sees the files picked before it. A new pick
// stops the reading ahead for the one before at once.
let queue = Promise.resolve();
onmessage = ({ data }) => {
  if (data.type === 'files' && data.first) pickings++;
  queue = queue.then(() => handle(data)).catch((error) => {
    postMessage({ type: 'failed', message: String(error && error.message ? error.message : error) });
  });
};
