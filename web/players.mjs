// The leading players: every player of a run under its statistic, with its rank, sorted by any
// column and narrowed by a team's or a player's name, saved as CSV. The worker holds the
// players and puts them in order; the page holds them as arrays, and draws the rows in view.
import { cell, csvField, csvName, csvOf, rowsInView, sortHeadings } from './table.mjs';

// The columns, and the worker's order that each sorts by: the rank's is the value's, turned
// round. A text column sorts A to Z first, the value high to low, the rank from 1.
const COLUMNS = [
  { name: 'Rank', by: 'value', down: false, turned: true },
  { name: 'Player', by: 'player', down: false },
  { name: 'Nationality', by: 'nat', down: false },
  { name: 'Team', by: 'team', down: false },
  { name: 'Value', by: 'value', down: true, numeric: true },
];
// The filter waits for a pause in the typing.
const TYPING = 150;

// Returns the players' table in table, which scrolls in view; room is the element between them.
// filter: the input of words to narrow it by; count: where it says how many players it shows;
// ask({by, down, words}) asks the worker for an order, which comes back to ordered(order);
// markOf(team) tells of a value of that team's that rests on columns its roster lacks: {keys,
// text}, the keys and what the mark says. show(players, teamNames, statisticName) shows a run's players, clear()
// empties the table, csv() gives a promise of the CSV.
export function playersTable({
  view, room, table, filter, count, ask, markOf,
}) {
  let players = null;
  let teamNames = [];
  let order = new Int32Array(0);
  let column = 4;
  let down = true;
  let statistic = 'Value';
  let typing = 0;
  const draw = rowsInView({ view, room, table });

  // Each text ends in a line break, which is no part of it.
  const textOf = (text, starts, i) => text.slice(starts[i], starts[i + 1] - 1);
  const nameOf = (i) => textOf(players.names, players.nameAt, i);
  const natOf = (i) => textOf(players.nats, players.natAt, i);
  const rowOf = (at) => {
    const i = order[at];
    const row = document.createElement('tr');
    cell(row, players.rank[i] > 0 ? String(players.rank[i]) : '–', true);
    cell(row, nameOf(i)).className = 'name';
    cell(row, natOf(i));
    cell(row, teamNames[players.team[i]] ?? '').className = 'name';
    const value = String(players.value[i]);
    const td = cell(row, value, true);
    if (players.lacked[i]) {
      // The program's value stays, marked as the default that stands for a missing column.
      td.classList.add('lacked');
      td.title = markOf(players.team[i]).text;
      td.setAttribute('aria-label', `${value}, ${td.title}`);
    }
    return row;
  };
  const shown = () => {
    const all = players ? players.team.length : 0;
    count.textContent = players === null ? ''
      : order.length === all ? `${all.toLocaleString('en')} player${all === 1 ? '' : 's'}.`
        : `${order.length.toLocaleString('en')} of ${all.toLocaleString('en')} players.`;
    draw(order.length, rowOf);
  };
  const heading = () => {
    const names = COLUMNS.map(({ name }, k) => (k === 4 ? statistic : name));
    sortHeadings(table, names, { sorted: column, down, numericFrom: 4 }, (k) => {
      // A second press turns the order round.
      down = k === column ? !down : COLUMNS[k].down;
      column = k;
      heading();
      asked();
    });
    // The rank is a number, set right as its cells are.
    table.tHead.rows[0].cells[0].className = 'n';
  };
  const asked = () => {
    if (players === null) return;
    const { by, turned } = COLUMNS[column];
    ask({ by, down: turned ? !down : down, words: filter.value });
  };
  filter.oninput = () => {
    clearTimeout(typing);
    typing = setTimeout(asked, TYPING);
  };
  heading();

  return {
    show(given, names, statisticName) {
      players = given;
      teamNames = names;
      statistic = statisticName;
      order = given.order;
      column = 4;
      down = true;
      filter.value = '';
      filter.disabled = false;
      heading();
      shown();
    },
    // An order that the worker has put the players in, as last asked.
    ordered(given) {
      order = given;
      view.scrollTop = 0;
      shown();
    },
    clear() {
      players = null;
      order = new Int32Array(0);
      filter.value = '';
      filter.disabled = true;
      clearTimeout(typing);
      shown();
    },
    // The rows in the order shown.
    csv() {
      const [given, list, names] = [players, order, teamNames];
      const heads = [...COLUMNS.map(({ name }, k) => (k === 4 ? statistic : name)), 'Columns missing'];
      return csvOf(heads, list.length, (at) => {
        const i = list[at];
        const keys = given.lacked[i] ? markOf(given.team[i]).keys.join(',') : '';
        return [
          given.rank[i] > 0 ? String(given.rank[i]) : '',
          csvName(textOf(given.names, given.nameAt, i)), csvName(textOf(given.nats, given.natAt, i)),
          csvName(names[given.team[i]] ?? ''), String(given.value[i]), csvField(keys),
        ];
      });
    },
  };
}
