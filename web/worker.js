// The page's worker, joined after the Emscripten glue and engine.mjs into one classic script: it runs
// the engine for the page, so that the page never waits on it. Messages in: {type: 'init',
// glue}, {type: 'files', files} and {type: 'run', statistic}. Messages out: {type: 'ready',
// statistics}, {type: 'output', bytes} as the program writes, {type: 'sums', status, sums}
// when the run ends, then {type: 'table', table} once the league table is made.
/* global createQuorvel, inputOf, runEngine, wasmBytesOf, TABLE */

let wasm = null;
let files = [];

// Output goes to the page in batches, a few a second, as a long run makes it.
function batcher() {
  let pieces = [];
  let last = 0;
  const flush = () => {
    if (pieces.length === 0) return;
    const size = pieces.reduce((sum, piece) => sum + piece.length, 0);
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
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

const bytesOf = (text) => new TextEncoder().encode(text);
const answered = (text) => {
  const bytes = bytesOf(text);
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
    factory: createQuorvel, wasm, files, input: answered(`${statistic}\n`), write: output.write,
  });
  output.flush();
  postMessage({
    type: 'sums', status: sums.status, sums: sums.sums,
    times: { sum: performance.now() - started, sumRan: sums.ran },
  });
  // The table of every statistic reads each roster once; its console text is the same run's.
  const tableStarted = performance.now();
  const table = await runEngine({
    factory: createQuorvel, wasm, files, args: ['--league-table', TABLE],
    input: answered(''), write: () => {},
  });
  postMessage({
    type: 'table', table: table.table,
    times: { table: performance.now() - tableStarted, tableRan: table.ran },
  });
}

// The menu's statistic names, as the program shows them: a run over an empty league.
async function statistics() {
  const pieces = [];
  await runEngine({
    factory: createQuorvel, wasm, files: [{ path: 'teams.dir', bytes: new Uint8Array(0) }],
    input: answered('1\n'), write: (bytes) => pieces.push(...bytes),
  });
  const menu = new TextDecoder().decode(new Uint8Array(pieces));
  return [...menu.matchAll(/\n *(\d+) - ([^\n]*)/g)].map((m) => m[2]);
}

onmessage = async ({ data }) => {
  if (data.type === 'init') {
    wasm = await WebAssembly.compile(wasmBytesOf(data.glue));
    postMessage({ type: 'ready', statistics: await statistics() });
  } else if (data.type === 'files') {
    ({ files } = data);
  } else if (data.type === 'run') {
    await run(data.statistic);
  }
};
