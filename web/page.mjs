// The page: the wiring between the picking of the league's files, the worker that runs the
// engine over them, and what shows the run: the console, the sums, the league table and the
// notices.
import { consoleView, counted } from './console.mjs';
import { cell, leagueTable, rowsInView } from './table.mjs';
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
});
let ready = false;
let sumsBytes = null;
let teamsInList = null;  // as the engine counts them, once it has
let pickedCount = -1;    // -1 while no file is picked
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

// Says something in plain words above the results.
function notice(text) {
  const p = document.createElement('p');
  p.className = 'notice';
  p.textContent = text;
  $('notices').append(p);
}

const drawSums = rowsInView({ view: $('sums-view'), room: $('sums-room'), table: $('sums') });
function showSums() {
  const { names, sums } = teamLines(sumsBytes);
  const values = sums.map(([sum]) => Number(sum));
  const most = values.reduce((max, sum) => Math.max(max, Math.abs(sum)), 1);
  drawSums(names.length, (i) => {
    const row = document.createElement('tr');
    cell(row, names[i]);
    cell(row, String(values[i]), true);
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
  $('run').disabled = !ready || running || pickedCount < 0;
}

// Ends a run that could not finish: the engine or the worker failed.
function failed(message) {
  notice(`The page could not finish (${message}). Reload the page, pick the folder again and `
    + 'try once more.');
  $('progress').hidden = true;
  running = false;
  offerRun();
  document.body.dataset.status = 'error';
}

async function startRun() {
  if (running || !ready || pickedCount < 0) return;
  running = true;
  document.body.dataset.status = '';
  offerRun();
  await posting;
  programConsole.clear();
  $('notices').replaceChildren();
  sumsBytes = null;
  showSums();
  table.clear();
  $('save-csv').disabled = true;
  $('save-console').disabled = true;
  offerRun();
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
      status = String(data.status);
      programConsole.draw();
      $('save-console').disabled = false;
      showSums();
      for (const path of data.unreadable) {
        notice(`The browser could not read ${path}, so the run stopped there. It may have been `
          + 'moved, changed or deleted since it was picked: pick the folder again.');
      }
      Object.assign(times, data.times, { toSums: performance.now() - clicked });
    },
    table(data) {
      during = {};
      Object.assign(times, data.times);
      table.show(data.names, data.values);
      $('save-csv').disabled = data.names.length === 0;
      if (data.status !== 0) {
        notice(data.names.length === 0
          ? 'The run stopped at a failure before any team, so the league table is empty.'
          : `The run stopped at a failure after ${counted(data.names.length, 'team')}, so the `
            + 'league table holds only those teams.');
      }
      running = false;
      offerRun();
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
  worker.postMessage({ type: 'run', statistic: Number($('statistic').value) });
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
    notice(`The dropped files could not be listed (${error.message}). Pick the folder instead.`);
  }
};
$('run').onclick = startRun;
$('statistic').onkeydown = (event) => { if (event.key === 'Enter') startRun(); };
$('save-sums').onclick = () => save(sumsBytes, 'quorvel.txt', 'text/plain');
$('save-csv').onclick = () => save(table.csv(), 'quorvel-league.csv', 'text/csv');
$('save-console').onclick = () => save(programConsole.bytes(), 'quorvel-console.txt', 'text/plain');

const always = {
  ready(data) {
    const select = $('statistic');
    data.statistics.forEach((name, i) => select.add(new Option(`${i + 1} - ${name}`, String(i + 1))));
    select.value = '18';
    select.disabled = false;
    table.setHeadings(data.statistics);
    ready = true;
    offerRun();
  },
  teams(data) { teamsInList = data.count; },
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
