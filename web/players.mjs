// The leading players: every player of a run under its statistic, with its rank, sorted by any
// column and narrowed by a team's or a player's name, saved as CSV. The worker holds the
// players, puts them in order and sends the rows about those in view; the page holds only
// those, so that a league of any size costs it a screenful of rows.
import { cell, rowsInView, sortHeadings } from './table.mjs';

// The columns, and the worker's order that each sorts by: the rank's is the value's, turned
// round. A text column sorts A to Z first, the value high to low, the rank from 1.
const COLUMNS = [
  { name: 'Rank', by: 'value', down: false, turned: true },
  { name: 'Player', by: 'player', down: false },
  { name: 'Nationality', by: 'nat', down: false },
  { name: 'Team', by: 'team', down: false },
  { name: 'Value', by: 'value', down: true },
];
// The filter waits for a pause in the typing.
const TYPING = 150;
// Rows asked for before the first one missing in view.
const BEFORE = 60;

// Returns the players' table in table, which scrolls in view; room is the element between them.
// filter: the input of words to narrow it by; count: where it says how many players it shows;
// sum: where it says the total of their values; joined: the checkbox that joins each player's
// rows across teams; ask({by, down, words, joined}) asks the worker for an order of the
// players, and rows(from, view) for the rows of the worker's view from from on; each answer,
// {count, all, view, from, rows}, with the view's sum where it is new, comes back to show,
// ordered or sliced. clear() empties the table.
export function playersTable({
  view: scroller, room, table, filter, count, sum, joined, ask, rows: askRows,
}) {
  let view = -1;  // the worker's view of the players that is drawn, -1 for none
  let total = 0;
  let all = 0;
  let held = { from: 0, rows: [] };
  let asked = false;  // rows missing in view are asked for
  let column = 4;
  let down = true;
  let statistic = 'Value';
  let typing = 0;
  let joinedView = false;  // whether the view drawn has one row per player, across teams
  const draw = rowsInView({ view: scroller, room, table });

  const rowOf = (at) => {
    const player = held.rows[at - held.from];
    const row = document.createElement('tr');
    if (!player) {
      // Drawn empty until its row comes.
      for (let k = 0; k < COLUMNS.length; k++) cell(row, '');
      if (!asked) {
        asked = true;
        askRows(Math.max(0, at - BEFORE), view);
      }
      return row;
    }
    cell(row, player.rank || '–', true);
    const name = cell(row, player.name);
    name.className = 'name';
    if (player.totals) {
      // A spreadsheet's totals row, which the program counts as a player.
      name.textContent = `${player.name} (a totals row)`;
      name.classList.add('lacked');
    }
    cell(row, player.nat);
    if (joinedView) {
      // A player of several teams lists them on up to two lines, every name in its title.
      const teams = cell(row, '');
      teams.className = 'teams';
      teams.title = player.team;
      const list = document.createElement('div');
      list.textContent = player.team;
      teams.append(list);
    } else {
      cell(row, player.team).className = 'name';
    }
    const value = String(player.value);
    const td = cell(row, value, true);
    if (player.mark) {
      // The program's value stays, marked as the default that stands for a missing column.
      td.classList.add('lacked');
      td.title = player.mark.text;
      td.setAttribute('aria-label', `${value}, ${td.title}`);
      td.tabIndex = 0;
    }
    return row;
  };
  const took = (data) => {
    ({ count: total, all, view } = data);
    held = { from: data.from, rows: data.rows };
    asked = false;
    count.textContent = total === all ? `${all.toLocaleString('en')} player${all === 1 ? '' : 's'}.`
      : `${total.toLocaleString('en')} of ${all.toLocaleString('en')} players.`;
    // A new view tells the total of its values; its slices do not.
    if (data.sum !== undefined) {
      sum.textContent = total === 0 ? 'No player matches.'
        : `The ${total === 1 ? 'player' : `${total.toLocaleString('en')} players`} `
          + `shown: ${statistic} ${data.sum.toLocaleString('en')} in all.`;
    }
  };
  const heading = () => {
    const names = COLUMNS.map(({ name }, k) => (k === 4 ? statistic : name));
    sortHeadings(table, names, { sorted: column, down, numericFrom: 4 }, (k) => {
      // A second press turns the order round.
      down = k === column ? !down : COLUMNS[k].down;
      column = k;
      heading();
      order();
    });
    // The rank is a number, set right as its cells are.
    table.tHead.rows[0].cells[0].className = 'n';
  };
  const order = () => {
    if (view < 0) return;
    const { by, turned } = COLUMNS[column];
    ask({ by, down: turned ? !down : down, words: filter.value, joined: joined.checked });
  };
  filter.oninput = () => {
    clearTimeout(typing);
    typing = setTimeout(order, TYPING);
  };
  joined.onchange = order;
  heading();

  return {
    // A run's players, under the name of its statistic.
    show(data, statisticName) {
      statistic = statisticName;
      column = 4;
      down = true;
      filter.value = '';
      filter.disabled = false;
      joined.checked = false;
      joined.disabled = false;
      joinedView = false;
      table.classList.remove('joined');
      heading();
      took(data);
      scroller.scrollTop = 0;
      draw(total, rowOf);
    },
    // The players in the order asked for; the worker answers orders in the order asked.
    ordered(data) {
      joinedView = joined.checked;
      table.classList.toggle('joined', joinedView);
      took(data);
      scroller.scrollTop = 0;
      draw(total, rowOf);
    },
    // Rows of the view drawn, as asked for.
    sliced(data) {
      if (data.view !== view) return;
      took(data);
      draw(total, rowOf);
    },
    // Asks again for the rows in view, which the roster checks have marked since.
    refresh() {
      if (view >= 0) askRows(held.from, view);
    },
    clear() {
      view = -1;
      took({ count: 0, all: 0, view: -1, from: 0, rows: [] });
      count.textContent = '';
      sum.textContent = '';
      filter.value = '';
      filter.disabled = true;
      joined.disabled = true;
      joinedView = false;
      table.classList.remove('joined');
      clearTimeout(typing);
      draw(0, rowOf);
    },
    statistic: () => statistic,
    // The worker's view that is drawn, -1 for none.
    viewId: () => view,
  };
}
