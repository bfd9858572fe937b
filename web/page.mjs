// The page: picks the league's files, hands them to the worker that runs the engine, and shows
// what the program writes, the sums and the league table of every statistic.
const $ = (id) => document.getElementById(id);
const glue = $('glue').textContent;
// The worker is the glue, the engine and the worker's own code in one classic script: a page in
// one file has no other file to start it from, and a page opened from disk cannot start a module
// worker from a blob. So the engine module's exports become plain names of that script.
const engine = $('engine').textContent.replace(/^export /gm, '');
const workerSource = [glue, engine, $('worker').textContent].join('\n');
const worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })));

let statistics = [];
let sumsBytes = null;
let table = [];
let sortColumn = 0;
let sortDown = false;
let consoleBytes = [];
let teamsInList = -1;  // -1 while no file is picked
let running = false;
// Milliseconds of the last reading of picked files and of the last run, for the benchmark.
const times = { read: 0 };

// A text of the program's as the page shows it: UTF-8 where it is valid, else Windows-1252, as
// the page reads a name. Each line is read by itself.
const utf8 = new TextDecoder('utf-8', { fatal: true });
const windows1252 = new TextDecoder('windows-1252');
function shown(bytes) {
  const lines = [];
  let start = 0;
  for (let i = 0; i <= bytes.length; i++) {
    if (i < bytes.length && bytes[i] !== 10) continue;
    const line = bytes.subarray(start, i);
    try {
      lines.push(utf8.decode(line));
    } catch {
      lines.push(windows1252.decode(line));
    }
    start = i + 1;
  }
  return lines.join('\n');
}

// A count in words: "1 file", "2 files".
function counted(count, thing) {
  return `${count.toLocaleString('en')} ${thing}${count === 1 ? '' : 's'}`;
}

function join(pieces) {
  const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// The lines of a file the program wrote, "\n<team> <sum> ...", each as [team, sums...]; a team
// name holds no space.
function teamLines(bytes) {
  if (!bytes || bytes.length === 0) return [];
  return shown(bytes.subarray(1)).split('\n').map((line) => {
    const [team, ...sums] = line.split(' ');
    return [team, ...sums.map(Number)];
  });
}

function save(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function cell(row, text, numeric) {
  const td = document.createElement('td');
  row.append(td);
  td.textContent = text;
  if (numeric) td.className = 'n';
  return td;
}

function showSums() {
  const lines = teamLines(sumsBytes);
  const most = lines.reduce((max, [, sum]) => Math.max(max, Math.abs(sum)), 1);
  const rows = document.createDocumentFragment();
  for (const [team, sum] of lines) {
    const row = document.createElement('tr');
    cell(row, team);
    cell(row, String(sum), true);
    const bar = document.createElement('span');
    bar.style.width = `${(100 * Math.abs(sum)) / most}%`;
    cell(row, '').append(bar);
    row.lastChild.className = 'bar';
    rows.append(row);
  }
  $('sums').tBodies[0].replaceChildren(rows);
  $('save-sums').disabled = sumsBytes === null;
}

// The league table's rows go in in slices, so that the page answers while a big league's table
// is drawn; done, if given, is called once every row is in. A newer drawing stops an older one.
let drawing = 0;
function showTable(done) {
  const head = $('league-table').tHead.rows[0];
  head.replaceChildren();
  ['Team', ...statistics].forEach((name, column) => {
    const th = document.createElement('th');
    th.textContent = name;
    if (column > 0) th.className = 'n';
    if (column === sortColumn) th.classList.add('sorted');
    th.onclick = () => {
      sortDown = column === sortColumn ? !sortDown : column > 0;
      sortColumn = column;
      showTable();
    };
    head.append(th);
  });
  const rows = [...table];
  if (sortColumn > 0 || sortDown) {
    rows.sort((a, b) => {
      const order = sortColumn === 0 ? a[0].localeCompare(b[0]) : a[sortColumn] - b[sortColumn];
      return sortDown ? -order : order;
    });
  }
  const body = $('league-table').tBodies[0];
  body.replaceChildren();
  $('save-csv').disabled = table.length === 0;
  const mine = ++drawing;
  const slice = (from) => {
    if (mine !== drawing) return;
    const part = document.createDocumentFragment();
    for (const line of rows.slice(from, from + 500)) {
      const row = document.createElement('tr');
      line.forEach((value, column) => cell(row, String(value), column > 0));
      part.append(row);
    }
    body.append(part);
    if (from + 500 < rows.length) {
      setTimeout(slice, 0, from + 500);
    } else if (done) {
      done();
    }
  };
  slice(0);
}

function csvField(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

function csv() {
  const lines = [['Team', ...statistics], ...table].map((line) => line.map(String).map(csvField).join(','));
  // The mark tells spreadsheets that the file is UTF-8.
  return new TextEncoder().encode(`\ufeff${lines.join('\r\n')}\r\n`);
}

function showConsole() {
  $('console').textContent = shown(join(consoleBytes));
  $('console').scrollTop = $('console').scrollHeight;
  const done = shown(join(consoleBytes)).split('\nIncluded ').length - 1;
  if (teamsInList > 0) $('progress').value = Math.min(1, done / teamsInList);
}

// Names in the team list, counted as the program splits them, for the progress bar.
function countTeams(files) {
  const list = files.find((file) => file.path.toLowerCase() === 'teams.dir');
  if (!list) return 0;
  return list.bytes.reduce((count, byte, i, bytes) => {
    const blank = (b) => b === 32 || (b >= 9 && b <= 13);
    return count + (!blank(byte) && (i === 0 || blank(bytes[i - 1])) ? 1 : 0);
  }, 0);
}

function startRun() {
  if (running || teamsInList < 0) return;
  running = true;
  document.body.dataset.status = '';
  consoleBytes = [];
  sumsBytes = null;
  table = [];
  showConsole();
  showSums();
  showTable();
  $('run').disabled = true;
  // The bar shows only when a league takes more than a moment.
  const bar = setTimeout(() => { $('progress').hidden = false; }, 300);
  $('progress').value = 0;
  const clicked = performance.now();
  let status = '';
  worker.onmessage = ({ data }) => {
    if (data.type === 'output') {
      consoleBytes.push(data.bytes);
      showConsole();
    } else if (data.type === 'sums') {
      clearTimeout(bar);
      $('progress').hidden = true;
      sumsBytes = data.sums;
      status = String(data.status);
      showConsole();
      showSums();
      Object.assign(times, data.times, { toSums: performance.now() - clicked });
    } else if (data.type === 'table') {
      table = teamLines(data.table);
      Object.assign(times, data.times);
      showTable(() => {
        running = false;
        $('run').disabled = false;
        times.toTable = performance.now() - clicked;
        document.body.dataset.times = JSON.stringify(times);
        document.body.dataset.status = status;
      });
    }
  };
  worker.postMessage({ type: 'run', statistic: Number($('statistic').value) });
}

// The picked files go to the worker, which keeps them for every run; their bytes move, not a
// copy of them.
function picked(list) {
  teamsInList = countTeams(list);
  worker.postMessage({ type: 'files', files: list }, list.map((file) => file.bytes.buffer));
  $('picked').textContent = `${counted(list.length, 'file')} picked.`;
  $('run').disabled = statistics.length === 0;
}

// A File picked in a folder carries its path from the folder's own name; the engine wants it
// from inside the folder.
async function readPicked(fileList, fromFolder) {
  const chosen = [...fileList];
  return Promise.all(chosen.map(async (file) => ({
    path: fromFolder ? file.webkitRelativePath.split('/').slice(1).join('/') : file.name,
    bytes: new Uint8Array(await file.arrayBuffer()),
  })));
}

// The files of dropped folders and files, each read in parallel.
async function readDropped(items) {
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
  return Promise.all(found.map(async ({ path, file }) => ({
    path, bytes: new Uint8Array(await file.arrayBuffer()),
  })));
}

// Picked files are read as soon as they are picked.
const timed = async (reading) => {
  const started = performance.now();
  const list = await reading;
  times.read = performance.now() - started;
  picked(list);
};
$('folder').onchange = (event) => timed(readPicked(event.target.files, true));
$('files').onchange = (event) => timed(readPicked(event.target.files, false));
const drop = $('drop');
drop.ondragover = (event) => { event.preventDefault(); drop.classList.add('over'); };
drop.ondragleave = () => drop.classList.remove('over');
drop.ondrop = async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  timed(readDropped(event.dataTransfer.items));
};
$('run').onclick = startRun;
$('statistic').onkeydown = (event) => { if (event.key === 'Enter') startRun(); };
$('save-sums').onclick = () => save(sumsBytes, 'quorvel.txt', 'text/plain');
$('save-csv').onclick = () => save(csv(), 'quorvel-league.csv', 'text/csv');

worker.onmessage = ({ data }) => {
  if (data.type !== 'ready') return;
  statistics = data.statistics;
  const select = $('statistic');
  statistics.forEach((name, i) => select.add(new Option(`${i + 1} - ${name}`, String(i + 1))));
  select.value = '18';
  select.disabled = false;
  showTable();
  $('run').disabled = teamsInList < 0;
};
worker.postMessage({ type: 'init', glue });
