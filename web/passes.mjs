// The engine's passes over a pick, for the page's worker, and the parsers of what they write:
// the count of the team list's names, the run with its league table and players, the roster
// checks, a team's rows, and the menu's names and columns. Each pass reads the pick's files as
// the page has read them for it (filesFor), and ends when it is no longer wanted.
/* global createQuorvel */
import { join, keptLength, shownLine, shownStart } from './bytes.mjs';
import { fileOfBytes, indexPaths, inputOf, PLAYERS, runEngine, TABLE } from './engine.mjs';
import {
  FINDING, LISTED, MAX_PLAYERS, NAME_WIDTH, NAT_WIDTH, SHEET, STATISTICS,
} from './shared.mjs';
import {
  checkWhat, JOINED_BY, separatedMark, SHEET_NAMES, sheetWhat, SPLIT_BY,
} from './findings.mjs';
import { byteList, linesOf, playersReader } from './store.mjs';
import { listed, NO_PLAYER_READ, textName } from './fields.mjs';

// Names that open nothing, named to the page before a run, and roster findings listed, of all
// rosters and of any one.
const SHOWN_UNMATCHED = 20;
const SHOWN_FINDINGS = 500;
const ROSTER_FINDINGS = 10;
// Milliseconds that the roster checks run before they let the worker answer the page.
const CHECKS_SLICE_MS = 50;
// Bytes held of each of the last lines of a run's output.
const HELD = 4096;

// The error of a pass that is no longer wanted: a newer request of its kind has come.
export class Superseded extends Error {
  constructor() {
    super('superseded by a newer request');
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

// Returns the first count numbers of bytes, separated by spaces, read straight from them.
function numbersOf(bytes, count) {
  const numbers = new Float64Array(count);
  for (let k = 0, at = 0; k < count && at < bytes.length; k++, at++) {
    const negative = bytes[at] === 45;
    if (negative) at++;
    let value = 0;
    for (; bytes[at] >= 48 && bytes[at] <= 57; at++) value = value * 10 + bytes[at] - 48;
    numbers[k] = negative ? -value : value;
  }
  return numbers;
}

// Returns the number that a field of the engine's writes.
const numberOf = (bytes) => Number(shownLine(bytes));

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

// A picked file as the engine reads it: what the page handed over, and past it the File, a
// slice at a time, synchronously, as a worker may. The browser fails a read of a file changed
// since its pick.
let fileReader = null;
function fileOf(entry) {
  return {
    path: entry.path,
    read(at, count) {
      if (entry.unreadable) throw new Error(`${entry.path} cannot be read`);
      const { bytes, file } = entry;
      if (bytes && (at + count <= bytes.length || !file)) return bytes.subarray(at, at + count);
      fileReader ??= new FileReaderSync();
      return new Uint8Array(fileReader.readAsArrayBuffer(file.slice(at, at + count)));
    },
  };
}

// Returns the pick's files as a pass reads them, as of reading as: file i, where waits(i), is
// first read for it by the page, which ask(indexes) asks for. A pass that is no longer wanted
// (wanted() false) ends at its next wait.
function filesFor(pick, as, { ask, wanted, waits = () => true }) {
  return {
    files: pick.files.map(fileOf),
    index: pick.index,
    wait(i) {
      if (!wanted()) return Promise.reject(new Superseded());
      if (pick.files[i].run >= as || !waits(i)) return null;
      ask([i]);
      return new Promise((resolve, reject) => {
        pick.waiting.push({ i, as, resolve, reject });
      });
    },
  };
}

// Output goes to the page in batches, a few a second, as a long run makes it.
function batcher(send) {
  let pieces = [];
  let last = 0;
  const flush = () => {
    if (pieces.length === 0) return;
    const bytes = join(pieces);
    pieces = [];
    send(bytes);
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

// The program's standard input: text, then its end.
function answered(text) {
  const bytes = new TextEncoder().encode(text);
  let given = false;
  return inputOf(() => {
    if (given) return new Uint8Array(0);
    given = true;
    return bytes;
  });
}

// Runs the engine with args over files, with text as its input (and prepare as runEngine takes
// it), and returns its status, with its output whole.
async function engineOutput(engine, picked, args, text = '', prepare = undefined) {
  const pieces = [];
  const result = await runEngine({
    factory: createQuorvel, wasm: engine.wasm, picked, args, input: answered(text),
    write: (bytes) => pieces.push(bytes), prepare,
  });
  return { ...result, output: join(pieces) };
}

// Returns the league table that the engine wrote, a line "\n<team> <25 sums> <keys lacking>"
// for each team, as names, the sums in one array, a row of 25 a team, the keys, and the names'
// bytes as the run read them, {bytes, ends}, the end of each in bytes. The sums are read
// straight from the bytes, so that a big league makes no string for each of them.
export function tableOf(bytes) {
  const names = [];
  const lacking = [];
  const spans = [];
  let teams = 0;
  for (let at = bytes ? bytes.indexOf(10) : -1; at >= 0; at = bytes.indexOf(10, at + 1)) teams++;
  const values = new Float64Array(teams * STATISTICS);
  for (let start = 1; bytes && start < bytes.length;) {
    let end = bytes.indexOf(10, start);
    if (end < 0) end = bytes.length;
    let at = bytes.indexOf(32, start);
    const row = names.length * STATISTICS;
    names.push(shownLine(bytes.subarray(start, at)));
    spans.push(start, at);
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
  return { names, values, lacking, tokens: tokensOf(bytes, spans) };
}

// Returns the bytes of the table's names, at spans [start, end, ...] of bytes, in one array
// with the end of each, so that a run keeps them without an array for each.
function tokensOf(bytes, spans) {
  const ends = new Uint32Array(spans.length / 2);
  let size = 0;
  for (let k = 0; k < ends.length; k++) ends[k] = size += spans[2 * k + 1] - spans[2 * k];
  const joined = new Uint8Array(size);
  for (let k = 0; k < ends.length; k++) {
    joined.set(bytes.subarray(spans[2 * k], spans[2 * k + 1]), k === 0 ? 0 : ends[k - 1]);
  }
  return { bytes: joined, ends };
}

// Returns the bytes of the team-th name of tokensOf's, or null where there is none.
export function tokenAt({ bytes, ends }, team) {
  if (!(team >= 0 && team < ends.length)) return null;
  return bytes.subarray(team === 0 ? 0 : ends[team - 1], ends[team]);
}

// One run gives both the sums and the league table of every statistic, so that the table holds
// exactly the teams of the run, each roster read once; without table, the sums alone. Returns
// what the page shows of it, the buffers to move with that, and a function that gives the
// store of its players.
export async function runPass(engine, pick, { id, statistic, table }, { ask, wanted, output }) {
  const out = batcher(output);
  const last = lastLines(3);
  const started = performance.now();
  const reader = table ? playersReader(pick.teams ?? 0) : null;
  // The table is about 150 bytes a team.
  const tableBytes = table ? byteList(160 * (pick.teams ?? 0)) : null;
  const result = await runEngine({
    factory: createQuorvel, wasm: engine.wasm, picked: filesFor(pick, id, { ask, wanted }),
    args: table ? ['--league-table', TABLE, PLAYERS] : [], input: answered(`${statistic}\n`),
    sinks: table ? {
      [TABLE]: (bytes) => tableBytes.add(bytes),
      [PLAYERS]: (bytes) => reader.write(bytes),
    } : {},
    write: (bytes) => {
      last.write(bytes);
      out.write(bytes);
    },
  });
  out.flush();
  const { names, values, lacking, tokens } = tableOf(table ? tableBytes.bytes() : null);
  // Sums that the page only saves go as a Blob, which costs the page neither a copy nor memory.
  const sums = table || result.sums === null ? result.sums : new Blob([result.sums]);
  // The sums to show are the table's column of the statistic, so that the page reads no text.
  const column = new Float64Array(names.length);
  for (let team = 0; team < names.length; team++) {
    column[team] = values[team * STATISTICS + statistic - 1];
  }
  const moved = [column.buffer, values.buffer];
  if (sums instanceof Uint8Array) moved.push(sums.buffer);
  return {
    shown: {
      status: result.status, sums, names, column, values, lacking, unreadable: result.unreadable,
      last: last.lines(), times: { sum: performance.now() - started, sumRan: result.ran },
    },
    moved,
    // The players are put in order only once the page has what it shows first.
    players: reader && (() => reader.done(names, lacking, engine.columns[statistic - 1] ?? [])),
    tokens,
  };
}

// Returns the engine's lines of a finding, "3", "3-25,30" or "3,5+12", in words: "lines 3–25
// and 30", "lines 3, 5 and 12 more".
export function linesNamed(lines) {
  const [shown, more] = lines.split('+');
  const runs = shown.split(',').map((run) => run.replace('-', '–'));
  if (more) runs.push(`${Number(more).toLocaleString('en')} more`);
  return `${/[-,+]/.test(lines) ? 'lines' : 'line'} ${listed(runs)}`;
}

// One of the sheet's findings, "<lines> s<kind> <count> <key> <effects> <columns> <text>", and
// after the text each column's heading after a 0x1e: as findingOf gives one, with its data and
// its words.
function sheetFindingOf(at, kind, what) {
  const lines = shownLine(at);
  const [count, key, effects, columns, rest] = fields(what, 4);
  const [text, ...headings] = shownLine(rest).split('\x1e');
  const finding = {
    kind: Number(shownLine(kind).slice(1)), count: numberOf(count), key: shownLine(key),
    effects: numberOf(effects), columns: shownLine(columns) === '-' ? [] : shownLine(columns).split(',').map(Number),
    headings, text,
  };
  return {
    line: parseInt(lines, 10), lines: linesNamed(lines), runs: lines, kind: `sheet-${SHEET_NAMES[finding.kind]}`,
    sheet: finding, what: sheetWhat(finding),
  };
}

// The lines of a finding's runs, "3-5,9", one by one, at most limit of them.
function eachLine(runs, limit) {
  const lines = [];
  for (const run of runs.split('+')[0].split(',')) {
    const [first, last = first] = run.split('-').map(Number);
    for (let line = first; line <= last && lines.length < limit; line++) lines.push(line);
  }
  return lines;
}

// One finding of the engine's, "<lines> <kind> <fields>": its first line, its lines in words,
// its kind and its words, each field decoded apart, as each token of the roster may be in its
// own encoding.
function findingOf(at, kind, what) {
  const lines = shownLine(at);
  const line = parseInt(lines, 10);
  const fields = [];
  for (let start = 0; start < what.length;) {
    let end = what.indexOf(32, start);
    if (end < 0) end = what.length;
    if (end > start) fields.push(shownLine(what.subarray(start, end)));
    start = end + 1;
  }
  const number = numberOf(kind);
  return { line, lines: linesNamed(lines), kind: number, fields, what: checkWhat(number, fields, line) };
}

// Returns a name as the reader keeps it, width bytes at most: one that it cut inside a
// character shows the characters that it holds whole, and an ellipsis.
function kept(bytes, width) {
  const whole = keptLength(bytes, 0, bytes.length, width);
  return `${shownLine(bytes.subarray(0, whole))}${whole < bytes.length ? '…' : ''}`;
}

// Returns how the reader takes a roster, from the engine's lines of it (see --roster-lines):
// where the list names it now (LISTED), the header's names with their keys, the players, the
// other lines, the findings, the count of lines and the sum.
export function rowsOf(bytes) {
  const rows = {
    listed: LISTED.noList, header: 0, names: [], players: [], lines: [], findings: [], count: 0, sum: 0,
  };
  for (const line of linesOf(bytes)) {
    const type = String.fromCharCode(line[0] ?? 0);
    const rest = line.subarray(2);
    if (type === 'S') rows.listed = numberOf(rest);
    if (type === 'H') rows.header = numberOf(rest);
    if (type === 'N') {
      const [key, name] = fields(rest, 1);
      rows.names.push({ key: shownLine(key), name: shownLine(name) });
    }
    if (type === 'P') {
      const [at, value, nat, name] = fields(rest, 3);
      rows.players.push({ line: numberOf(at), value: numberOf(value), nat: kept(nat, NAT_WIDTH), name: kept(name, NAME_WIDTH) });
    }
    if (type === 'L') {
      const [at, kind, values] = fields(rest, 2).map(numberOf);
      rows.lines.push({ line: at, kind, values });
    }
    if (type === 'F') rows.findings.push(findingOf(...fields(rest, 2)));
    if (type === 'T') [rows.count, rows.sum] = fields(rest, 1).map(numberOf);
  }
  return rows;
}

// Where the engine writes the name whose rows are asked for.
const ROWS_NAME = '/tmp/rows-name';

// How the reader takes the roster of name (its bytes), which the run read as the list's
// team-th, as it is now: the roster is read anew for it, and the list to tell whether it still
// names it there.
export async function rowsPass(engine, pick, { id, team, name, statistic }, { ask, wanted }) {
  const result = await engineOutput(engine, filesFor(pick, id, { ask, wanted }),
    ['--roster-lines', String(team), String(statistic), ROWS_NAME], '',
    (FS) => FS.writeFile(ROWS_NAME, name));
  return { status: result.status, rows: rowsOf(result.output) };
}

// Returns the roster checks' findings from the engine's lines "<team> <lines> <kind> <what>", as
// the page shows them: the first of each roster's, {team, line, lines, kind, what} each; how
// many there are; each roster's [team, {count, wrong, shown, mark}]: its findings, those that
// may make its sum wrong, those listed, and what its sum is marked with in place of a count;
// in how many rosters they may make a sum wrong, in how many others the header only names
// columns that are ignored; the totals rows found, [team, line] each; and all of them as text.
// The file's name, the words and each token that they quote are decoded apart, as each may be
// in its own encoding.
export function findingsOf(bytes) {
  const findings = [];
  const rosters = new Map();
  const totals = [];
  const all = [];
  const sheets = new Map();
  for (const line of linesOf(bytes)) {
    if (line.length === 0) continue;
    const [team, at, kind, what] = fields(line, 3);
    // A roster's sheet sums, where they differ from the program's: "<team> 0 = <mend> <sums>".
    if (kind[0] === 61) {
      sheets.set(shownLine(team), { mendable: what[0] === 49, sums: numbersOf(what.subarray(2), STATISTICS) });
      continue;
    }
    const finding = {
      team: shownLine(team), ...(kind[0] === 115 ? sheetFindingOf(at, kind, what) : findingOf(at, kind, what)),
    };
    const roster = rosters.get(finding.team) ?? { count: 0, wrong: 0, shown: 0, mark: '' };
    rosters.set(finding.team, roster);
    roster.count++;
    if (finding.sheet) {
      roster.sheet ??= sheets.get(finding.team) ?? null;
      roster.mendable = roster.sheet?.mendable ?? true;
      // A roster whose cells commas or semicolons split is marked so, as the program reads
      // none of its columns.
      if (finding.sheet.kind === SHEET.cellSplit) {
        roster.mark = separatedMark(SPLIT_BY[finding.sheet.count]);
      }
      if (finding.sheet.kind === SHEET.summaryRow) {
        for (const at of eachLine(finding.runs, MAX_PLAYERS + 1)) totals.push([finding.team, at]);
      }
    }
    // Header names that are no key make no sum wrong: their columns are ignored.
    if (finding.kind !== FINDING.unknownName) roster.wrong++;
    const words = finding.what.join('');
    if (finding.kind === FINDING.noPlayer) roster.mark = NO_PLAYER_READ;
    if (finding.kind === FINDING.otherSeparator) roster.mark = separatedMark(JOINED_BY[finding.fields[0]]);
    if (finding.kind === FINDING.totalsRow) totals.push([finding.team, finding.line]);
    if (roster.shown < ROSTER_FINDINGS && findings.length < SHOWN_FINDINGS) {
      roster.shown++;
      findings.push(finding);
    }
    // Each line starts with the name, guarded as the CSVs guard it, for a file opened as a sheet.
    all.push(`${textName(finding.team)}, ${finding.lines}: ${words}\n`);
  }
  // A roster whose sheet sums otherwise but has no finding of the sheet's is listed with its
  // sheet's sums all the same.
  for (const [team, sheet] of sheets) {
    const roster = rosters.get(team) ?? { count: 0, wrong: 0, shown: 0, mark: '' };
    roster.sheet = sheet;
    rosters.set(team, roster);
  }
  const wrong = [...rosters.values()].filter((roster) => roster.wrong > 0).length;
  const ignoring = [...rosters.values()].filter((roster) => roster.count > 0 && roster.wrong === 0).length;
  return {
    findings, count: all.length, rosters: [...rosters], wrong, ignoring,
    totals, all: new Blob(all, { type: 'text/plain' }),
  };
}

// The roster library's checks of every roster of run, over the bytes that the run read. The
// pass pauses at a roster now and then, so that a sort, a scroll or a save of the players,
// asked for meanwhile, need not wait for its end; a newer run ends it there. It stops at a
// roster that could not be read, as the run did, with no finding of it.
export async function checksPass(engine, pick, run, { ask, wanted }) {
  const picked = filesFor(pick, run, { ask, wanted });
  const { wait } = picked;
  let running = performance.now();
  picked.wait = (i) => {
    const until = wait(i);
    if (until || performance.now() - running < CHECKS_SLICE_MS) return until;
    return new Promise((resume, stop) => {
      setTimeout(() => {
        if (!wanted()) stop(new Superseded());
        running = performance.now();
        resume();
      }, 0);
    });
  };
  const result = await engineOutput(engine, picked, ['--check-rosters']);
  return findingsOf(result.output);
}

// Where the engine writes the mended league.
const MENDED = '/tmp/mended-league';

// Returns the records of --mend-league's output: {kind, path, bytes} each, kind 0 for a roster
// as it is, 1 for one mended, 2 for one that no mend makes right, kept as it is.
export function mendedOf(bytes) {
  const records = [];
  for (let at = 0; at < bytes.length;) {
    let end = bytes.indexOf(10, at);
    if (end < 0) break;
    const kind = bytes[at] - 48;
    const path = shownLine(bytes.subarray(at + 2, end));
    const chunks = [];
    for (at = end + 1; ;) {
      end = bytes.indexOf(10, at);
      const size = numberOf(bytes.subarray(at, end));
      at = end + 1;
      if (!(size > 0)) break;
      chunks.push(bytes.subarray(at, at + size));
      at += size;
    }
    records.push({ kind, path, bytes: join(chunks) });
  }
  return records;
}

// Returns the team list's bytes with each name in renames, [[name, file]] each, given its file's
// name; the white space between names stays as it is.
export function renamedList(bytes, renames) {
  if (renames.length === 0) return bytes;
  const to = new Map(renames);
  const encoder = new TextEncoder();
  const pieces = [];
  const space = (c) => c === 32 || (c >= 9 && c <= 13);
  for (let at = 0; at < bytes.length;) {
    let end = at;
    const word = !space(bytes[at]);
    while (end < bytes.length && space(bytes[end]) !== word) end++;
    const piece = bytes.subarray(at, end);
    const name = word ? shownLine(piece) : null;
    pieces.push(name !== null && to.has(name) ? encoder.encode(to.get(name)) : piece);
    at = end;
  }
  return join(pieces);
}

// The league as its sheets mean it, read as it is now for the pass as (its own reading): the
// team list, as list names it among the picked files, with its names in renames given their
// files' names, and every roster that it lists, each mended where the program reads it
// otherwise than its sheet. Returns {list, records}: the list's bytes and mendedOf's records,
// those of team alone where it is given.
export async function mendPass(engine, pick, as, { team = null, renames = [], list = 'teams.dir' }, { ask, wanted }) {
  const picked = filesFor(pick, as, { ask, wanted });
  const at = pick.files.findIndex(({ path }) => path === list);
  let listBytes = null;
  if (at >= 0) {
    await picked.wait(at);
    const pieces = [];
    for (let from = 0; ; from += BLOCK_READ) {
      const piece = picked.files[at].read(from, BLOCK_READ);
      pieces.push(piece.slice());
      if (piece.length < BLOCK_READ) break;
    }
    listBytes = renamedList(join(pieces), renames);
    picked.files[at] = fileOfBytes('teams.dir', listBytes);
    if (list !== 'teams.dir') picked.index = indexPaths(pick.files.map(({ path }, i) => (i === at ? 'teams.dir' : path)));
  }
  const pieces = [];
  const result = await runEngine({
    factory: createQuorvel, wasm: engine.wasm, picked, args: ['--mend-league', MENDED],
    input: answered(''), write: () => {}, sinks: { [MENDED]: (bytes) => pieces.push(bytes.slice()) },
  });
  if (result.unreadable.length > 0 || result.status !== 0) {
    throw new Error(result.unreadable.length > 0 ? `${result.unreadable[0]} cannot be read` : 'the team list cannot be read');
  }
  const records = mendedOf(join(pieces));
  return { list: listBytes, records: team === null ? records : records.filter(({ path }) => path === team) };
}

// Bytes of the team list read at a time.
const BLOCK_READ = 65536;

// Returns the picked files' names that the team list has split at their spaces, {whole,
// parts} each, from its names that open nothing (at: each one's place in the list): two to four
// neighbours that, joined by a space, are a picked file's path, matched as the engine matches
// letter case.
function splitNames(pick, unmatched) {
  const paths = new Set(pick.files.map(({ path }) => path.toLowerCase()));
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

// Returns the count of the team list's names from the engine's survey of it (see
// --survey-teams), null when it failed, with the names that open nothing, {at, length, name}
// each.
export function surveyOf(bytes, status) {
  const lines = linesOf(bytes);
  const count = status === 0 ? numberOf(lines.pop()) : null;
  const unmatched = count === null ? [] : lines.map((line) => {
    const [at, length, name] = fields(line, 2);
    return { at: numberOf(at), length: numberOf(length), name: shownStart(name, numberOf(length)) };
  });
  return { count, unmatched };
}

// Counts the names of the team list, as the program's own list reader finds them (count null
// when it cannot be read), with the first names that open nothing, {name, length} each, how
// many do, and the picked files' names that the list's white space splits; and the indexes of
// the rosters that they open, in order. The list is the first file the pass opens, and the only
// one it reads.
export async function surveyPass(engine, pick, { ask, wanted }) {
  let opens = 0;
  const picked = filesFor(pick, 0, { ask, wanted, waits: () => opens++ === 0 });
  const surveyed = await engineOutput(engine, picked, ['--survey-teams']);
  const { count, unmatched } = surveyOf(surveyed.output, surveyed.status);
  return {
    count,
    unmatched: unmatched.slice(0, SHOWN_UNMATCHED).map(({ name, length }) => ({ name, length })),
    unmatchedCount: unmatched.length,
    split: splitNames(pick, unmatched),
    opened: [...new Set(surveyed.opened)],
  };
}

// The menu's statistic names, as the program shows them: a run over an empty league; and the
// keys of the columns that each statistic reads.
export async function menuPass(engine) {
  const empty = [fileOfBytes('teams.dir', new Uint8Array(0))];
  const menu = await engineOutput(engine, { files: empty, index: indexPaths(['teams.dir']) }, [],
    '1\n');
  const listed = await engineOutput(engine, { files: [], index: indexPaths([]) },
    ['--statistic-columns']);
  const statistics = [...new TextDecoder().decode(menu.output).matchAll(/\n *(\d+) - ([^\n]*)/g)]
    .map((m) => m[2]);
  const lines = new TextDecoder().decode(listed.output).split('\n').slice(0, STATISTICS)
    .map((line) => line.trim().split(' '));
  const columns = lines.map(([keys]) => (keys === '-' ? [] : keys.split(',')));
  return { statistics, columns, addends: lines.map(([, addend]) => addend) };
}
