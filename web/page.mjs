// The page: the wiring between the picking of the league's files, the worker that runs the
// engine over them, and what shows the run: the console, the sums, the league table, the
// players, a team's rows and the notices. What the page knows of the last pick is one record,
// and of the run shown another; each is replaced whole, and an answer is applied only while the
// record that asked for it is still the one shown.
import { consoleView, counted } from './console.mjs';
import { lackedKeys, lackedText, listed, NO_PLAYER_READ, SHOWN_TEAMS } from './fields.mjs';
import { cell, flagCell, leagueTable, rowsInView, teamCell } from './table.mjs';
import { checkPicked, failureOf, listRenames, named, notice, showFindings } from './notices.mjs';
import { playersTable } from './players.mjs';
import { teamRows } from './rows.mjs';
import { listFolder, readingOf, takeFiles } from './reading.mjs';
import { channelOf, nextId } from './channel.mjs';
import { helpLink, showGuide } from './guide.mjs';
import { printKeeper } from './print.mjs';
import { inSheet } from './findings.mjs';

const $ = (id) => document.getElementById(id);
const glue = $('glue').textContent;
// The worker is the glue, the byte helpers, the engine and the worker's own code in one classic
// script (make_page.py joins the last of them): a page in one file has no other file to start
// it from, and a page opened from disk cannot start a module worker from a blob.
const workerUrl = URL.createObjectURL(new Blob([[glue, $('worker').textContent].join('\n')],
  { type: 'text/javascript' }));

const programConsole = consoleView($('console'));
// What the engine tells once: the menu's names, the columns that each statistic reads, and the
// compiled module that every pick's worker starts from.
const engine = { ready: false, statistics: [], columns: [], module: null };
// The last pick: its worker, its files, their reading, the count of the list's names (null when
// there is no list, undefined until counted) and the list's index among the files, whether there
// is a list to run, whether the worker has asked for all that a run opens, the folder's handle
// where the browser gave one, and whether a run of that folder has ended.
let pick = null;
// The count of picks asked for: a listing, a drop's walk or a handle's read that ends after a
// later pick was asked for is dropped.
let picking = 0;
// The run shown, from its click on: its statistic, what it showed and whether it is under way.
let run = null;

// The name of statistic k (1..25), as the menu gives it.
const statisticName = (k) => engine.statistics[k - 1] ?? 'Sum';
// When the run shown began, as the page says it: "January 3, 2027 at 8:18 AM".
const summedAt = (shown) => new Date(shown.at).toLocaleString('en', { dateStyle: 'long', timeStyle: 'short' });

function save(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// Writes the run's timings where the benchmark reads them.
function timed(shown, more) {
  Object.assign(shown.times, more);
  document.body.dataset.times = JSON.stringify(shown.times);
}

// The team's roster checks, where they may make its sum wrong: {wrong, mark, place}, the count
// of such findings, what its sum is marked with in place of the count, and the id of its first
// finding in the list; null where there are none or the checks have not ended.
function flagOf(team) {
  const roster = run?.flags?.get(run.names[team]);
  return roster?.wrong > 0 ? roster : null;
}

// The team's sums of every statistic as its roster's sheet means them, where they differ from
// the program's in any; null otherwise or before the checks have ended.
function sheetSumsOf(team) {
  return run?.flags?.get(run.names[team])?.sheet?.sums ?? null;
}

// The team's sum of the run's statistic as its sheet means it, where it differs; else null.
function sheetSumOf(team) {
  const sum = sheetSumsOf(team)?.[run.statistic - 1];
  return sum === undefined || sum === run.column[team] ? null : sum;
}

// What a sum of the team's rests on where its roster lacks a column that the statistic reads.
function markOf(team) {
  const keys = lackedKeys(run?.lacking[team] ?? '-', engine.columns[run ? run.statistic - 1 : -1] ?? []);
  return { keys, text: keys.length > 0 ? lackedText(keys, run.lacking[team]) : '' };
}
const rows = teamRows({
  // The roster is read anew for its rows; they belong to the run shown.
  request(team) {
    const shown = run;
    return pick.channel.call('rows', { run: shown.id, team, statistic: shown.statistic })
      .then((answer) => (run === shown ? answer : null));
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
  changedSincePick: () => !pick.dir,
});
// Opens or closes a team's rows under the table where its name was pressed, while the run that
// drew that table (shown) is the one shown.
function openRows(team, where, shown) {
  if (shown !== run || !shown.drawn) return;
  const view = $(where === 'sums' ? 'sums-view' : 'league-view');
  rows.open(team, run.names[team], where, view, run.column[team], statisticName(run.statistic));
  // Rows opened may have closed those of another team, in either table.
  if (rows.isOpen(team, where)) {
    redraw('sums');
    redraw('league');
  }
}
const table = leagueTable({
  view: $('league-view'), room: $('league-room'), table: $('league-table'), headings: [],
  listOrder: $('list-order'),
  rows: {
    isOpen: (team) => rows.isOpen(team, 'league'), open: (team, of) => openRows(team, 'league', of),
  },
  flagOf,
  checked: () => Boolean(run?.flags),
  sheetOf: sheetSumsOf,
  sorted: () => reprint('table'),
});
// The print of the run shown, kept drawn as its results come and change.
const kept = printKeeper($('print-out'), (state) => { document.body.dataset.printed = state; });
// What the print draws of the run shown.
function printed(shown) {
  return {
    league: pick.name, statistic: statisticName(shown.statistic), at: shown.at,
    teams: shown.withTable ? shown.names.length : pick.teams ?? 0, withTable: shown.withTable,
    names: shown.names, column: shown.column, values: shown.values, sumOf: shown.sumOf, flagOf,
    sheetSumOf, sheetSumsOf, headings: engine.statistics, columns: engine.columns,
    lacking: shown.lacking, order: table.order(),
  };
}
// Draws anew the parts of the print of the run shown.
function reprint(...parts) {
  if (!run?.drawn) return;
  const results = printed(run);
  for (const part of parts) kept.draw(part, results);
}
// Draws anew the print's players, the first rows of the view shown, asked of the worker.
function reprintPlayers() {
  const [shown, from, view] = [run, pick, players.viewId()];
  if (!shown?.drawn || view < 0) return;
  from.channel.call('slice', { run: shown.id, view, from: 0 }).then((slice) => {
    if (run === shown && pick === from && players.viewId() === view) kept.draw('players', printed(shown), slice);
  }).catch(() => {});
}
// Asks the worker for what the run shown shows after its sums (its players, a view of them, its
// checks); the answer is dropped once another run or pick is shown.
// A throw while an answer is applied ends what it was for as a failed run does.
function askOfRun(type, fields, took) {
  const [shown, from] = [run, pick];
  const started = performance.now();
  from.channel.call(type, { run: shown.id, ...fields }).then((answer) => {
    if (run === shown && pick === from) return took(answer, performance.now() - started);
    return undefined;
  }).catch((error) => {
    if (run === shown && pick === from && !error.superseded && !error.dead) failed(error.message);
  });
}
// Applies what a pick or a run was told, in one place that catches: a throw fails what it was
// for, in words.
function applied(apply) {
  try {
    apply();
  } catch (error) {
    failed(error.message);
  }
}
const players = playersTable({
  view: $('players-view'), room: $('players-room'), table: $('players'), filter: $('players-filter'),
  count: $('players-count'), sum: $('players-sum'), joined: $('players-joined'),
  ask(order) {
    askOfRun('order', order, (answer, took) => {
      players.ordered(answer);
      reprintPlayers();
      timed(run, { order: took });
      document.body.dataset.ordered = String(Number(document.body.dataset.ordered ?? 0) + 1);
    });
  },
  rows(from, view) {
    askOfRun('slice', { from, view }, (answer) => players.sliced(answer));
  },
});

// The sums under the chosen statistic's name, each team with its rank (equal sums share one)
// and the leader marked.
const drawSums = rowsInView({ view: $('sums-view'), room: $('sums-room'), table: $('sums') });
// Draws again the rows in view of the sums or of the league table, as a team's rows open or
// close.
function redraw(where) {
  if (where === 'sums') drawSums(run?.names.length ?? 0, run?.sumsRow);
  else table.redraw();
}
function showSums() {
  const names = run?.names ?? [];
  const values = run?.column ?? new Float64Array(0);
  const statistic = run?.statistic ?? 0;
  const keys = engine.columns[statistic - 1] ?? [];
  const real = sumsRows(names, values, keys);
  $('sums-statistic').textContent = statistic > 0 ? statisticName(statistic) : 'Sum';
  $('sums-caption').textContent = statistic > 0
    ? `${statisticName(statistic)} of each team${real > 0 ? ', with its rank' : ''}`
    : 'Sums of each team';
  if (statistic > 0 && names.length > 0 && real === 0) {
    notice($('notices'), `No sum of ${statisticName(statistic)} is real: every roster lacks `
      + `the ${keys.join(' or ')} column, so each sum is the program's default per player.`);
  }
  $('sums').classList.remove('stale');
  drawSums(names.length, run?.sumsRow);
  $('save-sums').disabled = !run?.sums;
}

// Makes the run's rows of the sums, and returns how many of its sums are real. A sum that rests
// on a column its roster lacks is the program's default per player, and one of a roster from
// which no player is read is no sum of players: each is marked, and gets no bar and no rank.
// A team whose findings may make its sum wrong has their count in its row, leader or not, and
// the leader is named once the roster checks have ended.
function sumsRows(names, values, keys) {
  const shown = run;
  // The keys that each sum lacks are those of the run's names, and do not change with its checks.
  if (run && run.lacked?.names !== names) {
    run.lacked = { names, keys: names.map((_, i) => lackedKeys(run.lacking[i] ?? '-', keys)) };
  }
  const lacked = run?.lacked.keys ?? [];
  const flags = names.map((_, i) => flagOf(i));
  const real = [...values.keys()].filter((i) => lacked[i].length === 0 && flags[i]?.mark !== NO_PLAYER_READ);
  const most = real.reduce((max, i) => Math.max(max, Math.abs(values[i])), 1);
  const ranks = new Uint32Array(values.length);
  const byValue = real.sort((a, b) => values[b] - values[a]);
  byValue.forEach((team, at) => {
    ranks[team] = at > 0 && values[byValue[at - 1]] === values[team] ? ranks[byValue[at - 1]] : at + 1;
  });
  // Where every real sum is the same, no team leads, unless it is the only one.
  const leads = real.length === 1 || values[byValue[0]] !== values[byValue.at(-1)];
  // Each team's rank, its mark where its sum is no real one, and its bar's share of the row.
  const sumOf = (i) => {
    if (lacked[i].length > 0 || flags[i]?.mark === NO_PLAYER_READ) {
      return { rank: '–', mark: flags[i]?.mark || lackedText(lacked[i], run.lacking[i]), flag: flags[i] };
    }
    // No team is named the leader before the checks have said whether its sum has findings.
    const leader = leads && ranks[i] === 1 && Boolean(run.flags);
    return { rank: leader ? '1 (leader)' : String(ranks[i]), leader, share: Math.abs(values[i]) / most, flag: flags[i] };
  };
  const rowOf = (i) => {
    const row = document.createElement('tr');
    const sum = sumOf(i);
    flagCell(teamCell(row, names[i], i, rows.isOpen(i, 'sums'), () => openRows(i, 'sums', shown)), sum.flag);
    const value = cell(row, String(values[i]), true);
    const sheet = run ? sheetSumOf(i) : null;
    if (sheet !== null) {
      const apart = document.createElement('span');
      apart.className = 'in-sheet';
      apart.textContent = inSheet(sheet);
      value.append(' ', apart);
    }
    cell(row, sum.rank, true);
    if (sum.mark) {
      const mark = cell(row, sum.mark);
      mark.className = 'lacked';
      mark.title = mark.textContent;
      mark.tabIndex = 0;
      return row;
    }
    if (sum.leader) row.className = 'leader';
    const bar = document.createElement('span');
    bar.style.width = `${100 * sum.share}%`;
    cell(row, '').append(bar);
    row.lastChild.className = 'bar';
    return row;
  };
  if (run) Object.assign(run, { sumsRow: rowOf, sumOf });
  return real.length;
}

// The reading and the run as one: half the bar each.
function showProgress() {
  const { read, of } = pick.reading.done();
  const summed = pick.teams > 0 ? Math.min(1, programConsole.reports() / pick.teams) : 0;
  $('progress').value = ((of > 0 ? read / of : 1) + summed) / 2;
}

// Whether a run may start: once the list's names are counted, by a worker that still lives. With
// a folder's handle, each run lists the folder anew, so a team list missing at the last listing
// may be there now.
const runnable = () => engine.ready && pick !== null && !pick.channel.dead()
  && pick.teams !== undefined && (pick.dir !== null || pick.listFound);

// The statistic stays as it is during a run, so that its sums come under their own name.
function offerRun() {
  $('run').disabled = !runnable() || Boolean(run?.running);
  $('statistic').disabled = !engine.ready || Boolean(run?.running);
}

// Whether the pick's league is too big for the page to show its sums.
const beyondShown = (of) => typeof of.teams === 'number' && of.teams > SHOWN_TEAMS;

// Clears everything that shows a run, so that nothing of an earlier one stays; sorted, the
// league table's order too.
function clearResults(sorted = false) {
  programConsole.clear();
  $('notices').replaceChildren();
  showFindings($('notices'), $('findings'), { findings: [], count: 0 });
  document.body.dataset.checked = '';
  $('said').textContent = '';
  $('ran-at').hidden = true;
  $('console-end').hidden = true;
  rows.close(true);
  players.clear();
  document.body.dataset.players = '';
  $('save-players').disabled = true;
  table.clear(sorted);
  $('league-caption').textContent = 'Every team against every statistic';
  $('save-csv').disabled = true;
  $('save-console').disabled = true;
  $('print').disabled = true;
  kept.clear();
}

// Says what a run did, in the live region too, and brings the results into view.
function ended(said) {
  $('said').textContent = said;
  $('result').scrollIntoView({ block: 'start' });
  $('result-heading').focus({ preventScroll: true });
}

// The run shown is over: the controls come back.
function endRun(shown) {
  clearTimeout(shown.progressBar);
  $('progress').hidden = true;
  shown.running = false;
  offerRun();
}

// Ends the run shown, which could not finish: the engine, the worker or the page failed.
function failed(message) {
  const text = `The page could not finish (${message}). Reload the page, pick the folder again `
    + 'and try once more.';
  notice($('notices'), text);
  $('console-fold').open = true;
  programConsole.draw();
  ended(text);
  if (run) endRun(run);
  document.body.dataset.status = 'error';
}

// Starts a worker for a pick, from the module that the first worker compiled. Returns its
// channel; a worker that fails or stops fails what it was doing, and "Add it up" is off until
// a new pick.
function workerFor(record) {
  const channel = channelOf(workerUrl, (ask) => {
    if (ask.as === 0) {
      if (ask.all) record.asked = true;
      record.reading.want(ask.indexes);
    } else {
      record.reading.read(ask.indexes, ask.as);
    }
  }, (message) => {
    if (pick !== record) return;
    failed(message);
    offerRun();
  });
  // The worker takes its first requests once it has started, whenever that is asked for.
  channel.started = engine.module
    ? channel.call('init', { module: engine.module, columns: engine.columns })
    : firstWorker.then(({ module, columns }) => channel.call('init', { module, columns }));
  // A worker that cannot start fails every request after, which says so.
  channel.started.catch(() => {});
  return channel;
}

// Returns the record of a pick of list, with its worker, which counts the list's names and asks
// for the rosters that they open; the page reads those and hands them over. run: the run that a
// listing is made for, whose reading its files' first reading is.
function pickOf(list, { dir = null, folders = [], run: forRun = 0 } = {}) {
  const started = performance.now();
  const record = {
    files: list, paths: list.map((file) => file.path), folders, reading: null, teams: undefined,
    list: -1, listFound: true, asked: false, dir, ran: false, channel: null,
  };
  record.channel = workerFor(record);
  record.reading = readingOf(list, (items, buffers) => {
    record.channel.post({ type: 'have', items }, buffers);
  }, {
    run: forRun,
    onDone() {
      if (record.teams === undefined || !record.asked || pick !== record) return;
      document.body.dataset.readAhead = String(performance.now() - started);
      document.body.dataset.files = 'ready';
    },
  });
  record.surveyed = record.channel.call('pick', { paths: record.paths, folders })
    .then((survey) => {
      Object.assign(record, {
        teams: survey.count, list: survey.list, listFound: survey.count !== null,
      });
      if (pick !== record) return;
      applied(() => {
        record.listFound = checkPicked($('check'), record.paths, survey);
        record.renames = listRenames(record.paths, survey);
        // A team list saved by Notepad as teams.dir.txt: the mended league names it teams.dir.
        const saved = survey.count === null ? record.paths.filter((path) => /^teams\.dir\.txt$/i.test(path)) : [];
        if (saved.length === 1) {
          const button = document.createElement('button');
          button.id = 'save-mended-list';
          button.textContent = 'Save the mended league';
          button.onclick = () => saveMended(record, { list: saved[0], button }, () => pick === record);
          $('check').lastElementChild?.append(' ', button);
        }
        if (beyondShown(record)) {
          notice($('check'), `teams.dir lists ${counted(record.teams, 'name')}, more than the page can `
            + 'show: "Add it up" sums them all into quorvel.txt, to save, and shows the console, but '
            + 'no sums table, league table or roster checks.');
        }
      });
      offerRun();
      document.body.dataset.counted = 'yes';
    });
  return record;
}

// Ends the last pick's worker and its reading, with all that they hold.
function endPick() {
  if (!pick) return;
  pick.reading.stop();
  pick.channel.end();
}

// A new pick: a run of an earlier pick is stopped, and said to be. id: the pick's place among
// those asked for; one that a later pick has overtaken is dropped.
function newPick(id, list, { dir = null, folders = [], name = 'the picked files' } = {}) {
  if (id !== picking) return;
  const started = performance.now();
  const stopped = Boolean(run?.running);
  if (run) clearTimeout(run.progressBar);
  $('progress').hidden = true;
  endPick();
  run = null;
  pick = pickOf(list, { dir, folders });
  pick.name = dir ? dir.name : name;
  pick.surveyed.catch((error) => {
    if (!error.superseded && !error.dead) failed(error.message);
  });
  $('check').replaceChildren();
  clearResults(true);
  showSums();
  document.body.dataset.status = '';
  document.body.dataset.files = '';
  document.body.dataset.counted = '';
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
  document.body.dataset.pickTime = String(performance.now() - started);
  offerRun();
}

// Whether a held folder's listing found the files and folders of the pick, in the same order.
const sameFiles = (from, found) => found.files.length === from.files.length
  && found.files.every(({ path }, i) => path === from.files[i].path)
  && found.folders.length === from.folders.length
  && found.folders.every((folder, i) => folder === from.folders[i]);

// The size and time of a held folder's team list as the pick's count read it, where its first
// run may sum what the pick has read; else null.
function listStamp(from) {
  if (from.ran || from.list < 0) return null;
  return from.reading.stamps().get(from.files[from.list].path) ?? null;
}

// With a folder's handle, a run of the folder as listed anew (found), as a pick of its own that
// keeps the folder: the files, the count of names and the page's limit are the listing's.
// Returns once the list's names are counted.
async function relisted(shown, found) {
  const from = pick;
  // The files as the run before read them, to tell what changed by this one.
  shown.before = from.ran ? from.reading.stamps() : null;
  endPick();
  pick = pickOf(found.files, { dir: from.dir, folders: found.folders, run: shown.id });
  Object.assign(pick, { name: from.dir.name, ran: from.ran });
  $('check').replaceChildren();
  $('picked').textContent = `${counted(found.files.length, 'file')} picked.`;
  await pick.surveyed;
}

// Shows the run's sums, its league table and how it ended, from the worker's answer.
function showRun(shown, answer) {
  Object.assign(shown, {
    sums: answer.sums, names: answer.names, column: answer.column, lacking: answer.lacking,
    values: answer.values, drawn: true,
  });
  $('print').disabled = false;
  // When the files were read, as the print says it too.
  $('ran-at').textContent = `Summed on ${summedAt(shown)}.`;
  $('ran-at').hidden = false;
  programConsole.draw();
  $('save-console').disabled = false;
  if (shown.withTable) {
    showSums();
  } else {
    $('save-sums').disabled = !shown.sums;
    notice($('notices'), `The sums are in quorvel.txt, to save: the page shows no sums or `
      + `league table for more than ${counted(SHOWN_TEAMS, 'team')}.`);
  }
  for (const path of answer.unreadable) {
    notice($('notices'), `The browser could not read ${named(path)}, so the run stopped there. `
      + 'It may have been moved, changed or deleted since it was picked: pick the folder again.');
  }
  timed(shown, { ...answer.times, toSums: performance.now() - shown.clicked });
  const { names } = shown;
  table.show(names, answer.values, shown.lacking, shown);
  if (shown.withTable) reprint('head', 'sums', 'table', 'players', 'findings');
  else reprint('head');
  $('save-csv').disabled = names.length === 0;
  let said = `${counted(shown.withTable ? names.length : pick.teams ?? 0, 'team')} summed.`;
  if (answer.status !== 0) {
    // The program waits for Enter here; the page has nothing to press, so it says so.
    const lines = answer.last;
    const paused = lines.at(-1)?.text === 'Press Enter.';
    $('console-end').hidden = !paused;
    // The message stands before the pause, on a line of its own or after a team's report.
    const message = paused ? lines.slice(0, -1).filter(({ length }) => length > 0).at(-1) : null;
    said = failureOf(message, shown.withTable ? names.length : programConsole.reports());
    notice($('notices'), said);
    shown.partial = true;
    $('league-caption').textContent = `The ${counted(names.length, 'team')} summed before the `
      + 'run stopped, against every statistic';
  }
  // With a folder's handle, what changed in the files that the run read since the run before.
  if (shown.before) {
    const now = pick.reading.stamps();
    let [changed, added] = [0, 0];
    for (const [path, stamp] of now) {
      if (!shown.before.has(path)) added++;
      else if (shown.before.get(path) !== stamp) changed++;
    }
    const changes = [[changed, 'changed'], [added, 'added']].filter(([count]) => count > 0)
      .map(([count, what], k) => `${k === 0 ? counted(count, 'file') : count.toLocaleString('en')} ${what}`);
    if (changes.length > 0) $('picked').textContent += ` ${listed(changes)} since the run before.`;
  }
  // The console folds away after a run that went well.
  $('console-fold').open = answer.status !== 0;
  endRun(shown);
  ended(said);
  timed(shown, { toTable: performance.now() - shown.clicked });
  document.body.dataset.status = String(answer.status);
}

// Saves the league of the last pick as its sheets mean it, as a zip, or team's roster alone
// (its name as the list gives it), each read as it is now, from the list at path list; while
// current() holds. button, if given, is off meanwhile.
function saveMended(from, { team = null, list, button = null }, current) {
  if (button) button.disabled = true;
  from.channel.call('mend', { team, renames: from.renames ?? [], list }).then((answer) => {
    if (!current()) return;
    if (team === null) save(answer.zip, 'mended-league.zip', 'application/zip');
    else save(answer.bytes, answer.path.slice(answer.path.lastIndexOf('/') + 1), 'text/plain');
    document.body.dataset.mended = String(Number(document.body.dataset.mended ?? 0) + 1);
  }).catch((error) => {
    if (current() && !error.superseded && !error.dead) {
      notice($('notices'), `The mended ${team === null ? 'league' : 'roster'} could not be made (${error.message}).`);
    }
  }).finally(() => {
    if (button) button.disabled = false;
  });
}

// The mended league or team's roster of the run shown.
function saveMendedOfRun(shown, team) {
  const from = pick;
  saveMended(from, {
    team, list: from.list >= 0 ? from.paths[from.list] : 'teams.dir',
    button: team === null ? $('save-mended') : null,
  }, () => pick === from && run === shown);
}

// The run's players and its roster checks, which follow the sums and the table.
function askResults(shown) {
  askOfRun('players', {}, (answer) => {
    players.show(answer, statisticName(shown.statistic));
    reprintPlayers();
    $('players-caption').textContent = `${statisticName(shown.statistic)} of every player, `
      + 'with the rank of each';
    $('save-players').disabled = answer.count === 0;
    timed(shown, { toPlayers: performance.now() - shown.clicked });
    document.body.dataset.players = 'ready';
  });
  askOfRun('checks', {}, async (answer) => {
    const teams = new Map(shown.names.map((name, i) => [name, i]));
    const rosters = new Map(answer.rosters);
    const name = statisticName(shown.statistic);
    const places = showFindings($('notices'), $('findings'), answer, save, {
      // A roster's sheet and program sums of the run's statistic, where they differ.
      differ(team) {
        const [i, sheet] = [teams.get(team), rosters.get(team)?.sheet?.sums[shown.statistic - 1]];
        return i === undefined || sheet === undefined || sheet === shown.column[i] ? null
          : { sheet, read: shown.column[i] };
      },
      statistic: name,
      mend: (team) => saveMendedOfRun(shown, team),
      heading: `quorvel findings: ${pick.name}, ${name}, summed on ${summedAt(shown)}.\n`,
    });
    shown.findings = answer.all;
    // The marks follow in tasks of their own, each table apart, so that none holds the page.
    const next = () => new Promise((resume) => { setTimeout(resume, 0); });
    await next();
    if (run !== shown) return;
    shown.flags = new Map(answer.rosters.map(([team, roster]) => [team, { ...roster, place: places.get(team) }]));
    if (shown.names.length > 0) {
      sumsRows(shown.names, shown.column, engine.columns[shown.statistic - 1] ?? []);
      redraw('sums');
      await next();
      if (run !== shown) return;
      redraw('league');
    }
    if (answer.totals.length > 0) {
      players.refresh();
      reprintPlayers();
    }
    reprint('sums', 'table');
    shown.findings.text().then((text) => {
      if (run === shown) kept.draw('findings', printed(shown), text);
    });
    $('said').textContent += answer.count === 0 ? ' No roster has a finding.'
      : ` ${counted(answer.count, 'finding')} in ${counted(answer.rosters.length, 'roster')}.`;
    document.body.dataset.checked = 'yes';
  });
}

// Sums the last pick for the run shown, with its league table where the pick is small enough
// to show, and returns the worker's answer.
function sumPick(shown) {
  shown.withTable = !beyondShown(pick);
  $('console-fold').open = true;
  // The bar shows only when a league takes more than a moment.
  clearTimeout(shown.progressBar);
  shown.progressBar = setTimeout(() => { $('progress').hidden = !shown.running; }, 300);
  $('progress').value = 0;
  pick.reading.fresh(shown.id);
  return pick.channel.call('run', {
    statistic: shown.statistic, table: shown.withTable,
  }, {
    id: shown.id,
    onOutput(bytes) {
      if (run !== shown) return;
      programConsole.add(bytes);
      showProgress();
    },
  });
}

// A run of the last pick: with a folder's handle, of the folder as it is now, listed again,
// where its first run sums what the pick read unless a file has come or gone since; else of the
// picked files as they were picked, each read again, or checked where its copy from before any
// run is kept.
async function startRun() {
  if (!runnable() || run?.running) return;
  const shown = {
    id: nextId(), statistic: Number($('statistic').value), clicked: performance.now(), at: Date.now(),
    running: true, withTable: true, partial: false, sums: null, names: [], drawn: false,
    column: new Float64Array(0), lacking: [], progressBar: 0, times: {},
  };
  run = shown;
  document.body.dataset.status = '';
  offerRun();
  try {
    // Nothing of the run before acts from here on: its results go in the click's own task.
    clearResults();
    showSums();
    const listing = pick.dir
      ? listFolder(pick.dir).catch(() => ({ files: [], folders: [] })) : null;
    // A folder gone since its pick holds no team list: the run says so.
    const stamp = listing && listStamp(pick);
    if (listing && !stamp) await relisted(shown, await listing);
    if (run !== shown) return;
    let answer = await sumPick(shown);
    if (run !== shown) return;
    // The run reads the list anew, so its stamp then tells whether the count was of that list.
    const changed = stamp && (pick.reading.stamps().get(pick.files[pick.list].path) !== stamp
      || !sameFiles(pick, await listing));
    if (changed) {
      // The list, or the files, changed since the pick: the run is made again over the folder
      // as it is now.
      if (run !== shown) return;
      programConsole.clear();
      await relisted(shown, await listing);
      if (run !== shown) return;
      answer = await sumPick(shown);
      if (run !== shown) return;
    }
    clearTimeout(shown.progressBar);
    $('progress').hidden = true;
    pick.ran = true;
    showRun(shown, answer);
    if (shown.withTable) askResults(shown);
  } catch (error) {
    if (run === shown && !error.superseded && !error.dead) failed(error.message);
  }
}

// A File picked in a folder carries its path from the folder's own name; the engine wants it
// from inside the folder.
function fromInput(fileList, fromFolder) {
  return [...fileList].map((file) => ({
    path: fromFolder ? file.webkitRelativePath.split('/').slice(1).join('/') : file.name,
    file,
  }));
}

// The files of dropped folders and files, and the name of the league: one folder dropped is
// the league folder.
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
    return { files: found, name: entries[0].name };
  }
  await Promise.all(entries.map((entry) => walk(entry, '')));
  return { files: found, name: 'the dropped files' };
}

// The league's name is its folder's.
const folderName = (files) => files[0]?.webkitRelativePath.split('/')[0] || 'the picked folder';
$('folder').onchange = (event) => newPick(++picking, fromInput(event.target.files, true),
  { name: folderName(event.target.files) });
// Where the browser lets the page hold the folder, "Pick the folder" asks for that, so that
// every run reads the files as they are then.
$('folder').onclick = (event) => {
  if (typeof window.showDirectoryPicker !== 'function') return;
  event.preventDefault();
  const id = ++picking;
  window.showDirectoryPicker().then(async (dir) => {
    const { files, folders } = await listFolder(dir);
    if (id === picking) await takeFiles(files);
    newPick(id, files, { dir, folders });
  }).catch((error) => {
    if (error.name !== 'AbortError' && id === picking) {
      notice($('check'), `The folder could not be listed (${error.message}). Pick it once more.`);
    }
  });
};
$('files').onchange = (event) => newPick(++picking, fromInput(event.target.files, false));
const drop = $('drop');
drop.ondragover = (event) => { event.preventDefault(); drop.classList.add('over'); };
drop.ondragleave = () => drop.classList.remove('over');
drop.ondrop = async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  const id = ++picking;
  try {
    const { files, name } = await fromDrop(event.dataTransfer.items);
    newPick(id, files, { name });
  } catch (error) {
    if (id === picking) notice($('check'), `The dropped files could not be listed (${error.message}). Pick the folder `
      + 'instead.');
  }
};
$('run').onclick = startRun;
// A mark's words show in full where it is tapped or reached by keyboard, as well as on hover.
const tip = $('tip');
const showTip = (event) => {
  if (event.target.closest?.('#tip')) return;
  const mark = event.target.closest?.('.lacked[title]');
  tip.hidden = !mark;
  if (!mark) return;
  const words = mark.title;
  const entry = words === NO_PLAYER_READ ? 'help-noPlayer'
    : words.startsWith('values separated') ? 'help-otherSeparator' : 'help-missing';
  tip.replaceChildren(`${words}. `, helpLink(entry));
};
// A link into the help opens it, folded as it is at first.
document.addEventListener('click', (event) => {
  if (event.target.closest?.('a[href^="#help-"]')) $('guide').open = true;
}, true);
document.addEventListener('click', showTip);
document.addEventListener('focusin', showTip);
$('statistic').onkeydown = (event) => { if (event.key === 'Enter') startRun(); };
// Sums of another statistic than the one chosen now are marked as the earlier run's.
$('statistic').onchange = () => {
  if (!run || run.running) return;
  const other = Number($('statistic').value) !== run.statistic;
  $('sums').classList.toggle('stale', other);
  $('sums-caption').textContent = other
    ? `${statisticName(run.statistic)} of each team, from the last run: "Add it up" sums `
      + `${statisticName(Number($('statistic').value))}`
    : `${statisticName(run.statistic)} of each team, with its rank`;
};
// A saved CSV's name for the run shown: what it holds, the statistic and the day of the run,
// as quorvel-players-goals-2027-01-03.csv, where the run stopped early marked partial.
function csvNameOf(shown, what) {
  const day = new Date(shown.at);
  const date = [day.getFullYear(), day.getMonth() + 1, day.getDate()]
    .map((part) => String(part).padStart(2, '0')).join('-');
  const statistic = statisticName(shown.statistic).toLowerCase().replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '');
  return `quorvel-${what}-${statistic}-${date}${shown.partial ? '-partial' : ''}.csv`;
}
// A save is of the run shown when it is clicked, and is dropped if another is shown by the
// time its file is made.
function saveOf(shown, what, made) {
  Promise.resolve(made).then((bytes) => {
    if (run === shown) save(bytes, csvNameOf(shown, what), 'text/csv');
  }).catch((error) => {
    if (run === shown && !error.superseded && !error.dead) failed(error.message);
  });
}
// The sums saved are those of the run whose results are drawn.
$('save-sums').onclick = () => {
  if (run?.drawn && run.sums) save(run.sums, 'quorvel.txt', 'text/plain');
};
$('save-csv').onclick = () => saveOf(run, 'league', table.csv());
$('save-players').onclick = () => saveOf(run, 'players', pick.channel
  .call('csv', { run: run.id, statistic: players.statistic() }).then(({ csv }) => csv));
$('save-console').onclick = () => save(programConsole.bytes(), 'quorvel-console.txt', 'text/plain');
// The print of the run shown is drawn by the time it is asked for; the browser's own Print,
// from its menu or a key, draws at once what is left.
$('print').onclick = async () => {
  const [shown, from] = [run, pick];
  const wanted = () => run === shown && pick === from;
  $('print').disabled = true;
  try {
    if (await kept.drawn() && wanted()) window.print();
  } finally {
    if (wanted()) $('print').disabled = false;
  }
};
window.addEventListener('beforeprint', () => kept.finish());
window.addEventListener('afterprint', () => kept.printed());

// The first worker compiles the engine and tells the menu's names; every pick's worker starts
// from its module.
const firstWorker = (() => {
  const channel = channelOf(workerUrl, () => {});
  return channel.call('init', { glue }).finally(() => channel.end());
})();
firstWorker.then((answer) => {
  const select = $('statistic');
  answer.statistics.forEach((name, i) => select.add(new Option(`${i + 1} - ${name}`, String(i + 1))));
  select.value = '18';
  Object.assign(engine, {
    statistics: answer.statistics, columns: answer.columns, module: answer.module, ready: true,
  });
  table.setHeadings(answer.statistics, answer.columns);
  showGuide($('guide-body'), answer);
  offerRun();
}, (error) => failed(error.message));
