// The page's worker, joined after the Emscripten glue, the byte helpers and engine.mjs into one
// classic script: it runs the engine for the page, so that the page never waits on it, and
// reads the picked files for it, each only as far as a run goes. Messages in: {type: 'init',
// glue}, {type: 'files', files: [{path, file}]} with the picked File objects, and {type: 'run',
// statistic}. Messages out: {type: 'ready', statistics}; {type: 'teams', count} once the team
// list's names are counted (null when it cannot be read); {type: 'output', bytes} as the
// program writes; {type: 'sums', status, sums, unreadable} when the run ends; then {type:
// 'table', status, names, values} once the league table is made, values holding each team's
// 25 sums in a row; and {type: 'failed', message} when the engine itself fails.
/* global createQuorvel, fileOfBytes, indexPaths, inputOf, join, runEngine, teamLines, wasmBytesOf,
   TABLE */

let wasm = null;
let picked = { files: [], index: indexPaths([]) };
const STATISTICS = 25;

// A picked File as the engine takes it. A worker may read synchronously, so a run reads a
// slice at a time, one read at a time, and the browser holds no more of it open than that.
const fileReader = new FileReaderSync();
function fileOfPicked({ path, file }) {
  return {
    path,
    size: file.size,
    read: (at, count) => new Uint8Array(fileReader.readAsArrayBuffer(file.slice(at, at + count))),
  };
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

async function run(statistic) {
  const output = batcher();
  const started = performance.now();
  const sums = await runEngine({
    factory: createQuorvel, wasm, picked, input: answered(`${statistic}\n`), write: output.write,
  });
  output.flush();
  postMessage({
    type: 'sums', status: sums.status, sums: sums.sums, unreadable: sums.unreadable,
    times: { sum: performance.now() - started, sumRan: sums.ran },
  });
  // The table of every statistic reads each roster once, over the same files, quorvel.txt as
  // the run left it.
  const tableStarted = performance.now();
  const table = await runEngine({
    factory: createQuorvel, wasm, picked,
    given: sums.sums === null ? [] : [fileOfBytes('quorvel.txt', sums.sums)],
    args: ['--league-table', TABLE], input: answered(''), write: () => {},
  });
  const { names, sums: rows } = teamLines(table.table);
  const values = new Float64Array(names.length * STATISTICS);
  rows.forEach((row, team) => row.forEach((sum, k) => { values[team * STATISTICS + k] = Number(sum); }));
  postMessage({
    type: 'table', status: table.status, names, values,
    times: { table: performance.now() - tableStarted, tableRan: table.ran },
  }, [values.buffer]);
}

// The number of names in the team list, as the program's own list reader finds them.
async function countTeams() {
  const pieces = [];
  const counted = await runEngine({
    factory: createQuorvel, wasm, picked, args: ['--count-teams'], input: answered(''),
    write: (bytes) => pieces.push(bytes),
  });
  const count = Number(new TextDecoder().decode(join(pieces)));
  postMessage({ type: 'teams', count: counted.status === 0 ? count : null });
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

async function handle(data) {
  if (data.type === 'init') {
    wasm = await WebAssembly.compile(wasmBytesOf(data.glue));
    postMessage({ type: 'ready', statistics: await statistics() });
  } else if (data.type === 'files') {
    picked = {
      files: data.files.map(fileOfPicked),
      index: indexPaths(data.files.map((file) => file.path)),
    };
    await countTeams();
  } else if (data.type === 'run') {
    await run(data.statistic);
  }
}

// One message at a time, in order, so that a run sees the files picked before it.
let queue = Promise.resolve();
onmessage = ({ data }) => {
  queue = queue.then(() => handle(data)).catch((error) => {
    postMessage({ type: 'failed', message: String(error && error.message ? error.message : error) });
  });
};
