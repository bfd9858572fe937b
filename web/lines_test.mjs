// The lines that the engine writes for the page against the page's parsers of them, under node:
// the league table's line, the players' line, a roster's lines, the findings with their quoted
// tokens and the survey of the team list, each run through the real engine over a small league
// whose every value is known. A change on either side that the other does not follow fails here.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import {
  CHECKS, fileOfBytes, indexPaths, inputOf, PLAYERS, runEngine, TABLE, wasmBytesOf,
} from './engine.mjs';
import { join } from './bytes.mjs';
import { findingsOf, mendedOf, renamedList, rowsOf, surveyOf, tableOf } from './passes.mjs';
import { playersReader, viewBy, viewOf } from './store.mjs';
import { FINDING, LINE, LISTED, NAME_WIDTH, STATISTICS } from './shared.mjs';

const require = createRequire(import.meta.url);
const gluePath = new URL('./quorvel-engine.js', import.meta.url);
const factory = require(gluePath.pathname);
const wasm = new WebAssembly.Module(await wasmBytesOf(fs.readFileSync(gluePath, 'latin1')));
const encode = (text) => new TextEncoder().encode(text);

// A name longer than the reader keeps, cut inside its last character (NAME_WIDTH bytes), and a
// nationality longer than it keeps (NAT_WIDTH).
const LONG = `${'L'.repeat(NAME_WIDTH - 1)}é_more`;
const HEADER = 'Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sub Min Mom Sav Con Gls Foo';
const row = (name, nat, gls) => `${name} 20 ${nat} 1 2 3 4 5 6 7 8 9 10 0 90 0 0 0 ${gls} x`;
const LEAGUE = {
  'teams.dir': 'ash.txt oak.txt nothing.txt',
  'ash.txt': [HEADER, '----', row('Ann', 'nor', 3), '', row(LONG, 'NORWAY', '7x'), row('Bo', 'swe', -2)].join('\n'),
  'oak.txt': ['Name Age Nat', '----', 'Cy 30 den 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1'].join('\n'),
};

// Runs the engine with args over the league (or another) and answer, with prepare as runEngine
// takes it; returns its status and what it wrote to standard output and to the sinks.
async function engineRun(args, answer = '', sinkPaths = [], { league = LEAGUE, prepare } = {}) {
  const paths = Object.keys(league);
  const sinks = Object.fromEntries(sinkPaths.map((path) => [path, []]));
  const out = [];
  let given = false;
  const result = await runEngine({
    factory, wasm, args,
    picked: {
      files: paths.map((path) => fileOfBytes(path, typeof league[path] === 'string' ? encode(league[path]) : league[path])),
      index: indexPaths(paths),
    },
    prepare,
    input: inputOf(() => {
      if (given) return new Uint8Array(0);
      given = true;
      return encode(answer);
    }),
    write: (bytes) => out.push(bytes),
    sinks: Object.fromEntries(sinkPaths.map((path) => [path, (bytes) => sinks[path].push(bytes.slice())])),
  });
  return { status: result.status, output: join(out), sinks: Object.fromEntries(Object.entries(sinks).map(([k, v]) => [k, join(v)])) };
}

let failures = 0;
async function check(what, test) {
  try {
    await test();
  } catch (error) {
    failures++;
    console.log(`FAIL ${what}: ${error.message}`);
  }
}

const cutName = `${'L'.repeat(NAME_WIDTH - 1)}…`;

await check('the league table and the players of a run', async () => {
  const run = await engineRun(['--league-table', TABLE, PLAYERS], '18\n', [TABLE, PLAYERS]);
  // The run stops at nothing.txt, which opens nothing; the two teams before it are summed.
  assert.equal(run.status, 1);
  const table = tableOf(run.sinks[TABLE]);
  assert.deepEqual(table.names, ['ash.txt', 'oak.txt']);
  assert.equal(table.values.length, 2 * STATISTICS);
  // Goals (18) and the number of players (1).
  assert.deepEqual([table.values[17], table.values[0]], [8, 3]);
  assert.deepEqual([table.values[STATISTICS + 17], table.values[STATISTICS]], [0, 1]);
  assert.match(table.lacking[1], /^[^ ]*Gls[^ ]* /);
  assert.doesNotMatch(table.lacking[0].split(' ')[0], /Gls/);

  const reader = playersReader(2);
  reader.write(run.sinks[PLAYERS]);
  const store = reader.done(table.names, table.lacking, ['Gls']);
  const rows = viewOf(store, viewBy(store, { by: 'value', down: true, words: '' }), 0).rows
    .map(({ name, nat, team, line, value, rank }) => [name, nat, team, line, value, rank]);
  assert.deepEqual(rows, [
    [cutName, 'NORW', 'ash.txt', 5, 7, '1'],
    ['Ann', 'nor', 'ash.txt', 3, 3, '2'],
    ['Bo', 'swe', 'ash.txt', 6, -2, '3'],
    ['Cy', 'den', 'oak.txt', 3, 0, ''],
  ]);
});

// The rows of a name as a run read it at a place in the list, whose bytes come in a file.
const rowsRun = (at, name, league = LEAGUE) => engineRun(['--roster-lines', String(at), '18', '/tmp/name'],
  '', [], { league, prepare: (FS) => FS.writeFile('/tmp/name', encode(name)) });

// Names as a roster holds them: a NUL byte inside a name or a nationality stays, and a
// Windows-1252 name that fills the width kept ends in its own last letter, each apart from the
// other, in the players' lines and in a roster's rows alike.
await check('a NUL byte and Windows-1252 names at the width kept', async () => {
  const latin1 = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
  const names = ['Å'.repeat(NAME_WIDTH), `Dän${'n'.repeat(NAME_WIDTH - 4)}é`, `Dän${'n'.repeat(NAME_WIDTH - 4)}ë`];
  const league = {
    'teams.dir': 'nul.txt w.txt',
    'nul.txt': [HEADER, '----', row('Ann\0Bo', 'n\0r', 1)].join('\n'),
    'w.txt': latin1([HEADER, '----', ...names.map((name) => row(name, 'dän', 2))].join('\n')),
  };
  const run = await engineRun(['--league-table', TABLE, PLAYERS], '18\n', [TABLE, PLAYERS], { league });
  const table = tableOf(run.sinks[TABLE]);
  const reader = playersReader(2);
  reader.write(run.sinks[PLAYERS]);
  const store = reader.done(table.names, table.lacking, ['Gls']);
  const want = [['Ann\0Bo', 'n\0r'], ...names.map((name) => [name, 'dän'])];
  assert.deepEqual(viewOf(store, viewBy(store, { by: 'team', down: false, words: '' }), 0).rows
    .map(({ name, nat }) => [name, nat]), want);
  const shown = [];
  for (const [at, name] of [[0, 'nul.txt'], [1, 'w.txt']]) {
    const rows = rowsOf((await rowsRun(at, name, league)).output);
    shown.push(...rows.players.map(({ name: player, nat }) => [player, nat]));
  }
  assert.deepEqual(shown, want);
});

await check("a roster's lines", async () => {
  const run = await rowsRun(0, 'ash.txt');
  assert.equal(run.status, 0);
  const rows = rowsOf(run.output);
  assert.equal(rows.listed, LISTED.same);
  assert.equal(rows.header, 20);
  assert.deepEqual(rows.names.slice(0, 3), [{ key: 'Name', name: 'Name' }, { key: 'Age', name: 'Age' },
    { key: 'Nat', name: 'Nat' }]);
  assert.deepEqual(rows.names.at(-1), { key: '-', name: 'Foo' });
  assert.deepEqual(rows.players.map(({ line, value, nat, name }) => [line, value, nat, name]), [
    [3, 3, 'nor', 'Ann'], [5, 7, 'NORW', cutName], [6, -2, 'swe', 'Bo'],
  ]);
  assert.deepEqual(rows.lines, [{ line: 2, kind: LINE.separator, values: 1 },
    { line: 4, kind: LINE.tooFewValues, values: 0 }]);
  const kinds = rows.findings.map(({ line, kind }) => [line, kind]);
  assert.ok(kinds.some(([line, kind]) => line === 5 && kind === FINDING.notWholeNumber), JSON.stringify(kinds));
  assert.deepEqual([rows.count, rows.sum], [6, 8]);
});

await check("a roster's lines by its name, wherever the list names it now", async () => {
  const noList = Object.fromEntries(Object.entries(LEAGUE).filter(([path]) => path !== 'teams.dir'));
  for (const [what, league, at, name, status, listed, sum] of [
    ['listed twice, the second place', { ...LEAGUE, 'teams.dir': 'oak.txt ash.txt oak.txt' }, 2, 'oak.txt', 0, LISTED.same, 0],
    ['reordered', { ...LEAGUE, 'teams.dir': 'oak.txt ash.txt' }, 0, 'ash.txt', 0, LISTED.elsewhere, 8],
    ['no longer listed', { ...LEAGUE, 'teams.dir': 'oak.txt' }, 0, 'ash.txt', 0, LISTED.gone, 8],
    ['no list', noList, 0, 'ash.txt', 0, LISTED.noList, 8],
    ['a name that opens nothing', LEAGUE, 2, 'nothing.txt', 1, LISTED.same, 0],
    ['a name in other letter case than the list', LEAGUE, 0, 'ASH.TXT', 0, LISTED.gone, 8],
  ]) {
    const run = await rowsRun(at, name, league);
    const rows = rowsOf(run.output);
    // The rows are always the named roster's, whatever the list holds at that place now.
    assert.deepEqual([run.status, rows.listed, rows.sum], [status, listed, sum], what);
  }
});

await check('a roster listed twice, checked once', async () => {
  const once = findingsOf((await engineRun(['--check-rosters'])).output);
  const twice = findingsOf((await engineRun(['--check-rosters'], '', [],
    { league: { ...LEAGUE, 'teams.dir': 'ash.txt oak.txt ash.txt' } })).output);
  assert.deepEqual([twice.count, twice.rosters.length], [once.count, once.rosters.length]);
});

// The run's one pass against the passes it replaces: its table and players are those of a run
// without the checks, and its findings those of the checks' own pass over the same rosters,
// on leagues of every kind of finding, a roster listed twice, and a run that stops at a name
// that opens nothing, whose findings are those of the rosters before it.
await check("the run's one pass gives the sums, players and findings of the passes it replaces", async () => {
  const a = LEAGUE['ash.txt'];
  const lines = a.split('\n');
  const sheets = {
    'teams.dir': 'title.txt comma.csv totals.txt ash.txt oak.txt ash.txt semi.txt',
    'title.txt': `Oak Rovers 2026\n${a}`,
    'comma.csv': 'Name,Age,Nat,Gls\nAnn,20,nor,3\nBo,21,swe,4\n',
    'totals.txt': [...lines, `TOTAL 40 all ${Array.from({ length: 16 }, (_, k) => k + 1).join(' ')} 12 x`].join('\n'),
    'ash.txt': a,
    'oak.txt': LEAGUE['oak.txt'],
    'semi.txt': a.replace('Name Age', 'Name;Age'),
  };
  const stopping = { ...LEAGUE, 'teams.dir': 'ash.txt oak.txt nothing.txt ash.txt' };
  for (const [what, league, rosters] of [['the sheets', sheets, sheets], ['a run that stops', stopping,
    { ...LEAGUE, 'teams.dir': 'ash.txt oak.txt' }]]) {
    const one = await engineRun(['--league-table', TABLE, PLAYERS, CHECKS], '18\n', [TABLE, PLAYERS, CHECKS], { league });
    const sums = await engineRun(['--league-table', TABLE, PLAYERS], '18\n', [TABLE, PLAYERS], { league });
    const checks = await engineRun(['--check-rosters'], '', [], { league: rosters });
    assert.deepEqual([one.status, one.output, one.sinks[TABLE], one.sinks[PLAYERS]],
      [sums.status, sums.output, sums.sinks[TABLE], sums.sinks[PLAYERS]], what);
    assert.deepEqual(one.sinks[CHECKS], checks.output, what);
    const found = findingsOf(one.sinks[CHECKS]);
    assert.ok(found.count > (what === 'the sheets' ? 5 : 0), `${what}: ${found.count} findings`);
  }
});

await check('the findings, with the tokens that they quote', async () => {
  const run = await engineRun(['--check-rosters']);
  const { findings, count, wrong, ignoring } = findingsOf(run.output);
  assert.equal(count, findings.length);
  const notWhole = findings.find(({ kind }) => kind === FINDING.notWholeNumber);
  assert.equal(notWhole.team, 'ash.txt');
  assert.equal(notWhole.line, 5);
  // The words alternate with the quoted tokens, the first of which is the value as written.
  assert.equal(notWhole.what[1], '7x');
  const unknown = findings.find(({ kind }) => kind === FINDING.unknownName);
  assert.equal(unknown.what[1], 'Foo');
  // ash.txt's findings may make a sum wrong; so may oak.txt's rows of more values than names.
  assert.deepEqual([wrong, ignoring], [new Set(findings.map(({ team }) => team)).size, 0]);
});

// A roster as a spreadsheet saves it: tabs, no separator line, a heading one letter from Gls,
// a name with a space and a totals row; and one listed without its extension.
const SHEET_ROW = (name, gls) => `${name}\teng\t${Array(16).fill(1).join('\t')}\t${gls}\t1\t1`;
const SHEET_LEAGUE = {
  'teams.dir': 'sheet.txt\r\nash',
  'sheet.txt': [
    'Name\tNat\tAge\tSt\tTk\tPs\tSh\tAg\tKAb\tTAb\tPAb\tSAb\tGam\tSav\tKtk\tKps\tSht\tMin\tGols\tAss\tDP',
    SHEET_ROW('Ann Lee', 3), SHEET_ROW('Bo', 4), SHEET_ROW('Cy', 5),
    `Total\t\t${Array(16).fill(3).join('\t')}\t12\t3\t3`,
  ].join('\n'),
  'ash.txt': LEAGUE['ash.txt'],
};

await check("the sheet's findings as data, with its sums", async () => {
  const { findings, rosters, totals } = findingsOf((await engineRun(['--check-rosters'], '', [],
    { league: SHEET_LEAGUE })).output);
  const sheet = findings.filter(({ team }) => team === 'sheet.txt');
  assert.deepEqual(sheet.map(({ kind, lines }) => [kind, lines]), [
    ['sheet-headingRead', 'line 1'], ['sheet-noSeparator', 'line 2'],
    ['sheet-spacedCells', 'line 2'], ['sheet-summaryRow', 'line 5'],
    // The program checks' word of the unknown heading stays, under the sheet's findings.
    [FINDING.unknownName, 'line 1'],
  ]);
  const heading = sheet[0].sheet;
  assert.deepEqual([heading.key, heading.text, heading.columns, heading.headings], ['Gls', 'Gols', [19], ['Gols']]);
  assert.deepEqual(sheet[2].what.slice(0, 2), ['cells that hold spaces, such as "', 'Ann Lee']);
  const { sums, mendable } = new Map(rosters).get('sheet.txt').sheet;
  // 3 players and their 12 goals, as the sheet means them.
  assert.deepEqual([sums[0], sums[17], mendable], [3, 12, true]);
  assert.deepEqual(totals, [['sheet.txt', 5]]);
});

await check('the mended league', async () => {
  const run = await engineRun(['--mend-league', '/tmp/mended'], '', ['/tmp/mended'],
    { league: { ...SHEET_LEAGUE, 'teams.dir': 'sheet.txt ash.txt ash.txt' } });
  const records = mendedOf(run.sinks['/tmp/mended']);
  assert.deepEqual(records.map(({ kind, path }) => [kind, path]), [[1, 'sheet.txt'], [0, 'ash.txt']]);
  assert.equal(new TextDecoder().decode(records[1].bytes), LEAGUE['ash.txt']);
  const mended = new TextDecoder().decode(records[0].bytes).split('\n');
  assert.ok(mended[0].startsWith('Name\tNat\tAge\t') && mended[0].includes('\tGls\t'), mended[0]);
  assert.ok(mended[2].startsWith('Ann_Lee\teng\t'), mended[2]);
  assert.equal(mended.length, 6);
  // The list keeps its white space, with the name given its file's.
  assert.equal(new TextDecoder().decode(renamedList(encode(SHEET_LEAGUE['teams.dir']), [['ash', 'ash.txt']])),
    'sheet.txt\r\nash.txt');
});

await check('the survey of the team list', async () => {
  const run = await engineRun(['--survey-teams']);
  assert.deepEqual(surveyOf(run.output, run.status),
    { count: 3, unmatched: [{ at: 2, length: 11, name: 'nothing.txt' }] });
});

console.log(`lines: ${failures ? 'failed' : 'passed'}, 10 cases`);
process.exit(failures ? 1 : 0);
