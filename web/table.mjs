// The league table: every team against every statistic, sorted by any column, saved as CSV.
// Only the rows in view, and a margin about them, are in the page; scrolling draws the others
// as they come into view, so that a league of any size costs the page a screenful of rows.
import { csvField, csvName, csvOf, lackedKeys, lackedText } from './fields.mjs';
import { STATISTICS } from './shared.mjs';
import { counted } from './console.mjs';
import { inSheet } from './findings.mjs';

// Rows drawn above and below those in view, so that a quick scroll shows no gap.
const MARGIN = 30;

// Appends to row a cell of text, set right for a number; returns the cell.
export function cell(row, text, numeric) {
  const td = document.createElement('td');
  td.textContent = text;
  if (numeric) td.className = 'n';
  row.append(td);
  return td;
}

// Fills the heading row of table with a button for each name, numeric from column numericFrom
// on, that sorts by its column: sortBy(column) on a press, focus staying on the column's button.
// The heading's cell of column sorted carries the order for screen readers (down: descending).
export function sortHeadings(table, names, { sorted, down, numericFrom }, sortBy) {
  const head = table.tHead.rows[0];
  head.replaceChildren();
  names.forEach((name, column) => {
    const th = document.createElement('th');
    th.scope = 'col';
    if (column >= numericFrom) th.className = 'n';
    if (column === sorted) th.setAttribute('aria-sort', down ? 'descending' : 'ascending');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'sort';
    button.textContent = name;
    th.append(button);
    th.onclick = () => {
      sortBy(column);
      head.cells[column].querySelector('button').focus();
    };
    head.append(th);
  });
}

// Appends to row a cell holding the name of the list's team-th team as a button that opens or
// closes its rows: open() on a press; expanded when they are open.
export function teamCell(row, name, team, expanded, open) {
  const td = cell(row, '');
  td.className = 'team';
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'team-rows';
  button.textContent = name;
  button.dataset.team = String(team);
  button.setAttribute('aria-expanded', String(expanded));
  button.onclick = open;
  td.append(button);
  return td;
}

// Puts in a team's cell td, where its findings may make its sum wrong (flag: {wrong, place}),
// the count of them after its name as a link to the first; returns td.
export function flagCell(td, flag) {
  if (flag) {
    const link = document.createElement('a');
    link.className = 'flag';
    link.href = `#${flag.place ?? 'findings'}`;
    link.textContent = counted(flag.wrong, 'finding');
    td.append(link);
  }
  return td;
}

// Keeps in body (a table's tBodies[0]) only the rows of a list that are in view in view, the
// element that scrolls, plus a margin; room, between view and the table, is sized to hold every
// row. Returns draw(count, rowOf, again): shows a list of count rows, rowOf(i) making the i-th,
// redrawing those in view already only when again is true. The table tells screen readers how
// many rows it has, and each row drawn its place, the heading's row counted.
export function rowsInView({ view, room, table }) {
  const body = table.tBodies[0];
  let count = 0;
  let rowOf = null;
  let rowHeight = 0;
  let first = -1;
  let last = -1;
  let pending = false;
  const draw = (again) => {
    pending = false;
    table.setAttribute('aria-rowcount', String(count + 1));
    if (count === 0) {
      body.replaceChildren();
      room.style.height = '';
      room.style.paddingTop = '';
      first = -1;
      return;
    }
    const numbered = (i) => {
      const row = rowOf(i);
      row.setAttribute('aria-rowindex', String(i + 2));
      return row;
    };
    if (rowHeight === 0) {
      body.replaceChildren(numbered(0));
      rowHeight = body.rows[0].getBoundingClientRect().height || 24;
    }
    const inView = Math.ceil(view.clientHeight / rowHeight) + 1;
    const top = Math.floor(view.scrollTop / rowHeight);
    const from = Math.max(0, Math.min(top, count - inView) - MARGIN);
    const to = Math.min(count, top + inView + MARGIN);
    if (!again && from === first && to === last) return;
    first = from;
    last = to;
    const rows = document.createDocumentFragment();
    for (let i = from; i < to; i++) rows.append(numbered(i));
    body.replaceChildren(rows);
    // A view whose rows are drawn taller or shorter than before is measured anew.
    const height = body.rows[0].getBoundingClientRect().height;
    if (height > 0 && Math.abs(height - rowHeight) > 0.5) {
      rowHeight = height;
      draw(true);
      return;
    }
    // A list drawn whole needs no room beyond its own.
    const whole = from === 0 && to === count;
    const head = table.tHead.getBoundingClientRect().height;
    room.style.paddingTop = whole ? '' : `${from * rowHeight}px`;
    room.style.height = whole ? '' : `${head + count * rowHeight}px`;
  };
  view.addEventListener('scroll', () => {
    if (!pending) {
      pending = true;
      requestAnimationFrame(() => draw(false));
    }
  });
  return (rows, makeRow, again = true) => {
    count = rows;
    rowOf = makeRow;
    draw(again);
  };
}

// Returns the league table in table, which scrolls in view, under the heading names; room is
// the element between them, sized to hold every row. show(names, values, lacking, of) shows the
// teams of the run of, with each team's sums in a row of values; clear(sorted) empties it, and
// where sorted, goes back to list order; csv() gives a promise of the CSV. rows: {isOpen(team),
// open(team, of)}, the teams' rows that a team's name opens, of the run that drew it; flagOf(team) its
// findings that may make its sums wrong, as flagCell takes them, and checked() whether the
// checks have ended; sorted() hears each new order.
export function leagueTable({
  view, room, table, headings, listOrder, rows, flagOf, checked, sheetOf = () => null, sorted = () => {},
}) {
  let names = [];
  let values = new Float64Array(0);
  let lacking = [];
  let shownOf = null;
  let columns = [];
  let order = new Uint32Array(0);
  let sortColumn = -1;  // -1: list order; 0: Team; k: the k-th statistic
  let sortDown = false;
  const collator = new Intl.Collator();
  const show = rowsInView({ view, room, table });

  const rowOf = (i) => {
    const team = order[i];
    const row = document.createElement('tr');
    const [flag, of, sheets] = [flagOf(team), shownOf, sheetOf(team)];
    flagCell(teamCell(row, names[team], team, rows.isOpen(team), () => rows.open(team, of)), flag);
    for (let k = 0; k < STATISTICS; k++) {
      const value = String(values[team * STATISTICS + k]);
      const td = cell(row, value, true);
      const lacked = lackedKeys(lacking[team] ?? '-', columns[k] ?? []);
      const sheet = sheets?.[k];
      if (lacked.length > 0) {
        // The program's value stays, marked as the default that stands for a missing column.
        td.classList.add('lacked');
        td.title = flag?.mark || lackedText(lacked, lacking[team]);
      } else if (sheet !== undefined && sheet !== values[team * STATISTICS + k]) {
        // So does a value that the roster's sheet sums otherwise, marked with the sheet's.
        td.classList.add('sheet');
        td.title = inSheet(sheet);
      }
      if (td.title) {
        td.setAttribute('aria-label', `${value}, ${td.title}`);
        td.tabIndex = 0;
      }
    }
    return row;
  };
  const draw = () => show(names.length, rowOf);

  // Ties keep list order: the sort is stable. Sums that stand for a missing column go last
  // either way, as they are no real values.
  const sort = () => {
    const list = Array.from({ length: names.length }, (_, i) => i);
    if (sortColumn >= 0) {
      const k = sortColumn - 1;
      const sign = sortDown ? -1 : 1;
      const lacked = Uint8Array.from(list, (team) => (k >= 0
        && lackedKeys(lacking[team] ?? '-', columns[k] ?? []).length > 0 ? 1 : 0));
      list.sort(sortColumn === 0
        ? (a, b) => sign * collator.compare(names[a], names[b])
        : (a, b) => lacked[a] - lacked[b]
          || sign * (values[a * STATISTICS + k] - values[b * STATISTICS + k]));
    }
    order = Uint32Array.from(list);
  };

  const sortBy = (column) => {
    // Team first A to Z, a statistic first high to low; a second press turns the order round.
    sortDown = column === sortColumn ? !sortDown : column > 0;
    sortColumn = column;
    heading();
    sort();
    draw();
    sorted();
  };

  // Each heading is a button, so that the table sorts by keyboard too.
  function heading() {
    sortHeadings(table, ['Team', ...headings], {
      sorted: sortColumn, down: sortDown, numericFrom: 1,
    }, sortBy);
    listOrder.disabled = sortColumn < 0;
  }
  // The button goes once pressed, so focus goes to the first heading's.
  listOrder.onclick = () => {
    sortColumn = -1;
    sortDown = false;
    heading();
    sort();
    draw();
    sorted();
    table.tHead.querySelector('button').focus();
  };

  heading();
  return {
    show(teamNames, teamValues, teamLacking, of) {
      names = teamNames;
      values = teamValues;
      lacking = teamLacking;
      shownOf = of;
      sort();
      draw();
    },
    clear(sorted = false) {
      names = [];
      values = new Float64Array(0);
      lacking = [];
      shownOf = null;
      order = new Uint32Array(0);
      if (sorted) {
        sortColumn = -1;
        sortDown = false;
        heading();
      }
      draw();
    },
    setHeadings(list, keys) {
      headings = list;
      columns = keys;
      heading();
    },
    // Redraws the rows in view, as a team's rows open or close.
    redraw: draw,
    // The teams in the order shown.
    order: () => order,
    // The rows in the order shown, each with the keys whose defaults its sums rest on, and the
    // count of its findings that may make them wrong, once the checks have ended.
    csv() {
      const [rows, sums, shown, missing, flags] = [names, values, order, lacking, checked()];
      return csvOf(['Team', ...headings, 'Columns missing', 'Findings', 'Sheet\'s sums'], shown.length, (at) => {
        const team = shown[at];
        const row = [csvName(rows[team])];
        for (let k = 0; k < STATISTICS; k++) row.push(String(sums[team * STATISTICS + k]));
        const keys = (missing[team] ?? '-').split(' ')[0];
        // The statistics whose sum the roster's sheet makes otherwise, each with the sheet's.
        const sheet = flags ? sheetOf(team) : null;
        let apart = '';
        for (let k = 0; sheet && k < STATISTICS; k++) {
          if (sheet[k] !== sums[team * STATISTICS + k]) apart += `${apart ? '; ' : ''}${headings[k]} ${sheet[k]}`;
        }
        row.push(csvField(keys === '-' ? '' : keys), flags ? String(flagOf(team)?.wrong ?? 0) : '',
          csvField(apart));
        return row;
      });
    },
  };
}
