// The page: the wiring between the picking of the league's files, the worker that runs the
// engine over them, and what shows the run: the console, the sums, the league table and the
// notices.
import { consoleView, counted } from './console.mjs';
import { cell, lackedKeys, lackedText, leagueTable, rowsInView } from './table.mjs';
import { checkPicked, failureOf, notice, showFindings } from './notices.mjs';
import { teamLines } from './bytes.mjs';

const $ = (id) => document.getElementById(id);
const glue = $('glue').textContent;
// The worker is the glue, the byte helpers, the engine and the worker's own code in one classic
// script (make_page.py joins the last three): a page in one file has no other file to start it
// from, and a page opened from disk cannot start a module worker from a blob.
const workerSource = [glue, $('worker').textContent].join('\n');
const worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })));

const programConsole = consoleView($('console'));
const table = leagueTable({
  view: $('league-view'), room: $('league-room'), table: $('league-table'), headings: [],
  listOrder: $('list-order'),
});
let statistics = [];
let statisticColumns = [];  // the keys that each statistic reads
let sumsLacking = [];       // the keys that each team's roster lacks, as the engine gives them
let ready = false;
let sumsBytes = null;
let teamsInList = null;  // as the engine counts them, once it has
let pickedCount = -1;    // -1 while no file is picked
let pickedPaths = [];
let listFound = true;    // false once the check finds no team list to run
let shownStatistic = 0;  // the statistic of the sums shown, 0 for none
let running = false;
// Milliseconds of the last pick and of the last run, for the benchmark.
const times = {};
// What the worker's messages do during a run; the others are handled the same at any time.
let during = {};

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
function showSums() {
  const { names, sums } = teamLines(sumsBytes);
  const values = sums.map(([sum]) => Number(sum));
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
  $('sums-statistic').textContent = shownStatistic > 0 ? statisticName(shownStatistic) : 'Sum';
  $('sums-caption').textContent = shownStatistic > 0
    ? `${statisticName(shownStatistic)} of each team, with its rank` : 'Sums of each team';
  $('sums').classList.remove('stale');
  drawSums(names.length, (i) => {
    const row = document.createElement('tr');
    cell(row, names[i]);
    cell(row, String(values[i]), true);
    if (lacked[i].length > 0) {
      cell(row, '–', true);
      cell(row, lackedText(lacked[i])).className = 'lacked';
      return row;
    }
    cell(row, ranks[i] === 1 ? '1 (leader)' : String(ranks[i]), true);
    if (ranks[i] === 1) row.className = 'leader';
    const bar = document.createElement('span');
    bar.style.width = `${(100 * Math.abs(values[i])) / most}%`;
    cell(row, '').append(bar);
    row.lastChild.className = 'bar';
    return row;
  });
  $('save-sums').disabled = sumsBytes === null;
}

function showProgress() {
  if (teamsInList > 0) $('progress').value = Math.min(1, programConsole.reports() / teamsInList);
}

function offerRun() {
  $('run').disabled = !ready || running || pickedCount < 0 || !listFound;
}

// Clears everything that shows a run, so that nothing of an earlier one stays.
function clearResults() {
  programConsole.clear();
  $('notices').replaceChildren();
  showFindings($('notices'), $('findings'), { findings: [], count: 0, rosters: 0 });
  document.body.dataset.checked = '';
  $('said').textContent = '';
  $('console-end').hidden = true;
  sumsBytes = null;
  sumsLacking = [];
  shownStatistic = 0;
  showSums();
  table.clear();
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
  $('progress').hidden = true;
  running = false;
  offerRun();
  document.body.dataset.status = 'error';
}

async function startRun() {
  if (running || !ready || pickedCount < 0 || !listFound) return;
  running = true;
  document.body.dataset.status = '';
  offerRun();
  await posting;
  clearResults();
  const statistic = Number($('statistic').value);
  $('console-fold').open = true;
  // The bar shows only when a league takes more than a moment.
  const bar = setTimeout(() => { $('progress').hidden = !running; }, 300);
  $('progress').value = 0;
  const clicked = performance.now();
  let status = '';
  const handlers = {
    output(data) {
      programConsole.add(data.bytes);
      showProgress();
    },
    sums(data) {
      clearTimeout(bar);
      $('progress').hidden = true;
      sumsBytes = data.sums;
      sumsLacking = data.lacking;
      shownStatistic = statistic;
      status = String(data.status);
      programConsole.draw();
      $('save-console').disabled = false;
      showSums();
      for (const path of data.unreadable) {
        notice($('notices'), `The browser could not read ${path}, so the run stopped there. It may `
          + 'have been moved, changed or deleted since it was picked: pick the folder again.');
      }
      Object.assign(times, data.times, { toSums: performance.now() - clicked });
    },
    table(data) {
      during = {};
      Object.assign(times, data.times);
      table.show(data.names, data.values, data.lacking);
      $('save-csv').disabled = data.names.length === 0;
      let said = `${counted(data.names.length, 'team')} summed.`;
      if (data.status !== 0) {
        // The program waits for Enter here; the page has nothing to press, so it says so.
        const lines = programConsole.last(3);
        const paused = lines.at(-1) === 'Press Enter.';
        $('console-end').hidden = !paused;
        // The message stands before the pause, on a line of its own or after a team's report.
        const message = paused ? lines.slice(0, -1).filter((line) => line !== '').at(-1) : '';
        said = failureOf(message, data.names.length);
        notice($('notices'), said);
      }
      // The console folds away after a run that went well.
      $('console-fold').open = data.status !== 0;
      running = false;
      offerRun();
      ended(said);
      times.toTable = performance.now() - clicked;
      document.body.dataset.times = JSON.stringify(times);
      document.body.dataset.status = status;
    },
    failed(data) {
      during = {};
      clearTimeout(bar);
      failed(data.message);
    },
  };

  during = handlers;
  worker.postMessage({ type: 'run', statistic });
}

// The picked files go to the worker as they are, unread: a run reads only those that its names
// open. The browser looks up each file as it goes (some tenths of a millisecond a file), so they
// go in slices, each a short task, and the page answers meanwhile; a run asked for waits for the
// last slice.
let posting = Promise.resolve();
let picks = 0;
function picked(list) {
  const started = performance.now();
  const pick = ++picks;
  teamsInList = null;
  pickedCount = list.length;
  pickedPaths = list.map((file) => file.path);
  listFound = true;
  $('check').replaceChildren();
  clearResults();
  document.body.dataset.status = '';
  document.body.dataset.files = '';
  $('picked').textContent = `${counted(list.length, 'file')} picked.`;
  offerRun();
  posting = new Promise((done) => {
    const slice = (from, size) => {
      if (pick !== picks) return done();
      const sliceStarted = performance.now();
      worker.postMessage({ type: 'files', files: list.slice(from, from + size), first: from === 0 });
      const took = performance.now() - sliceStarted;
      if (from + size < list.length) {
        // As many a slice as take about 30 ms.
        setTimeout(slice, 0, from + size, Math.max(10, Math.min(2000, Math.round(size * 30 / Math.max(took, 1)))));
      } else {
        worker.postMessage({ type: 'picked' });
        times.pick = performance.now() - started;
        done();
      }
    };
    slice(0, 50);
  });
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
$('save-csv').onclick = () => save(table.csv(), 'quorvel-league.csv', 'text/csv');
$('save-console').onclick = () => save(programConsole.bytes(), 'quorvel-console.txt', 'text/plain');

const always = {
  ready(data) {
    const select = $('statistic');
    data.statistics.forEach((name, i) => select.add(new Option(`${i + 1} - ${name}`, String(i + 1))));
    select.value = '18';
    select.disabled = false;
    ({ statistics } = data);
    statisticColumns = data.columns;
    table.setHeadings(data.statistics, data.columns);
    ready = true;
    offerRun();
  },
  // The roster checks come after the run, once the page has said how it ended.
  findings(data) {
    showFindings($('notices'), $('findings'), data);
    document.body.dataset.checked = 'yes';
  },
  teams(data) {
    teamsInList = data.count;
    listFound = checkPicked($('check'), pickedPaths, data);
    offerRun();
  },
  prepared(data) {
    Object.assign(times, data.times);
    document.body.dataset.files = 'ready';
  },
  failed(data) { failed(data.message); },
};
worker.onmessage = ({ data }) => (during[data.type] ?? always[data.type])?.(data);
worker.onerror = (event) => {
  event.preventDefault();
  during = {};
  failed(event.message || 'the page\'s worker failed');
};
worker.postMessage({ type: 'init', glue });
