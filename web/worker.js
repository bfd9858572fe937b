// The page's worker, joined after the Emscripten glue and its modules into one classic script:
// it runs the engine for the page, so that the page never waits on it, over the bytes of the
// picked files that the page reads and hands over. A worker serves one pick: the page starts a
// new one for each, and ends the old one with everything it holds.
//
// Every request from the page is {id, type, ...} and has one answer: {type: 'answer', id, ...}
// or {type: 'failed', id, message, superseded}. The requests and their answers' fields:
// - 'init' {glue}: {module, statistics, columns, addends}, the compiled module, the menu's
//   statistics, the keys of the columns that each one reads and what a player adds to it; or
//   {module, columns}, from the module that the first worker compiled: nothing.
// - 'pick' {paths, folders}: {count, unmatched, unmatchedCount, split, list}, the count of the
//   team list's names (null without a list), the first names that open nothing and how many
//   do, the picked names that the list's white space splits, and the list's index among the
//   paths (passes.mjs, surveyPass).
// - 'run' {statistic, table}: {status, sums, names, column, values, lacking, unreadable, last,
//   times}, while {type: 'output', id, bytes} carry the output as it comes (runPass).
// - Of the last run: 'players' {run}, and 'order' {run, by, down, words, joined} (joined: one
//   row for each player across teams), each {view, count, all, from, rows, sum}, the first rows
//   of a view, whose id is view; 'slice' {run, view, from}, the same from the row from on;
//   'csv' {run, statistic}: {csv}, the view as CSV; 'checks' {run}: {findings, count, rosters,
//   wrong, ignoring, totals, all} (findingsOf); and 'rows' {run, team, statistic}: {status,
//   rows}, how the reader takes the roster of the name that the run read at the team-th place
//   of the list, as it is now, and where the list names it now (rowsOf).
// - 'mend' {team, renames, list}: {zip}, the league as its sheets mean it (mendPass), teams.dir
//   (the picked list) with the names in renames given their files' names; or, of team, {bytes, path}, its roster
//   alone.
// A newer 'run' ends the checks of the one before, and a newer 'rows' the rows before it.
//
// Of what is no request: the page sends {type: 'alive', lock} first, the name of a lock that
// the worker holds until it ends, and answers {type: 'held'} once it does, so that the page
// learns of a worker that stopped without a word. The worker asks the page for files with
// {type: 'read', as, indexes, all}: read the files at indexes for the reading as (the id of the
// pass that wants them; 0 before any run), all when they are all that the runs will open. The
// page hands them over with {type: 'have', items}, each {i, as, bytes, file, unreadable}: the
// first bytes (the whole file when fewer), with the File where the file may be longer or the
// bytes are left out; or neither, where the worker's copy is only checked; or that reading it
// failed.
/* global menuPass, runPass, rowsPass, checksPass, surveyPass, indexPaths, viewBy, viewOf,
   viewCsv, wasmBytesOf, Superseded, joinedOf, markTotals, tokenAt, mendPass, join, fflate */

const engine = { wasm: null, columns: [] };

// What the worker holds of its pick: each file's path and, once the page has read it, its
// bytes, its File where needed, and the reading that they are of (-1 before any); the passes
// waiting for a file; the engine's passes, one after another; the last run's players and its
// names as it read them; and the files that the list's names opened when it was counted.
const pick = {
  files: [], index: indexPaths([]), teams: null, waiting: [], passes: Promise.resolve(),
  run: 0, rows: 0, players: null, tokens: null, opened: [],
};

// Returns a zip of the team list, as teams.dir, and of each roster record's bytes at its path,
// stored as they are: text that is read once.
function zipOf(list, records) {
  const parts = [];
  const zip = new fflate.Zip((error, chunk) => {
    if (error) throw error;
    parts.push(chunk);
  });
  const add = (name, bytes) => {
    const file = new fflate.ZipPassThrough(name);
    zip.add(file);
    file.push(bytes, true);
  };
  const seen = new Set();
  if (list) {
    add('teams.dir', list);
    seen.add('teams.dir');
  }
  for (const { path, bytes } of records) {
    if (seen.has(path)) continue;
    seen.add(path);
    add(path, bytes);
  }
  zip.end();
  return join(parts);
}

// Takes in what the page has read, and wakes the passes that waited for it.
function have(items) {
  for (const { i, as, bytes, file, unreadable } of items) {
    const entry = pick.files[i];
    if (as < entry.run) continue;
    entry.run = as;
    entry.unreadable = Boolean(unreadable);
    // What was read anew takes the place of the copy before it, whole; a copy only checked stays.
    if (bytes || file) Object.assign(entry, { bytes: bytes ?? null, file: file ?? null });
  }
  const still = [];
  for (const waiter of pick.waiting) {
    if (pick.files[waiter.i].run >= waiter.as) waiter.resolve();
    else still.push(waiter);
  }
  pick.waiting = still;
}

// Drops the bytes that the page read for the readings up to as, once the passes that read them
// have ended: a later pass reads the files as they are then.
function release(as) {
  for (const entry of pick.files) {
    if (entry.run <= as) {
      entry.bytes = null;
      entry.file = null;
    }
  }
}

// Asks the page for the files at indexes for the reading as, each once; all, even for none,
// tells it that these are the last a run will open, which it then reads for every run without
// being asked: a run's own reading (ofRun) asks only for the others.
function ask(as, indexes, { all = false, ofRun = false } = {}) {
  const asked = indexes.filter((i) => pick.files[i].asked < as && !(ofRun && pick.files[i].listed));
  for (const i of asked) pick.files[i].asked = as;
  if (all) for (const i of indexes) pick.files[i].listed = true;
  if (asked.length > 0 || all) postMessage({ type: 'read', as, indexes: asked, all });
}

// Runs pass after the passes before it, whether or not they failed, and returns its promise.
function queued(pass) {
  const next = pick.passes.catch(() => {}).then(pass);
  pick.passes = next.catch(() => {});
  return next;
}

// What a pass needs of the worker: where it asks for files as of its reading (a run's own, or
// another's), and whether it is still wanted.
const needs = (as, wanted, ofRun = false) => ({ ask: (indexes) => ask(as, indexes, { ofRun }), wanted });

// The players of the run shown, in the view last made.
function playersOf(run) {
  if (!pick.players || pick.players.run !== run) throw new Superseded();
  return pick.players;
}

const requests = {
  async init({ glue, module, columns }) {
    if (module) {
      // A pick's worker starts from the module that the first one compiled, and says nothing.
      Object.assign(engine, { wasm: module, columns });
      return { answer: {} };
    }
    engine.wasm = await WebAssembly.compile(await wasmBytesOf(glue));
    const menu = await menuPass(engine);
    engine.columns = menu.columns;
    return { answer: { module: engine.wasm, ...menu } };
  },
  pick({ paths, folders }) {
    pick.files = paths.map((path) => ({
      path, bytes: null, file: null, unreadable: false, run: -1, asked: -1, listed: false,
    }));
    pick.index = indexPaths(paths, folders ?? []);
    return queued(async () => {
      const surveyed = await surveyPass(engine, pick, needs(0, () => true));
      pick.teams = surveyed.count;
      ask(0, surveyed.opened, { all: true });
      pick.opened = surveyed.opened;
      // The list is the first file that the survey opens.
      const list = surveyed.count === null ? -1 : surveyed.opened[0] ?? -1;
      return { answer: { ...surveyed, opened: undefined, list } };
    });
  },
  run(data) {
    pick.run = data.id;
    pick.players = null;
    pick.tokens = null;
    return queued(async () => {
      const wanted = () => pick.run === data.id;
      const output = (bytes) => postMessage({ type: 'output', id: data.id, bytes }, [bytes.buffer]);
      try {
        const done = await runPass(engine, pick, data, { ...needs(data.id, wanted, true), output });
        if (done.players) pick.players = { run: data.id, made: done.players };
        pick.tokens = { run: data.id, ...done.tokens };
        return { answer: done.shown, moved: done.moved };
      } finally {
        // Without the table there are no checks to read the bytes again.
        if (!data.table || pick.players === null) release(data.id);
      }
    });
  },
  players({ id, run }) {
    const players = playersOf(run);
    players.store ??= players.made();
    players.shown = players.store;
    players.view = players.store.order;
    players.viewId = id;
    return { answer: { view: id, ...viewOf(players.shown, players.view, 0) } };
  },
  // A view of the players as they stand, or of one row for each player across teams.
  order({ id, run, by, down, words, joined }) {
    const players = playersOf(run);
    players.store ??= players.made();
    if (joined) players.joined ??= joinedOf(players.store);
    players.shown = joined ? players.joined : players.store;
    players.view = viewBy(players.shown, { by, down, words });
    players.viewId = id;
    return { answer: { view: id, ...viewOf(players.shown, players.view, 0) } };
  },
  slice({ run, view, from }) {
    const players = playersOf(run);
    if (players.viewId !== view) throw new Superseded();
    return { answer: { view, ...viewOf(players.shown, players.view, from) } };
  },
  async csv({ run, statistic }) {
    const players = playersOf(run);
    return { answer: { csv: await viewCsv(players.shown, players.view, statistic) } };
  },
  checks({ run }) {
    return queued(async () => {
      try {
        if (pick.run !== run) throw new Superseded();
        const found = await checksPass(engine, pick, run, needs(run, () => pick.run === run, true));
        // The players' rows that are totals rows are marked as such.
        if (found.totals.length > 0 && pick.players?.run === run) {
          pick.players.store ??= pick.players.made();
          markTotals(pick.players.store, found.totals);
          // One row per player is joined again, with its totals rows marked.
          pick.players.joined = null;
        }
        return { answer: found };
      } finally {
        release(run);
      }
    });
  },
  // The league as its sheets mean it, read as it is now: a zip, or one roster's bytes.
  mend({ id, team, renames, list: listPath }) {
    return queued(async () => {
      try {
        // Every roster that the list opened is read for it at once, as for a run.
        if (team === null) ask(id, pick.opened ?? []);
        const { list, records } = await mendPass(engine, pick, id, { team, renames, list: listPath },
          needs(id, () => true));
        if (team !== null) {
          const record = records[0];
          if (!record) throw new Error('the list names that roster no more');
          return { answer: { bytes: record.bytes, path: record.path }, moved: [record.bytes.buffer] };
        }
        const zip = zipOf(list, records);
        return { answer: { zip }, moved: [zip.buffer] };
      } finally {
        release(id);
      }
    });
  },
  rows(data) {
    pick.rows = data.id;
    return queued(async () => {
      try {
        const wanted = () => pick.rows === data.id;
        // The rows are of the name that the run read at that place in the list.
        const name = pick.tokens?.run === data.run ? tokenAt(pick.tokens, data.team) : null;
        if (!wanted() || !name) throw new Superseded();
        return { answer: await rowsPass(engine, pick, { ...data, name }, needs(data.id, wanted)) };
      } finally {
        release(data.id);
      }
    });
  },
};

// One answer for every request: what its handler returns, or its failure, thrown or not.
async function answer(data) {
  try {
    if (!requests[data.type]) throw new Error(`no request ${data.type}`);
    const { answer: fields, moved = [] } = await requests[data.type](data);
    postMessage({ ...fields, type: 'answer', id: data.id }, moved);
  } catch (error) {
    const superseded = error instanceof Superseded;
    postMessage({
      type: 'failed', id: data.id, superseded,
      message: String(error && error.message ? error.message : error),
    });
  }
}

// Requests are taken in the order sent, each once the engine has started, which the page may
// ask for after its first requests; what the page has read goes in at once.
let started = null;
const engineStarted = new Promise((resolve) => { started = resolve; });
onmessage = ({ data }) => {
  // A lock held until the worker ends, whose release tells the page that it has.
  if (data.type === 'alive') {
    navigator.locks.request(data.lock, () => {
      postMessage({ type: 'held' });
      return new Promise(() => {});
    });
  } else if (data.type === 'have') have(data.items);
  else if (data.type === 'init') answer(data).finally(started);
  else engineStarted.then(() => answer(data));
};
