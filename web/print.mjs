// The results on paper: a copy of every result of the run shown as plain tables, which only a
// print shows. It is kept drawn as the run's results come and change, a slice of rows at a
// time so that the page's thread stays free, so that the browser's own Print, however it is
// started, prints the results as they are shown.
import { counted } from './console.mjs';
import { STATISTICS } from './shared.mjs';
import { SHOWN_TEAMS, lackedKeys, lackedText } from './fields.mjs';
import { inSheet } from './findings.mjs';

// Rows drawn in one task.
const PRINT_SLICE = 250;
// Players printed, of the view shown.
export const PRINT_PLAYERS = 100;
// Statistics in each part of the printed league table, so that a part and its Team column fit
// the width of a landscape page.
const PRINT_COLUMNS = 13;
// The parts of the print, in their order on paper; each is drawn anew on its own.
const PARTS = ['head', 'sums', 'table', 'players', 'findings'];
// The sign of a value that rests on a column its roster lacks, as the screen marks it.
const LACKED = '\u2020';

// Appends to parent a new element of tag holding text, and returns it.
function add(parent, tag, text = '') {
  const node = document.createElement(tag);
  node.textContent = text;
  parent.append(node);
  return node;
}

// Appends to box a table under caption with a heading row of names, numbers in the columns
// numeric (all but the first where not given), and count rows, rowOf(i) giving the i-th row's
// cells, texts or nodes; yields after each slice of rows.
function* printTable(box, { caption, names, count, className = '', numeric = null }, rowOf) {
  const isNumber = (k) => (numeric ? numeric.includes(k) : k > 0);
  const table = add(box, 'table');
  table.className = className;
  add(table, 'caption', caption);
  const head = table.createTHead().insertRow();
  names.forEach((name, k) => {
    const th = add(head, 'th', name);
    th.scope = 'col';
    if (isNumber(k)) th.className = 'n';
  });
  const body = table.createTBody();
  for (let from = 0; from < count; from += PRINT_SLICE) {
    const rows = document.createDocumentFragment();
    for (let i = from; i < Math.min(count, from + PRINT_SLICE); i++) {
      const row = document.createElement('tr');
      rowOf(i).forEach((item, k) => {
        const td = add(row, 'td');
        if (isNumber(k)) td.className = 'n';
        td.append(item);
      });
      rows.append(row);
    }
    body.append(rows);
    yield;
  }
}

// Appends to box the notes that explain the marks of a table, one a line.
function footnotes(box, notes) {
  if (notes.length === 0) return;
  const list = add(box, 'ul');
  list.className = 'print-notes';
  for (const note of notes) add(list, 'li', note);
}

// A bar drawn as a border, which prints without the browser's background graphics.
function barOf(share) {
  const bar = document.createElement('span');
  bar.className = 'print-bar';
  bar.style.width = `${100 * share}%`;
  return bar;
}

// A team's name as printed: with the count of its findings that may make its sums wrong, and
// "no player read" where its roster gives no player.
function teamOf(results, team) {
  const flag = results.flagOf(team);
  if (!flag) return results.names[team];
  const marks = [counted(flag.wrong, 'finding'), flag.mark].filter(Boolean);
  return `${results.names[team]} (${marks.join(', ')})`;
}

// The heading of the print: the league, the statistic, the count of teams and when they were
// summed; where the page shows no sums, it says so.
function* headPart(box, results) {
  const { league, statistic, teams, withTable, at } = results;
  add(box, 'h1', `quorvel: ${league}`);
  add(box, 'p', `${statistic} of ${counted(teams, 'team')}, summed on `
    + `${new Date(at).toLocaleDateString('en', { dateStyle: 'long' })}.`);
  if (!withTable) {
    add(box, 'p', 'The sums are in quorvel.txt: the page shows no sums, league table or players '
      + `for a league of over ${counted(SHOWN_TEAMS, 'team')}, so this print holds none of them.`);
  }
  yield;
}

// The sums, each team's with its rank and bar, or its mark and its words.
function* sumsPart(box, results) {
  const { statistic, names, column, sumOf, sheetSumOf } = results;
  add(box, 'h2', 'The sums');
  yield* printTable(box, {
    caption: `${statistic} of each team, with its rank`, names: ['Team', statistic, 'Rank', ''],
    count: names.length, className: 'print-sums', numeric: [1, 2],
  }, (i) => {
    const sum = sumOf(i);
    const sheet = sheetSumOf(i);
    const value = `${column[i]}${sum.mark ? ` ${LACKED}` : ''}${sheet === null ? '' : ` (${inSheet(sheet)})`}`;
    return [teamOf(results, i), value, sum.rank, sum.mark ?? barOf(sum.share)];
  });
  if (names.some((_, i) => sumOf(i).mark)) {
    footnotes(box, [`${LACKED} No real sum: the words beside it say why. A sum that rests on a `
      + 'column its roster lacks is the program\'s default per player.']);
  }
}

// The league table in parts of PRINT_COLUMNS statistics, then what each team's marks mean.
function* tablePart(box, results) {
  const { names, values, headings, order, lacking, columns, sheetSumsOf } = results;
  add(box, 'h2', 'The league table').className = 'print-wide';
  const lackedOf = (team, k) => lackedKeys(lacking[team] ?? '-', columns[k] ?? []);
  for (let from = 0; from < STATISTICS; from += PRINT_COLUMNS) {
    const to = Math.min(STATISTICS, from + PRINT_COLUMNS);
    yield* printTable(box, {
      caption: `Every team against statistics ${from + 1} to ${to}`,
      names: ['Team', ...headings.slice(from, to)], count: order.length, className: 'print-wide',
    }, (at) => {
      const team = order[at];
      const cells = [teamOf(results, team)];
      const sheet = sheetSumsOf(team);
      for (let k = from; k < to; k++) {
        const value = values[team * STATISTICS + k];
        if (lackedOf(team, k).length > 0) cells.push(`${value} ${LACKED}`);
        else cells.push(sheet && sheet[k] !== value ? `${value} (${inSheet(sheet[k])})` : String(value));
      }
      return cells;
    });
  }
  // A team's marked values rest on the columns its roster lacks, which its note names.
  const notes = [];
  for (const team of order) {
    const keys = [...new Set(columns.flatMap((_, k) => lackedOf(team, k)))];
    if (keys.length > 0) notes.push(`${LACKED} ${names[team]}: ${lackedText(keys, lacking[team])}.`);
  }
  if (notes.length > 0) {
    footnotes(box, [`${LACKED} A value so marked rests on a column that its roster lacks: it is `
      + 'the program\'s default per player.', ...notes]);
  }
}

// The first rows of the players' view shown, with the count it holds ({rows, count}, or null
// before the players are shown).
function* playersPart(box, results, players) {
  const { statistic } = results;
  add(box, 'h2', 'The leading players');
  if (!players) {
    add(box, 'p', 'The players were not yet shown when this was printed.');
    return;
  }
  const shown = players.rows.slice(0, PRINT_PLAYERS);
  if (shown.length === 0) {
    add(box, 'p', 'No player matches.');
    return;
  }
  const notes = new Map();
  yield* printTable(box, {
    caption: shown.length < players.count ? `The first ${shown.length} of ${counted(players.count, 'player')} shown, in their order`
      : `The ${counted(players.count, 'player')} shown, in their order`,
    names: ['Rank', 'Player', 'Nationality', 'Team', statistic], count: shown.length, numeric: [0, 4],
  }, (i) => {
    const { rank, name, nat, team, value, totals, mark } = shown[i];
    if (mark) notes.set(team, mark.text);
    return [rank || '–', totals ? `${name} (a totals row)` : name, nat, team,
      mark ? `${value} ${LACKED}` : String(value)];
  });
  footnotes(box, [...notes].map(([team, text]) => `${LACKED} ${team}: ${text}.`));
  if (shown.some(({ totals }) => totals)) {
    footnotes(box, ['A totals row is a spreadsheet\'s line of sums, which the program reads as a '
      + 'player; its values are counted twice.']);
  }
}

// Every finding, each roster's under its name (null before the checks end).
function* findingsPart(box, findings) {
  add(box, 'h2', 'The findings');
  if (findings === null) {
    add(box, 'p', 'The roster checks had not ended when this was printed.');
    return;
  }
  const lines = findings.split('\n').filter((line) => line.includes(', line'));
  if (lines.length === 0) add(box, 'p', 'No roster has a finding.');
  // Each roster's findings stand together, the file's name, a token, before ", line".
  let list = null;
  let roster = null;
  for (let from = 0; from < lines.length; from += PRINT_SLICE) {
    for (const line of lines.slice(from, from + PRINT_SLICE)) {
      const at = line.indexOf(', line');
      const team = line.slice(0, at);
      if (team !== roster) {
        roster = team;
        add(box, 'h3', team);
        list = add(box, 'ul');
      }
      add(list, 'li', line.slice(at + 2));
    }
    yield;
  }
}

// What each part draws, from the run's results and what the part is drawn of.
const DRAWS = {
  head: headPart, sums: sumsPart, table: tablePart, players: playersPart,
  findings: (box, results, findings) => findingsPart(box, findings),
};

// Beyond so many teams the print is drawn only when asked for, and emptied once printed, so
// that a big league does not hold its print or draw it unasked.
export const PRINT_KEPT = 1000;

// Keeps in box the print of the run shown, a part at a time; told(state) hears 'ready' once
// every part asked for is drawn, '' while one is yet to draw or the print is cleared. Returns
// {draw(part, results, of), clear(), finish(), drawn(), printed()}: draws a part anew (results:
// {league, statistic, teams, withTable, at, names, column, values, sumOf, flagOf, sheetSumOf,
// sheetSumsOf, headings, columns, lacking, order}, the run's, and of: the players' view's first
// rows, or the findings' text); empties the print; draws at once what is yet to draw; resolves,
// once every part is drawn, whether the print holds the run; hears that the print is done.
export function printKeeper(box, told) {
  const asked = new Map();  // part: what draws it, as last asked for
  const jobs = new Map();  // part: {steps, fresh, timer}, each part yet to draw
  const waiting = [];
  let kept = true;  // whether the print is drawn unasked and stays once printed
  const resumeAll = (drawn) => { for (const resume of waiting.splice(0)) resume(drawn); };
  // A part is drawn apart from the page, and takes its old copy's place once whole.
  const place = (part, fresh) => {
    fresh.dataset.part = part;
    const old = [...box.children].find((child) => child.dataset.part === part);
    if (old) {
      old.replaceWith(fresh);
      return;
    }
    const later = PARTS.slice(PARTS.indexOf(part) + 1);
    box.insertBefore(fresh, [...box.children].find((child) => later.includes(child.dataset.part)) ?? null);
  };
  const ended = (part) => {
    const { fresh } = jobs.get(part);
    jobs.delete(part);
    place(part, fresh);
    if (jobs.size === 0) {
      told('ready');
      resumeAll(true);
    }
  };
  const step = (part) => {
    const job = jobs.get(part);
    if (job.steps.next().done) ended(part);
    else job.timer = setTimeout(() => step(part), 0);
  };
  const start = (part) => {
    const job = jobs.get(part);
    if (!job.timer) job.timer = setTimeout(() => step(part), 0);
  };
  const queue = (part) => {
    clearTimeout(jobs.get(part)?.timer);
    const fresh = document.createElement('div');
    jobs.set(part, { steps: asked.get(part)(fresh), fresh, timer: 0 });
    told('');
    if (kept) start(part);
  };
  return {
    draw(part, results, of = null) {
      kept = results.teams <= PRINT_KEPT;
      asked.set(part, (fresh) => DRAWS[part](fresh, results, of));
      queue(part);
    },
    clear() {
      for (const { timer } of jobs.values()) clearTimeout(timer);
      jobs.clear();
      asked.clear();
      box.replaceChildren();
      told('');
      resumeAll(false);
    },
    // The browser's print lays out the page as soon as its beforeprint event ends.
    finish() {
      for (const [part, job] of [...jobs]) {
        clearTimeout(job.timer);
        while (!job.steps.next().done);
        ended(part);
      }
    },
    drawn() {
      if (jobs.size === 0) return Promise.resolve(box.childElementCount > 0);
      for (const part of jobs.keys()) start(part);
      return new Promise((resume) => { waiting.push(resume); });
    },
    printed() {
      if (kept) return;
      box.replaceChildren();
      for (const part of asked.keys()) queue(part);
    },
  };
}
