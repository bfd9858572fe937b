// The page's worker, joined after the Emscripten glue, the byte helpers, engine.mjs and the
// tables' fields into one classic script: it runs the engine for the page, so that the page
// never waits on it, over the bytes of the picked files that the page reads and hands over.
// Every message but the first two carries the pick it belongs to (pick), and those of a run the
// run too (run); a new pick drops everything of the one before, and nothing of an older pick is
// answered.
// Messages in: {type: 'init', glue}; {type: 'pick', pick, paths, folders}, the picked files'
// paths, and folders where the picker tells of them; {type: 'have', pick, items}, the files
// that the page has read, each {i, run, bytes, file, size, unreadable}: the first BLOCK bytes
// (the whole file when fewer), with the File itself where the file may be longer or bytes are
// left out, and its size as picked, or that reading it failed, as of run (a file only checked
// comes with neither; runs count from 1, the reading before any from 0); {type:
// 'run', pick, run, statistic, table}; {type: 'order', pick, run, by, down, words}, the run's
// players sorted by value, player, nat or team and narrowed to those whose name or team holds
// words; {type: 'slice', pick, run, from, shown}, the rows of that order from from on; {type:
// 'players-csv', pick, run, statistic}, the players in that order as CSV; {type: 'rows', pick,
// run, team, statistic}, how the reader took the roster of the list's team-th name.
// Messages out: {type: 'ready', statistics, columns}, columns holding the keys that each
// statistic reads; {type: 'want', pick, indexes}, the files that a pass over the list opens, in
// order; {type: 'teams', pick, count, unmatched, unmatchedCount, split} once the team list's
// names are counted (count null when it cannot be read), with the first names that open
// nothing, {name, length} each, how many do, and the picked files' names that the list's white
// space splits, {whole, parts}; {type: 'output', pick, run, bytes} as the program writes; {type: 'sums', pick,
// run, status, sums, names, column, unreadable, lacking} when the run ends, names and column
// the teams and their sums of the statistic as the league table gives them (none without
// table), lacking the keys of the columns that each team's header lacks ("Abl,Min", or "-"),
// then {type: 'table', pick, run, status, values, last}, the league table of the same teams,
// values holding each team's 25 sums in a row, last the output's last lines, {text, length}
// each; then {type: 'findings', pick, run, findings, count, wrong, ignoring, all}, the roster
// checks' first findings, {team, line, kind, what} each, how many there are, in how many
// rosters they may make a sum wrong, in how many others the header only names columns that
// are ignored, and all of them as text; between the two, {type: 'players', pick, run, count,
// all, shown, from, rows}, the first rows of the run's players, highest first, as viewOf gives
// them; {type: 'order', ...} and {type: 'slice', ...} alike, as asked; {type: 'players-csv',
// pick, run, csv}; {type: 'rows', pick, run, team, status, rows} as asked, rows holding the
// header's names with their keys, the players, the other lines, the findings, the count of
// lines and the sum; and {type: 'failed', pick, run, message} when the engine itself fails.
/* global BLOCK, createQuorvel, csvField, csvName, csvOf, fileOfBytes, indexPaths, inputOf, join,
   lackedKeys, lackedText, runEngine, shownLine, shownStart, wasmBytesOf, wholeCharacters,
   PLAYERS, STATISTICS, TABLE */

let wasm = null;
let columns = [];  // the keys of the columns that each statistic reads
// Names that open nothing, named to the page before a run, and roster findings listed.
const SHOWN_UNMATCHED = 20;
const SHOWN_FINDINGS = 500;
// Milliseconds that the roster checks run before they let the worker answer the page.
const CHECKS_SLICE_MS = 50;
// The kind of finding that tells of header names that are no key (RosterFinding::kUnknownName).
const UNKNOWN_NAMES = 3;
// Bytes held of each of the last lines of a run's output.
const HELD = 4096;
// Players' rows sent to the page at a time, for those in view and about them.
const PLAYER_ROWS = 240;
// Bytes that the reader keeps of a player's name and of a nationality.
const NAME_WIDTH = 34;
const NAT_WIDTH = 4;

// Returns the lines of a text of the program's, as bytes.
function linesOf(bytes) {
  const lines = [];
  for (let start = 0; ;) {
    const end = bytes.indexOf(10, start);
    lines.push(bytes.subarray(start, end < 0 ? bytes.length : end));
    if (end < 0) return lines;
    start = end + 1;
  }
}

// Returns a line's bytes split at its first count spaces.
function fields(line, count) {
  const parts = [];
  let start = 0;
  for (let k = 0; k < count; k++) {
    const end = line.indexOf(32, start);
    if (end < 0) break;
    parts.push(line.subarray(start, end));
    start = end + 1;
  }
  parts.push(line.subarray(start));
  return parts;
}

// Keeps the last count lines of a run's output, each its first HELD bytes and its length, so
// that the page can say what a failed run stopped at, however long the line.
function lastLines(count) {
  const lines = [];
  let held = [];
  let heldSize = 0;
  let length = 0;
  // Decoded only when asked for: a run writes a line for every team.
  const shown = ({ pieces, size }) => ({ text: shownStart(join(pieces), size), length: size });
  return {
    write(bytes) {
      for (let start = 0; ;) {
        const end = bytes.indexOf(10, start);
        const part = bytes.subarray(start, end < 0 ? bytes.length : end);
        const kept = part.subarray(0, HELD - heldSize);
        held.push(kept);
        heldSize += kept.length;
        length += part.length;
        if (end < 0) return;
        lines.push({ pieces: held, size: length });
        if (lines.length > count) lines.shift();
        held = [];
        heldSize = 0;
        length = 0;
        start = end + 1;
      }
    },
    lines: () => [...lines, { pieces: held, size: length }].slice(-count).map(shown),
  };
}

// What the worker holds of a pick: each file's path, and once the page has read it its bytes,
// its File where needed, and the run as of which they hold (-1 before any); the passes waiting
// for a file, and the engine's passes, one after another.
function pickOf(id, paths, folders) {
  return {
    id,
    files: paths.map((path) => ({
      path, size: 0, bytes: null, file: null, unreadable: false, run: -1, wanted: false,
    })),
    index: indexPaths(paths, folders),
    waiting: [],
    passes: Promise.resolve(),
    players: null,
  };
}
let pick = pickOf(0, [], []);

// A run reads what the page handed over, and past it from the File, a slice at a time,
// synchronously, as a worker may. The browser fails a read of a file changed since its pick.
const fileReader = new FileReaderSync();
function readerOf(entry) {
  return {
    path: entry.path,
    get size() { return entry.size; },
    read(at, count) {
      if (entry.unreadable) throw new Error(`${entry.path} cannot be read`);
      const { bytes, file } = entry;
      if (bytes && (at + count <= bytes.length || !file)) return bytes.subarray(at, at + count);
      return new Uint8Array(fileReader.readAsArrayBuffer(file.slice(at, at + count)));
    },
  };
}

// Takes in what the page has read, and wakes the passes that waited for it.
function have(items) {
  for (const { i, run, bytes, file, size, unreadable } of items) {
    const entry = pick.files[i];
    if (run < entry.run) continue;
    entry.run = run;
    entry.unreadable = Boolean(unreadable);
    if (bytes) entry.bytes = bytes;
    if (file) entry.file = file;
    if (bytes || file) entry.size = size;
  }
  const still = [];
  for (const waiter of pick.waiting) {
    if (pick.files[waiter.i].run >= waiter.run) waiter.resolve();
    else still.push(waiter);
  }
  pick.waiting = still;
}

// Asks the page for the files at indexes that it has not been asked for; all, even for none,
// tells it that these are the last a run will open.
function want(current, indexes, all = false) {
  const asked = indexes.filter((i) => !current.files[i].wanted);
  for (const i of asked) current.files[i].wanted = true;
  if (asked.length > 0 || all) postMessage({ type: 'want', pick: current.id, indexes: asked, all });
}

// The pick's files as a pass of the engine reads them: waits, where waits(i), until file i has
// come as of run.
function pickedFor(current, run, waits = () => true) {
  return {
    files: current.files.map(readerOf),
    index: current.index,
    wait(i) {
      if (current.files[i].run >= run || !waits(i)) return null;
      want(current, [i]);
      return new Promise((resolve) => { current.waiting.push({ i, run, resolve }); });
    },
  };
}

// Output goes to the page in batches, a few a second, as a long run makes it.
function batcher(tag) {
  let pieces = [];
  let last = 0;
  const flush = () => {
    if (pieces.length === 0) return;
    const bytes = join(pieces);
    pieces = [];
    postMessage({ type: 'output', ...tag, bytes }, [bytes.buffer]);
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
// exactly the teams of the run, each roster read once; without table, the sums alone.
async function run(current, { run: runId, statistic, table }) {
  const tag = { pick: current.id, run: runId };
  const output = batcher(tag);
  const last = lastLines(3);
  const started = performance.now();
  const reader = table ? playersReader(current.teams ?? 0) : null;
  // The table is about 150 bytes a team.
  const tableBytes = table ? byteList(160 * (current.teams ?? 0)) : null;
  const result = await runEngine({
    factory: createQuorvel, wasm, picked: pickedFor(current, runId),
    args: table ? ['--league-table', TABLE, PLAYERS] : [], input: answered(`${statistic}\n`),
    sinks: table ? {
      [TABLE]: (bytes) => tableBytes.add(bytes),
      [PLAYERS]: (bytes) => reader.write(bytes),
    } : {},
    write: (bytes) => {
      last.write(bytes);
      output.write(bytes);
    },
  });
  if (current !== pick) return;
  output.flush();
  const { names, values, lacking } = tableOf(table ? tableBytes.bytes() : null);
  // Sums that the page only saves go as a Blob, which costs the page neither a copy nor memory.
  const sums = table || result.sums === null ? result.sums : new Blob([result.sums]);
  // The sums to show are the table's column of the statistic, so that the page reads no text.
  const column = new Float64Array(names.length);
  for (let team = 0; team < names.length; team++) {
    column[team] = values[team * STATISTICS + statistic - 1];
  }
  postMessage({
    type: 'sums', ...tag, status: result.status, sums, names, column,
    unreadable: result.unreadable, lacking,
    times: { sum: performance.now() - started, sumRan: result.ran },
  }, sums instanceof Uint8Array ? [sums.buffer, column.buffer] : [column.buffer]);
  postMessage({
    type: 'table', ...tag, status: result.status, values, last: last.lines(),
  }, [values.buffer]);
  if (table) {
    current.players = reader.done(names, lacking, columns[statistic - 1] ?? []);
    Object.assign(current.players, { run: runId, view: current.players.order, shown: 0 });
    postMessage({ type: 'players', ...tag, ...viewOf(current.players, 0) });
    postMessage({ type: 'findings', ...tag, ...await checkRosters(current, runId) });
  }
}

// A growing list of bytes, room for expected at first. A field of a line goes in byte by byte,
// so that a player's fields make no object each.
function byteList(expected) {
  let bytes = new Uint8Array(Math.max(65536, expected));
  let size = 0;
  const room = (more) => {
    if (size + more <= bytes.length) return;
    const larger = new Uint8Array(Math.max(2 * bytes.length, size + more));
    larger.set(bytes.subarray(0, size));
    bytes = larger;
  };
  return {
    // Bytes [start, end) of from, and a line break after them.
    pushLine(from, start, end) {
      room(end - start + 1);
      for (let at = start; at < end; at++) bytes[size++] = from[at];
      bytes[size++] = 10;
    },
    // All of from, as it is.
    add(from) {
      room(from.length);
      bytes.set(from, size);
      size += from.length;
    },
    clear() {
      size = 0;
    },
    bytes: () => bytes.subarray(0, size),
  };
}

// A growing list of numbers in a typed array of Type, room for expected at first; take() gives
// them, in an array of their size unless that is near enough.
function numberList(Type, expected) {
  let numbers = new Type(Math.max(1024, expected));
  let size = 0;
  return {
    push(n) {
      if (size === numbers.length) {
        const more = new Type(2 * numbers.length);
        more.set(numbers);
        numbers = more;
      }
      numbers[size++] = n;
    },
    take: () => (size > 0.8 * numbers.length ? numbers.subarray(0, size) : numbers.slice(0, size)),
    get length() { return size; },
  };
}

// Returns the text of fields joined, each ended by a line break, as the page shows names, and
// where each starts, one more for the end.
function textsOf(joined, count) {
  let text;
  try {
    text = utf8.decode(joined);
  } catch {
    // Some field is not UTF-8: each is shown as its own.
    text = `${linesOf(joined.subarray(0, Math.max(0, joined.length - 1))).map(shownLine).join('\n')}\n`;
  }
  const starts = new Int32Array(count + 1);
  for (let i = 0, found = -1; i < count; i++) {
    starts[i] = found + 1;
    found = text.indexOf('\n', found + 1);
  }
  starts[count] = text.length;
  return { text, starts };
}

// Returns a reader of the players that the engine writes for a list of teams names, a line
// "<team> <line> <addend> <nat> <name>" each, a piece at a time as they come, so that the run's
// output is never held whole: write(piece) takes the next piece; done(teamNames, lacking, keys)
// returns them, as arrays: each one's team, line, value, whether that rests on a column that
// its roster lacks (lacking: each team's keys lacked, as the table gives them; keys: those that
// the statistic reads), its rank among the others (0 for none) and the order of the ranks; and
// the names and nationalities as texts joined, with where each starts.
function playersReader(teams) {
  // A typical team has some 30 players.
  const expected = 32 * teams;
  const team = numberList(Int32Array, expected);
  const line = numberList(Int32Array, expected);
  const value = numberList(Float64Array, expected);
  const names = byteList(12 * expected);
  const nats = byteList(4 * expected);
  // The start of a line that the last piece cut, to be read with the rest of it: each piece
  // is only a view of the run's memory.
  const cut = byteList(256);
  // A field of width bytes may end in a character that the reader cut, which goes.
  const field = (list, bytes, from, to, width) => {
    list.pushLine(bytes, from, from + (to - from >= width ? wholeCharacters(bytes, from, to) : to - from));
  };
  // Reads the whole lines of bytes from from on, and returns where the first line that is not
  // whole starts.
  const lines = (bytes, from) => {
    let at = from;
    const number = () => {
      const negative = bytes[at] === 45;
      if (negative) at++;
      let n = 0;
      for (; bytes[at] >= 48 && bytes[at] <= 57; at++) n = n * 10 + bytes[at] - 48;
      at++;
      return negative ? -n : n;
    };
    for (let end = bytes.indexOf(10, at); end >= 0; end = bytes.indexOf(10, at)) {
      team.push(number());
      line.push(number());
      value.push(number());
      const space = bytes.indexOf(32, at);
      field(nats, bytes, at, space, NAT_WIDTH);
      field(names, bytes, space + 1, end, NAME_WIDTH);
      at = end + 1;
    }
    return at;
  };
  return {
    write(piece) {
      let at = 0;
      if (cut.bytes().length > 0) {
        const end = piece.indexOf(10);
        at = end < 0 ? piece.length : end + 1;
        cut.add(piece.subarray(0, at));
        if (end < 0) return;
        lines(cut.bytes(), 0);
        cut.clear();
      }
      cut.add(piece.subarray(lines(piece, at)));
    },
    done(teamNames, lacking, keys) {
      const count = team.length;
      // What a value of each team's rests on, where its roster lacks a column that it reads.
      const marks = lacking.map((keysLacking) => {
        const lackedHere = lackedKeys(keysLacking, keys);
        return { keys: lackedHere.join(','), text: lackedHere.length > 0 ? lackedText(lackedHere, keysLacking) : '' };
      });
      const teams = team.take();
      const values = value.take();
      const lacked = new Uint8Array(count);
      for (let i = 0; i < count; i++) lacked[i] = marks[teams[i]]?.keys ? 1 : 0;
      const nameTexts = textsOf(names.bytes(), count);
      const natTexts = textsOf(nats.bytes(), count);
      const players = {
        team: teams, line: line.take(), value: values, lacked, names: nameTexts.text,
        nameAt: nameTexts.starts, nats: natTexts.text, natAt: natTexts.starts, teamNames, marks,
        keyed: {},
      };
      // Highest first; a value that rests on a missing column is no real value, and goes last.
      players.order = sortedBy(players, 'value', true);
      players.rank = new Int32Array(count);
      for (let k = 0, previous = -1; k < count; k++) {
        const i = players.order[k];
        if (lacked[i]) continue;
        players.rank[i] = previous >= 0 && values[previous] === values[i] ? players.rank[previous] : k + 1;
        previous = i;
      }
      return players;
    },
  };
}

// Returns the lower case of a text of names joined, and where each name starts in it: lower
// case may be longer than a name's own letters, and then each name is lowered apart.
function lowered(text, starts) {
  const lower = text.toLowerCase();
  if (lower.length === text.length) return { text: lower, starts };
  const count = starts.length - 1;
  const list = Array.from({ length: count }, (_, i) => text.slice(starts[i], starts[i + 1]).toLowerCase());
  const at = new Int32Array(count + 1);
  list.forEach((name, i) => { at[i + 1] = at[i] + name.length; });
  return { text: list.join(''), starts: at };
}

// Compares the a-th and b-th of the names joined in text, in code point order; each ends in a
// line break, which sorts before any character.
function compareIn(text, starts, a, b) {
  for (let i = starts[a], j = starts[b]; ; i++, j++) {
    const x = text.charCodeAt(i);
    const y = text.charCodeAt(j);
    if (x !== y) return x - y;
    if (x === 10) return 0;
  }
}

// Returns the place of each player by its name in text (starts: where each begins; low: the
// same lowered), letter case aside first, equal names sharing one; the names are compared where
// they stand, so that the sort makes no string.
function placesOf(text, starts, low) {
  const count = starts.length - 1;
  const compare = (a, b) => compareIn(low.text, low.starts, a, b) || compareIn(text, starts, a, b);
  const byText = Int32Array.from({ length: count }, (_, i) => i).sort(compare);
  const places = new Int32Array(count);
  for (let k = 1; k < count; k++) {
    const i = byText[k];
    places[i] = places[byText[k - 1]] + (compare(byText[k - 1], i) === 0 ? 0 : 1);
  }
  return places;
}

// Returns the list's order sorted by keys (whole numbers from 0 below kinds), ties in list
// order, counted rather than compared.
function countedOrder(keys, kinds) {
  const starts = new Int32Array(kinds + 1);
  for (let i = 0; i < keys.length; i++) starts[keys[i] + 1]++;
  for (let k = 1; k <= kinds; k++) starts[k] += starts[k - 1];
  const order = new Int32Array(keys.length);
  for (let i = 0; i < keys.length; i++) order[starts[keys[i]]++] = i;
  return order;
}

// Players at most, and values at most, that a sort by value packs with each player's place into
// one number, which sorts with no comparison of its own.
const PACKED_PLAYERS = 2 ** 21;
const PACKED_VALUES = 2 ** 30;

// Returns the players' order by column (value, player, nat or team), down or up; ties keep the
// list's order, and values that rest on a missing column go last either way.
function sortedBy(players, column, down) {
  const { team, value, lacked } = players;
  const count = team.length;
  if (column === 'value') {
    const sign = down ? -1 : 1;
    let packs = count < PACKED_PLAYERS;
    for (let i = 0; i < count && packs; i++) packs = Math.abs(value[i]) < PACKED_VALUES;
    if (packs) {
      const keys = new Float64Array(count);
      for (let i = 0; i < count; i++) {
        keys[i] = (lacked[i] * 2 * PACKED_VALUES + sign * value[i] + PACKED_VALUES) * PACKED_PLAYERS + i;
      }
      keys.sort();
      const order = new Int32Array(count);
      for (let k = 0; k < count; k++) order[k] = keys[k] % PACKED_PLAYERS;
      return order;
    }
    return Int32Array.from({ length: count }, (_, i) => i)
      .sort((a, b) => lacked[a] - lacked[b] || sign * (value[a] - value[b]) || a - b);
  }
  const { keyed } = players;
  if (!keyed[column]) {
    if (column === 'team') {
      const collator = new Intl.Collator();
      const byName = players.teamNames.map((_, t) => t)
        .sort((a, b) => collator.compare(players.teamNames[a], players.teamNames[b]));
      const places = new Int32Array(players.teamNames.length);
      byName.forEach((t, k) => {
        const same = k > 0 && collator.compare(players.teamNames[byName[k - 1]], players.teamNames[t]) === 0;
        places[t] = k > 0 ? places[byName[k - 1]] + (same ? 0 : 1) : 0;
      });
      keyed.team = new Int32Array(count);
      for (let i = 0; i < count; i++) keyed.team[i] = places[team[i]];
    } else if (column === 'player') {
      players.lowNames ??= lowered(players.names, players.nameAt);
      keyed.player = placesOf(players.names, players.nameAt, players.lowNames);
    } else {
      keyed.nat = placesOf(players.nats, players.natAt, lowered(players.nats, players.natAt));
    }
    keyed.kinds = keyed.kinds ?? {};
    let most = 0;
    for (let i = 0; i < count; i++) most = Math.max(most, keyed[column][i]);
    keyed.kinds[column] = most + 1;
  }
  const kinds = keyed.kinds[column];
  let places = keyed[column];
  if (down) {
    places = new Int32Array(count);
    for (let i = 0; i < count; i++) places[i] = kinds - 1 - keyed[column][i];
  }
  return countedOrder(places, kinds);
}

// Returns the players in order whose name or team holds words, letter case aside.
function filtered(players, order, words) {
  const wanted = words.trim().toLowerCase();
  if (wanted === '') return order;
  const count = players.team.length;
  const teams = Uint8Array.from(players.teamNames, (name) => (name.toLowerCase().includes(wanted) ? 1 : 0));
  players.lowNames ??= lowered(players.names, players.nameAt);
  const { text, starts } = players.lowNames;
  const named = new Uint8Array(count);
  for (let at = text.indexOf(wanted); at >= 0;) {
    // The player whose name holds the match: the last whose start is not after it.
    let low = 0;
    let high = count - 1;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (starts[mid] <= at) low = mid;
      else high = mid - 1;
    }
    named[low] = 1;
    at = text.indexOf(wanted, Math.max(at + 1, starts[low + 1]));
  }
  return order.filter((i) => named[i] || teams[players.team[i]]);
}

// Returns the rows from from on of the players' view, as the page draws them: each player's
// rank ('' for none), name, nationality, team, line, value and what that rests on ('' for a
// real value); with the view's count and the players', and which view it is.
function viewOf(players, from) {
  const { view } = players;
  const rows = [];
  for (let at = from; at < Math.min(view.length, from + PLAYER_ROWS); at++) rows.push(rowOfPlayer(players, view[at]));
  return { count: view.length, all: players.team.length, shown: players.shown, from, rows };
}

// Player i as viewOf gives it.
function rowOfPlayer(players, i) {
  const text = (joined, starts) => joined.slice(starts[i], starts[i + 1] - 1);
  return {
    rank: players.rank[i] > 0 ? String(players.rank[i]) : '', name: text(players.names, players.nameAt),
    nat: text(players.nats, players.natAt), team: players.teamNames[players.team[i]] ?? '',
    line: players.line[i], value: players.value[i],
    mark: players.lacked[i] ? players.marks[players.team[i]] : null,
  };
}

// Puts the players of the run shown in the order asked for, and tells the page.
function orderPlayers(current, { run: runId, by: column, down, words }) {
  const { players } = current;
  if (!players || players.run !== runId) return;
  if (players.column !== column || players.down !== down) {
    players.sorted = column === 'value' && down ? players.order : sortedBy(players, column, down);
    players.column = column;
    players.down = down;
  }
  players.view = filtered(players, players.sorted ?? players.order, words);
  players.shown++;
  postMessage({ type: 'order', pick: current.id, run: runId, ...viewOf(players, 0) });
}

// The rows of the players' view from from on, for the page to draw.
function slicePlayers(current, { run: runId, from, shown }) {
  const { players } = current;
  if (!players || players.run !== runId || players.shown !== shown) return;
  postMessage({ type: 'slice', pick: current.id, run: runId, ...viewOf(players, from) });
}

// The players' view as CSV, in the order shown, with the line of each player's row, which
// leads back to it, and the keys whose defaults its value rests on.
async function playersCsv(current, { run: runId, statistic }) {
  const { players } = current;
  if (!players || players.run !== runId) return;
  const { view } = players;
  const csv = await csvOf(['Rank', 'Player', 'Nationality', 'Team', 'Line', statistic, 'Columns missing'], view.length, (at) => {
    const row = rowOfPlayer(players, view[at]);
    return [row.rank, csvName(row.name), csvName(row.nat), csvName(row.team), String(row.line), String(row.value), csvField(row.mark ? row.mark.keys : '')];
  });
  postMessage({ type: 'players-csv', pick: current.id, run: runId, csv });
}

// One finding of the engine's, "<line> <kind> <what>": its words, each token that they quote
// decoded apart.
function findingOf(at, kind, what) {
  const finding = { line: Number(shownLine(at)), kind: Number(shownLine(kind)), what: [] };
  for (let start = 0, quoted = false; start <= what.length; quoted = !quoted) {
    let end = what.indexOf(quoted ? 2 : 1, start);
    if (end < 0) end = what.length;
    finding.what.push(shownLine(what.subarray(start, end)));
    start = end + 1;
  }
  return finding;
}

// How the reader takes the roster of the list's team-th name, as the engine tells it, for the
// page to show it line by line.
async function rosterLines(current, { run: runId, team, statistic, asked }) {
  const pieces = [];
  const result = await runEngine({
    factory: createQuorvel, wasm, picked: pickedFor(current, runId),
    args: ['--roster-lines', String(team), String(statistic)], input: answered(''),
    write: (bytes) => pieces.push(bytes),
  });
  if (current !== pick) return;
  const rows = { header: 0, names: [], players: [], lines: [], findings: [], count: 0, sum: 0 };
  for (const line of linesOf(join(pieces))) {
    const type = String.fromCharCode(line[0] ?? 0);
    const rest = line.subarray(2);
    if (type === 'H') rows.header = Number(shownLine(rest));
    if (type === 'N') {
      const [key, name] = fields(rest, 1);
      rows.names.push({ key: shownLine(key), name: shownLine(name) });
    }
    if (type === 'P') {
      const [at, value, nat, name] = fields(rest, 3);
      rows.players.push({
        line: Number(shownLine(at)), value: Number(shownLine(value)),
        nat: shownStart(nat, nat.length >= NAT_WIDTH ? nat.length + 1 : nat.length),
        name: shownStart(name, name.length >= NAME_WIDTH ? name.length + 1 : name.length),
      });
    }
    if (type === 'L') {
      const [at, kind, values] = fields(rest, 2).map((f) => Number(shownLine(f)));
      rows.lines.push({ line: at, kind, values });
    }
    if (type === 'F') rows.findings.push(findingOf(...fields(rest, 2)));
    if (type === 'T') [rows.count, rows.sum] = fields(rest, 1).map((f) => Number(shownLine(f)));
  }
  postMessage({
    type: 'rows', pick: current.id, run: runId, team, asked, status: result.status, rows,
  });
}

// The roster library's checks of every roster, as showFindings takes them. The file's name,
// the words and each token that they quote are decoded apart, as each may be in its own
// encoding. The pass pauses at a roster now and then, so that a sort, a scroll or a save of the
// players, asked for meanwhile, need not wait for its end; a newer pick ends it there.
async function checkRosters(current, runId) {
  const pieces = [];
  const picked = pickedFor(current, runId);
  const { wait } = picked;
  let running = performance.now();
  picked.wait = (i) => {
    const until = wait(i);
    if (until || performance.now() - running < CHECKS_SLICE_MS) return until;
    return new Promise((resume) => {
      setTimeout(() => {
        if (current !== pick) return;
        running = performance.now();
        resume();
      }, 0);
    });
  };
  await runEngine({
    factory: createQuorvel, wasm, picked, args: ['--check-rosters'],
    input: answered(''), write: (bytes) => pieces.push(bytes),
  });
  const wrong = new Set();
  const ignored = new Set();
  const findings = linesOf(join(pieces)).filter((line) => line.length > 0).map((line) => {
    const [team, at, kind, what] = fields(line, 3);
    const finding = { team: shownLine(team), ...findingOf(at, kind, what) };
    // Header names that are no key make no sum wrong: their columns are ignored.
    (finding.kind === UNKNOWN_NAMES ? ignored : wrong).add(finding.team);
    return finding;
  });
  const all = findings.map(({ team, line, what }) => `${team}, line ${line}: ${what.join('')}\n`);
  return {
    findings: findings.slice(0, SHOWN_FINDINGS), count: findings.length, wrong: wrong.size,
    ignoring: [...ignored].filter((team) => !wrong.has(team)).length,
    all: new Blob(all, { type: 'text/plain' }),
  };
}

// Returns the picked files' names that the team list has split at their spaces, {whole,
// parts} each, from its names that open nothing (at: each one's place in the list): two to four
// neighbours that, joined by a space, are a picked file's path, matched as the engine matches
// letter case.
function splitNames(current, unmatched) {
  const paths = new Set(current.files.map(({ path }) => path.toLowerCase()));
  const split = [];
  for (let i = 0; i < unmatched.length && split.length < SHOWN_UNMATCHED; i++) {
    for (let n = 2; n <= 4 && i + n <= unmatched.length; n++) {
      const parts = unmatched.slice(i, i + n);
      if (parts.some((part, k) => part.at !== parts[0].at + k)) break;
      const whole = parts.map(({ name }) => name).join(' ');
      if (paths.has(whole.replaceAll('\\', '/').toLowerCase())) {
        split.push({ whole, parts: parts.map(({ name }) => name) });
        i += n - 1;
        break;
      }
    }
  }
  return split;
}

// Counts the names of the team list, as the program's own list reader finds them, and asks the
// page for the rosters that they open. The list is the first file the pass opens, and the only
// one it reads.
async function survey(current) {
  const pieces = [];
  let opens = 0;
  const surveyed = await runEngine({
    factory: createQuorvel, wasm, picked: pickedFor(current, 0, () => opens++ === 0),
    args: ['--survey-teams'], input: answered(''), write: (bytes) => pieces.push(bytes),
  });
  if (current !== pick) return;
  const lines = linesOf(join(pieces));
  const count = surveyed.status === 0 ? Number(shownLine(lines.pop())) : null;
  current.teams = count;
  const unmatched = count === null ? [] : lines.map((line) => {
    const [at, length, name] = fields(line, 2);
    return { at: Number(shownLine(at)), length: Number(shownLine(length)), name: shownStart(name, Number(shownLine(length))) };
  });
  postMessage({
    type: 'teams', pick: current.id, count,
    unmatched: unmatched.slice(0, SHOWN_UNMATCHED).map(({ name, length }) => ({ name, length })),
    unmatchedCount: unmatched.length, split: splitNames(current, unmatched),
  });
  want(current, [...new Set(surveyed.opened)], true);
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

// Runs pass after the passes before it, whether or not they failed, and tells the page of its
// own failure, unless a newer pick has come meanwhile.
function after(before, pass, current, runId) {
  const next = before.catch(() => {}).then(pass);
  next.catch((error) => {
    if (current !== pick) return;
    postMessage({
      type: 'failed', pick: current.id, run: runId,
      message: String(error && error.message ? error.message : error),
    });
  });
  return next;
}

// The engine's passes over a pick run one after another, each once the engine is compiled. A
// new pick starts from nothing, and the passes of the old one that wait for a file are never
// woken: nothing of them reaches the page.
let engine = Promise.resolve();
onmessage = ({ data }) => {
  if (data.type === 'init') {
    engine = after(engine, async () => {
      wasm = await WebAssembly.compile(wasmBytesOf(data.glue));
      columns = await statisticColumns();
      postMessage({ type: 'ready', statistics: await statistics(), columns });
    }, pick, -1).catch(() => {});
  } else if (data.type === 'pick') {
    const current = pickOf(data.pick, data.paths, data.folders ?? []);
    pick = current;
    current.passes = after(engine, () => survey(current), current, -1);
  } else if (data.pick === pick.id && data.type === 'have') {
    have(data.items);
  } else if (data.pick === pick.id && data.type === 'run') {
    const current = pick;
    current.passes = after(current.passes, () => run(current, data), current, data.run);
  } else if (data.pick === pick.id && data.type === 'order') {
    orderPlayers(pick, data);
  } else if (data.pick === pick.id && data.type === 'slice') {
    slicePlayers(pick, data);
  } else if (data.pick === pick.id && data.type === 'players-csv') {
    playersCsv(pick, data);
  } else if (data.pick === pick.id && data.type === 'rows') {
    const current = pick;
    current.passes = after(current.passes, () => rosterLines(current, data), current, data.run);
  }
};
