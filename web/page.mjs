// The page: the wiring between the picking of the league's files, the worker that runs the
// engine over them, and what shows the run: the console, the sums, the league table, the
// players, a team's rows and the notices.
import { consoleView, counted } from './console.mjs';
import { lackedKeys, lackedText } from './fields.mjs';
import { cell, leagueTable, rowsInView, teamCell } from './table.mjs';
import { checkPicked, failureOf, named, notice, showFindings } from './notices.mjs';
import { playersTable } from './players.mjs';
import { teamRows } from './rows.mjs';
import { listFolder, readerOf } from './reading.mjs';

const $ = (id) => document.getElementById(id);
const glue = $('glue').textContent;
// The worker is the glue, the byte helpers, the engine and the worker's own code in one classic
// script (make_page.py joins the last three): a page in one file has no other file to start it
// from, and a page opened from disk cannot start a module worker from a blob.
const workerSource = [glue, $('worker').textContent].join('\n');
const worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })));

const programConsole = consoleView($('console'));
// The run whose results are shown, whose players and rows the page may still ask for.
let shownRun = 0;
// What a sum of the team's rests on where its roster lacks a column that the statistic reads.
function markOf(team) {
  const keys = lackedKeys(sumsLacking[team] ?? '-', statisticColumns[shownStatistic - 1] ?? []);
  return { keys, text: keys.length > 0 ? lackedText(keys, sumsLacking[team]) : '' };
}
const rows = teamRows({
  request(team) {
    worker.postMessage({
      type: 'rows', pick: pick.id, run: shownRun, team, statistic: shownStatistic,
    });
  },
  markOf,
  // The name's button shows the rows closed, and keeps the focus.
  closed(team, where) {
    redraw(where);
    // The name may have scrolled out of view meanwhile; then its table's view takes the focus.
    ($(where === 'sums' ? 'sums' : 'league-table')
      .querySelector(`button.team-rows[data-team="${team}"]`)
      ?? $(where === 'sums' ? 'sums-view' : 'league-view')).focus();
  },
});
// Opens or closes a team's rows under the table where its name was pressed.
function openRows(team, where) {
  const view = $(where === 'sums' ? 'sums-view' : 'league-view');
  rows.open(team, sumsShown.names[team], where, view, sumsShown.values[team],
    statisticName(shownStatistic));
  // Rows opened may have closed those of another team, in either table.
  if (rows.isOpen(team, where)) {
    redraw('sums');
    redraw('league');
  }
}
const table = leagueTable({
  view: $('league-view'), room: $('league-room'), table: $('league-table'), headings: [],
  listOrder: $('list-order'),
  rows: { isOpen: (team) => rows.isOpen(team, 'league'), open: (team) => openRows(team, 'league') },
});
const players = playersTable({
  view: $('players-view'), room: $('players-room'), table: $('players'), filter: $('players-filter'),
  count: $('players-count'),
  ask(order) {
    orderAsked = performance.now();
    worker.postMessage({ type: 'order', pick: pick.id, run: shownRun, ...order });
  },
  rows(from, shown) {
    worker.postMessage({ type: 'slice', pick: pick.id, run: shownRun, from, shown });
  },
});
// The players' CSV, which the worker makes, as it comes.
let playersCsv = null;
let statistics = [];
let statisticColumns = [];  // the keys that each statistic reads
let sumsLacking = [];       // the keys that each team's roster lacks, as the engine gives them
let ready = false;
let sumsBytes = null;
// The teams of the sums shown, and their sums of its statistic.
let sumsShown = { names: [], values: new Float64Array(0) };
// Beyond so many teams the page sums a league but shows no sums or table, which would hold the
// page's thread and its memory too long.
const SHOWN_TEAMS = 100000;
// The last pick, all that the page knows of it: its files, the reading of them, the count of
// the list's names (null until the worker has counted them), whether there is a list to run,
// whether the worker has asked for all that a run opens, and the folder's handle where the
// browser gave one. Nothing of an older pick is kept.
let pick = {
  id: 0, files: [], paths: [], reading: null, teams: null, listFound: true, asked: false, dir: null,
};
let picks = 0;
let runs = 0;
let running = 0;         // the run under way, 0 for none
let shownStatistic = 0;  // the statistic of the sums shown, 0 for none
// Milliseconds of the last pick and of the last run, for the benchmark, and when its click was.
const times = {};
let clickedAt = 0;
let orderAsked = 0;
// The run whose messages are taken, and what they do.
let during = {};
let progressBar = 0;
// Whether the league table shown holds only the teams before a failure.
let partial = false;

function save(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The name of statistic k (1..25), as the menu gives it.
const statisticName = (k) => statistics[k - 1] ?? 'Sum';

// The sums under the chosen statistic's name, each team with its rank (equal sums share one)
// and the leader marked.
const drawSums = rowsInView({ view: $('sums-view'), room: $('sums-room'), table: $('sums') });
let sumsRowOf = null;
// Draws again the rows in view of the sums or of the league table, as a team's rows open or
// close.
function redraw(where) {
  if (where === 'sums') drawSums(sumsShown.names.length, sumsRowOf);
  else table.redraw();
}
function showSums() {
  const { names, values } = sumsShown;
  // A sum that rests on a column its roster lacks is the program's default per player: it is
  // marked, and gets no bar and no rank.
  const keys = statisticColumns[shownStatistic - 1] ?? [];
  const lacked = names.map((_, i) => lackedKeys(sumsLacking[i] ?? '-', keys));
  const real = [...values.keys()].filter((i) => lacked[i].length === 0);
  const most = real.reduce((max, i) => Math.max(max, Math.abs(values[i])), 1);
  const ranks = new Uint32Array(values.length);
  const byValue = real.sort((a, b) => values[b] - values[a]);
  byValue.forEach((team, at) => {
    ranks[team] = at > 0 && values[byValue[at - 1]] === values[team] ? ranks[byValue[at - 1]] : at + 1;
  });
  // Where every real sum is the same, no team leads, unless it is the only one.
  const leads = real.length === 1 || values[byValue[0]] !== values[byValue.at(-1)];
  $('sums-statistic').textContent = shownStatistic > 0 ? statisticName(shownStatistic) : 'Sum';
  $('sums-caption').textContent = shownStatistic > 0
    ? `${statisticName(shownStatistic)} of each team${real.length > 0 ? ', with its rank' : ''}`
    : 'Sums of each team';
  if (shownStatistic > 0 && names.length > 0 && real.length === 0) {
    notice($('notices'), `No sum of ${statisticName(shownStatistic)} is real: every roster lacks `
      + `the ${keys.join(' or ')} column, so each sum is the program's default per player.`);
  }
  $('sums').classList.remove('stale');
  sumsRowOf = (i) => {
    const row = document.createElement('tr');
    teamCell(row, names[i], i, rows.isOpen(i, 'sums'), () => openRows(i, 'sums'));
    cell(row, String(values[i]), true);
    if (lacked[i].length > 0) {
      cell(row, '–', true);
      const mark = cell(row, lackedText(lacked[i], sumsLacking[i]));
      mark.className = 'lacked';
      mark.title = mark.textContent;
      return row;
    }
    const leader = leads && ranks[i] === 1;
    cell(row, leader ? '1 (leader)' : String(ranks[i]), true);
    if (leader) row.className = 'leader';
    const bar = document.createElement('span');
    bar.style.width = `${(100 * Math.abs(values[i])) / most}%`;
    cell(row, '').append(bar);
    row.lastChild.className = 'bar';
    return row;
  };
  drawSums(names.length, sumsRowOf);
  $('save-sums').disabled = sumsBytes === null;
}

// The reading and the run as one: half the bar each.
function showProgress() {
  const { read, of } = pick.reading ? pick.reading.done() : { read: 0, of: 0 };
  const summed = pick.teams > 0 ? Math.min(1, programConsole.reports() / pick.teams) : 0;
  $('progress').value = ((of > 0 ? read / of : 1) + summed) / 2;
}

// The statistic stays as it is during a run, so that its sums come under their own name.
function offerRun() {
  $('run').disabled = !ready || running !== 0 || pick.id === 0 || !pick.listFound;
  $('statistic').disabled = !ready || running !== 0;
}

// Whether the last pick's league is too big for the page to show its sums.
const beyondShown = () => pick.teams !== null && pick.teams > SHOWN_TEAMS;

// Clears everything that shows a run, so that nothing of an earlier one stays.
function clearResults() {
  programConsole.clear();
  $('notices').replaceChildren();
  showFindings($('notices'), $('findings'), { findings: [], count: 0 });
  document.body.dataset.checked = '';
  $('said').textContent = '';
  $('console-end').hidden = true;
  sumsBytes = null;
  sumsShown = { names: [], values: new Float64Array(0) };
  sumsLacking = [];
  shownStatistic = 0;
  shownRun = 0;
  rows.close(true);
  players.clear();
  document.body.dataset.players = '';
  $('save-players').disabled = true;
  showSums();
  table.clear();
  $('league-caption').textContent = 'Every team against every statistic';
  partial = false;
  $('save-csv').disabled = true;
  $('save-console').disabled = true;
}

// Says what a run did, in the live region too, and brings the results into view.
function ended(said) {
  $('said').textContent = said;
  $('result').scrollIntoView({ block: 'start' });
  $('result-heading').focus({ preventScroll: true });
}

// Ends a run that could not finish: the engine or the worker failed.
function failed(message) {
  const text = `The page could not finish (${message}). Reload the page, pick the folder again `
    + 'and try once more.';
  notice($('notices'), text);
  $('console-fold').open = true;
  ended(text);
  endRun();
  document.body.dataset.status = 'error';
}

// The run under way is over: its later messages are dropped.
function endRun() {
  clearTimeout(progressBar);
  $('progress').hidden = true;
  running = 0;
  during = {};
  offerRun();
}

// A run of the last pick: with a folder's handle, of the folder as it is now, listed again;
// else of the picked files as they were picked, each checked again before its copy is used.
async function startRun() {
  if (running !== 0 || !ready || pick.id === 0 || !pick.listFound) return;
  const clicked = performance.now();
  clickedAt = clicked;
  const run = ++runs;
  running = run;
  document.body.dataset.status = '';
  offerRun();
  if (pick.dir) {
    const { dir } = pick;
    let found = { files: [], folders: [] };
    try {
      found = await listFolder(dir);
    } catch {
      // A folder gone since its pick holds no team list: the run says so.
    }
    if (running !== run || pick.dir !== dir) return;
    picked(found.files, { dir, folders: found.folders, again: true });
  }
  clearResults();
  const statistic = Number($('statistic').value);
  const withTable = !beyondShown();
  $('console-fold').open = true;
  // The bar shows only when a league takes more than a moment.
  progressBar = setTimeout(() => { $('progress').hidden = running !== run; }, 300);
  $('progress').value = 0;
  let status = '';
  const handlers = {
    output(data) {
      programConsole.add(data.bytes);
      showProgress();
    },
    sums(data) {
      clearTimeout(progressBar);
      $('progress').hidden = true;
      sumsBytes = data.sums;
      sumsShown = { names: data.names, values: data.column };
      sumsLacking = data.lacking;
      shownStatistic = statistic;
      status = String(data.status);
      programConsole.draw();
      $('save-console').disabled = false;
      if (withTable) {
        showSums();
      } else {
        $('save-sums').disabled = sumsBytes === null;
        notice($('notices'), `The sums are in quorvel.txt, to save: the page shows no sums or `
          + `league table for more than ${counted(SHOWN_TEAMS, 'team')}.`);
      }
      for (const path of data.unreadable) {
        notice($('notices'), `The browser could not read ${named(path)}, so the run stopped there. `
          + 'It may have been moved, changed or deleted since it was picked: pick the folder again.');
      }
      Object.assign(times, data.times, { toSums: performance.now() - clicked });
    },
    table(data) {
      Object.assign(times, data.times);
      const { names } = sumsShown;
      table.show(names, data.values, sumsLacking);
      $('save-csv').disabled = names.length === 0;
      let said = `${counted(withTable ? names.length : pick.teams ?? 0, 'team')} summed.`;
      if (data.status !== 0) {
        // The program waits for Enter here; the page has nothing to press, so it says so.
        const lines = data.last;
        const paused = lines.at(-1)?.text === 'Press Enter.';
        $('console-end').hidden = !paused;
        // The message stands before the pause, on a line of its own or after a team's report.
        const message = paused ? lines.slice(0, -1).filter(({ length }) => length > 0).at(-1) : null;
        said = failureOf(message, withTable ? names.length : programConsole.reports());
        notice($('notices'), said);
        partial = true;
        $('league-caption').textContent = `The ${counted(names.length, 'team')} summed before the `
          + 'run stopped, against every statistic';
      }
      // The console folds away after a run that went well.
      $('console-fold').open = data.status !== 0;
      endRun();
      // The roster checks that follow still belong to this run, and its players and rows to
      // the results shown.
      if (withTable) {
        during = { run, handlers: { findings: handlers.findings } };
        shownRun = run;
      }
      ended(said);
      times.toTable = performance.now() - clicked;
      document.body.dataset.times = JSON.stringify(times);
      document.body.dataset.status = status;
    },
    // The roster checks come after the run, once the page has said how it ended.
    findings(data) {
      during = {};
      showFindings($('notices'), $('findings'), data, save);
      document.body.dataset.checked = 'yes';
    },
    failed(data) {
      failed(data.message);
    },
  };
  during = { run, handlers };
  pick.reading.fresh(run);
  worker.postMessage({ type: 'run', pick: pick.id, run, statistic, table: withTable });
}

// A pick: the paths go to the worker, which asks for the files that the list's names open; the
// page reads those and hands them over. A run of an earlier pick is stopped, and said to be;
// again, a run's listing of the folder it holds, changes nothing that the page shows.
function picked(list, { dir = null, folders = [], again = false } = {}) {
  const started = performance.now();
  const stopped = running !== 0 && !again;
  if (stopped) endRun();
  pick.reading?.stop();
  const id = ++picks;
  // A run's listing keeps the count of names until the worker counts them anew.
  const current = {
    id, files: list, paths: list.map((file) => file.path), reading: null,
    teams: again ? pick.teams : null, listFound: true, asked: false, dir,
  };
  current.reading = readerOf(list, (items, buffers) => {
    worker.postMessage({ type: 'have', pick: id, items }, buffers);
  }, {
    onDone() {
      if (current.teams === null || !current.asked) return;
      times.readAhead = performance.now() - started;
      document.body.dataset.files = 'ready';
    },
  });
  pick = current;
  worker.postMessage({ type: 'pick', pick: id, paths: current.paths, folders });
  if (again) return;
  $('check').replaceChildren();
  clearResults();
  document.body.dataset.status = '';
  document.body.dataset.files = '';
  $('picked').textContent = `${counted(list.length, 'file')} picked.`;
  $('reads').textContent = dir
    ? 'The page holds this folder: each run reads its files as they are then, so a roster mended '
      + 'since is read mended.'
    : 'Each run reads the files as they were picked: after changing one, pick the folder again.';
  if (stopped) {
    const text = 'The run of the folder picked before was stopped by this pick.';
    notice($('notices'), text);
    $('said').textContent = text;
  }
  times.pick = performance.now() - started;
  offerRun();
}

// A File picked in a folder carries its path from the folder's own name; the engine wants it
// from inside the folder.
function fromInput(fileList, fromFolder) {
  return [...fileList].map((file) => ({
    path: fromFolder ? file.webkitRelativePath.split('/').slice(1).join('/') : file.name,
    file,
  }));
}

// The files of dropped folders and files.
async function fromDrop(items) {
  const found = [];
  const walk = async (entry, prefix) => {
    if (entry.isFile) {
      const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
      found.push({ path: prefix + entry.name, file });
    } else if (entry.isDirectory) {
      const reader = entry.createReader();
      for (;;) {
        const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
        if (batch.length === 0) break;
        await Promise.all(batch.map((child) => walk(child, `${prefix}${entry.name}/`)));
      }
    }
  };
  const entries = [...items].map((item) => item.webkitGetAsEntry()).filter(Boolean);
  // One folder dropped is the league folder itself.
  if (entries.length === 1 && entries[0].isDirectory) {
    await walk(entries[0], '');
    found.forEach((f) => { f.path = f.path.slice(entries[0].name.length + 1); });
  } else {
    await Promise.all(entries.map((entry) => walk(entry, '')));
  }
  return found;
}

$('folder').onchange = (event) => picked(fromInput(event.target.files, true));
// Where the browser lets the page hold the folder, "Pick the folder" asks for that, so that
// every run reads the files as they are then.
$('folder').onclick = (event) => {
  if (typeof window.showDirectoryPicker !== 'function') return;
  event.preventDefault();
  window.showDirectoryPicker().then(async (dir) => {
    const { files, folders } = await listFolder(dir);
    picked(files, { dir, folders });
  }).catch((error) => {
    if (error.name !== 'AbortError') {
      notice($('check'), `The folder could not be listed (${error.message}). Pick it once more.`);
    }
  });
};
$('files').onchange = (event) => picked(fromInput(event.target.files, false));
const drop = $('drop');
drop.ondragover = (event) => { event.preventDefault(); drop.classList.add('over'); };
drop.ondragleave = () => drop.classList.remove('over');
drop.ondrop = async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  try {
    picked(await fromDrop(event.dataTransfer.items));
  } catch (error) {
    notice($('check'), `The dropped files could not be listed (${error.message}). Pick the folder `
      + 'instead.');
  }
};
$('run').onclick = startRun;
$('statistic').onkeydown = (event) => { if (event.key === 'Enter') startRun(); };
// Sums of another statistic than the one chosen now are marked as the earlier run's.
$('statistic').onchange = () => {
  if (shownStatistic === 0) return;
  const other = Number($('statistic').value) !== shownStatistic;
  $('sums').classList.toggle('stale', other);
  $('sums-caption').textContent = other
    ? `${statisticName(shownStatistic)} of each team, from the last run: "Add it up" sums `
      + `${statisticName(Number($('statistic').value))}`
    : `${statisticName(shownStatistic)} of each team, with its rank`;
};
$('save-sums').onclick = () => save(sumsBytes, 'quorvel.txt', 'text/plain');
$('save-csv').onclick = async () => save(await table.csv(), partial ? 'quorvel-league-partial.csv'
  : 'quorvel-league.csv', 'text/csv');
$('save-players').onclick = () => {
  const name = partial ? 'quorvel-players-partial.csv' : 'quorvel-players.csv';
  playersCsv = (csv) => save(csv, name, 'text/csv');
  worker.postMessage({
    type: 'players-csv', pick: pick.id, run: shownRun, statistic: players.statistic(),
  });
};
$('save-console').onclick = () => save(programConsole.bytes(), 'quorvel-console.txt', 'text/plain');

// Messages of the results shown: the run's players, their order as asked and a team's rows.
const results = {
  players(data) {
    players.show(data, statisticName(shownStatistic));
    $('players-caption').textContent = `${statisticName(shownStatistic)} of every player, `
      + 'with the rank of each';
    $('save-players').disabled = data.count === 0;
    times.toPlayers = performance.now() - clickedAt;
    document.body.dataset.times = JSON.stringify(times);
    document.body.dataset.players = 'ready';
  },
  order(data) {
    players.ordered(data);
    times.order = performance.now() - orderAsked;
    document.body.dataset.times = JSON.stringify(times);
    document.body.dataset.ordered = String(Number(document.body.dataset.ordered ?? 0) + 1);
  },
  slice(data) { players.sliced(data); },
  'players-csv': (data) => {
    playersCsv?.(data.csv);
    playersCsv = null;
  },
  rows(data) { rows.show(data.team, data); },
};

// Messages of the last pick; a run's also of the run under way. Every other is dropped.
const always = {
  ready(data) {
    const select = $('statistic');
    data.statistics.forEach((name, i) => select.add(new Option(`${i + 1} - ${name}`, String(i + 1))));
    select.value = '18';
    ({ statistics } = data);
    statisticColumns = data.columns;
    table.setHeadings(data.statistics, data.columns);
    ready = true;
    offerRun();
  },
  teams(data) {
    pick.teams = data.count;
    pick.listFound = checkPicked($('check'), pick.paths, data);
    if (beyondShown()) {
      notice($('check'), `teams.dir lists ${counted(pick.teams, 'name')}, more than the page can `
        + 'show: "Add it up" sums them all into quorvel.txt, to save, and shows the console, but '
        + 'no sums table, league table or roster checks.');
    }
    offerRun();
  },
  want(data) {
    if (data.all) pick.asked = true;
    pick.reading.want(data.indexes);
  },
  failed(data) { failed(data.message); },
};
worker.onmessage = ({ data }) => {
  if (data.pick !== undefined && data.pick !== pick.id) return;
  if (data.run !== undefined && data.run > 0) {
    if (data.run === during.run && during.handlers[data.type]) during.handlers[data.type](data);
    else if (data.run === shownRun) results[data.type]?.(data);
    return;
  }
  always[data.type]?.(data);
};
worker.onerror = (event) => {
  event.preventDefault();
  failed(event.message || 'the page\'s worker failed');
};
worker.postMessage({ type: 'init', glue });
