// The results on paper: a copy of every result of the run shown as plain tables, which only a
// print shows, drawn a slice of rows at a time so that the page's thread stays free for the
// print that follows.
import { counted } from './console.mjs';
import { STATISTICS } from './shared.mjs';
import { SHOWN_TEAMS } from './fields.mjs';
import { inSheet } from './findings.mjs';

// Rows drawn in one task.
const PRINT_SLICE = 250;
// Players printed, of the view shown.
export const PRINT_PLAYERS = 100;
// Statistics in each part of the printed league table, so that a part and its Team column fit
// the width of a landscape page.
const PRINT_COLUMNS = 13;

const pause = () => new Promise((resume) => { setTimeout(resume, 0); });

// Appends to parent a new element of tag holding text, and returns it.
function add(parent, tag, text = '') {
  const node = document.createElement(tag);
  node.textContent = text;
  parent.append(node);
  return node;
}

// Appends to box a table under caption with a heading row of names, numbers in the columns
// numeric (all but the first where not given), and count rows, rowOf(i) giving the i-th row's
// cells, texts or nodes; the rows are drawn a slice at a time. Resolves false once wanted() is
// not.
async function printTable(box, { caption, names, count, className = '', numeric = null }, rowOf, wanted) {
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
    await pause();
    if (!wanted()) return false;
  }
  return true;
}

// A bar drawn as a border, which prints without the browser's background graphics.
function barOf(share) {
  const bar = document.createElement('span');
  bar.className = 'print-bar';
  bar.style.width = `${100 * share}%`;
  return bar;
}

// Fills box with the results to print, and resolves true once drawn, or false once wanted()
// is not: {league, statistic, teams, withTable, names, column, values, sumOf, headings, order,
// players, findings, sheetSumOf, sheetSumsOf, at}: the league folder's name, the statistic's name, the count of teams summed,
// whether the page shows their sums, the teams' names, their sums of the statistic and of every
// statistic, each
// team's {rank, mark, share, flag} as the sums show it, the statistics' names, the league
// table's order, the first rows of the players' view with their count ({rows, count}, or null
// before they are shown), every finding as text (null before the checks end), and a team's
// sheet's sum of the statistic where it differs (or null), its sheet's sums of every one, and
// when the run began (Date.now()).
export async function printOut(box, results, wanted) {
  const { league, statistic, teams, withTable, names, values, sumOf, headings, order } = results;
  box.replaceChildren();
  add(box, 'h1', `quorvel: ${league}`);
  add(box, 'p', `${statistic} of ${counted(teams, 'team')}, summed on `
    + `${new Date(results.at ?? Date.now()).toLocaleDateString('en', { dateStyle: 'long' })}.`);
  if (!withTable) {
    add(box, 'p', 'The sums are in quorvel.txt: the page shows no sums, league table or players '
      + `for a league of over ${counted(SHOWN_TEAMS, 'team')}, so this print holds none of them.`);
    return true;
  }
  add(box, 'h2', 'The sums');
  const sums = await printTable(box, {
    caption: `${statistic} of each team, with its rank`, names: ['Team', statistic, 'Rank', ''],
    count: names.length, className: 'print-sums', numeric: [1, 2],
  }, (i) => {
    const sum = sumOf(i);
    const team = sum.flag ? `${names[i]} (${counted(sum.flag.wrong, 'finding')})` : names[i];
    const sheet = results.sheetSumOf?.(i) ?? null;
    const value = `${results.column[i]}${sheet === null ? '' : ` (${inSheet(sheet)})`}`;
    return [team, value, sum.rank, sum.mark ?? barOf(sum.share)];
  }, wanted);
  if (!sums) return false;
  add(box, 'h2', 'The league table').className = 'print-wide';
  for (let from = 0; from < STATISTICS; from += PRINT_COLUMNS) {
    const to = Math.min(STATISTICS, from + PRINT_COLUMNS);
    const drawn = await printTable(box, {
      caption: `Every team against statistics ${from + 1} to ${to}`,
      names: ['Team', ...headings.slice(from, to)], count: order.length, className: 'print-wide',
    }, (at) => {
      const team = order[at];
      const cells = [names[team]];
      const sheet = results.sheetSumsOf?.(team) ?? null;
      for (let k = from; k < to; k++) {
        const value = values[team * STATISTICS + k];
        cells.push(sheet && sheet[k] !== value ? `${value} (${inSheet(sheet[k])})` : String(value));
      }
      return cells;
    }, wanted);
    if (!drawn) return false;
  }
  add(box, 'h2', 'The leading players');
  const { players } = results;
  if (!players) {
    add(box, 'p', 'The players were not yet shown when this was printed.');
  } else {
    const shown = players.rows.slice(0, PRINT_PLAYERS);
    const drawn = await printTable(box, {
      caption: shown.length < players.count ? `The first ${shown.length} of ${counted(players.count, 'player')} shown, in their order`
        : `The ${counted(players.count, 'player')} shown, in their order`,
      names: ['Rank', 'Player', 'Nationality', 'Team', statistic], count: shown.length, numeric: [0, 4],
    }, (i) => {
      const { rank, name, nat, team, value } = shown[i];
      return [rank || '–', name, nat, team, String(value)];
    }, wanted);
    if (!drawn) return false;
  }
  add(box, 'h2', 'The findings');
  const { findings } = results;
  if (findings === null) {
    add(box, 'p', 'The roster checks had not ended when this was printed.');
    return true;
  }
  const lines = findings.split('\n').filter(Boolean);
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
    await pause();
    if (!wanted()) return false;
  }
  return true;
}
