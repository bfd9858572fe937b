// A team's roster as the program read it, opened in place under the table whose team name was
// pressed: every line with what the reader took it as, the roster's findings at their lines,
// and the total, which is the team's sum.
import { cell } from './table.mjs';
import { named } from './notices.mjs';
import { counted } from './console.mjs';
import { helpLink, helpOf } from './guide.mjs';
import { FINDING, LAYOUT_LINES, LINE, LISTED, UNREADABLE } from './shared.mjs';

// A roster of more lines than the engine lists (LAYOUT_LINES) shows its players and the lines
// with findings only. What the engine says a line that is no player is: LINE.

// Appends to body a row of the line's number and of cells, each a text or [text, numeric];
// returns the row.
function lineRow(body, line, cells, className = '') {
  const row = document.createElement('tr');
  if (className) row.className = className;
  cell(row, line === null ? '' : String(line), true);
  for (const item of cells) {
    const [text, numeric] = Array.isArray(item) ? item : [item, false];
    cell(row, text, numeric);
  }
  body.append(row);
  return row;
}

// Returns what a line that is no player was taken as.
function whyNot({ kind, values }) {
  if (kind === LINE.separator) return 'the separator line, skipped';
  if (kind === LINE.pastLastPlayer) return 'not read: it comes after player 51, the last that a team holds, '
    + 'and no line after it is read';
  return values === 0 ? 'a blank line' : `not a player: ${values} value${values === 1 ? '' : 's'}, `
    + 'and a player needs 19';
}

// Returns what the rows say of the team list where it has changed since the run: the rows are
// those of the name that the run read, wherever the list names it now.
function listNote(listed, name, changedSincePick) {
  if (listed === LISTED.elsewhere) {
    return ` teams.dir has changed since the run: it lists ${named(name)} at another place now.`;
  }
  if (listed === LISTED.gone) {
    return ` teams.dir no longer lists ${named(name)}, so the next run will not sum it.`;
  }
  if (listed === LISTED.noList) {
    return changedSincePick
      ? ' The browser could not read teams.dir: it has changed since it was picked. Pick the '
        + 'folder again to see the list as it is now.'
      : ' teams.dir could not be read: it may have been moved or deleted since the run.';
  }
  return '';
}

// Returns the team's rows, opened one team at a time. request(team) asks the worker for a
// team's rows as its roster is now, and returns the promise of them (null when they no longer
// belong to the run shown); markOf(team) tells of a sum that rests on a column its roster
// lacks, {keys, text}, as in the sums; closed(team, where) hears that the rows have closed,
// but for close(true); changedSincePick() whether a file that the browser refuses has changed
// since its pick. open(team, name, where, anchor, sum, statistic) opens them after anchor,
// where naming the table whose button opened them, or closes them when open there already.
export function teamRows({ request, markOf, closed, changedSincePick }) {
  let opened = null;  // {team, where, panel, sum, statistic}

  // Closes the rows; quietly, when the page clears them with everything else.
  const close = (quietly = false) => {
    if (!opened) return;
    const { team, where, panel } = opened;
    opened = null;
    panel.remove();
    if (!quietly) closed(team, where);
  };

  const open = (team, name, where, anchor, sum, statistic) => {
    if (opened && opened.team === team && opened.where === where) {
      close();
      return;
    }
    close(true);
    const panel = document.createElement('div');
    panel.className = 'team-rows';
    panel.setAttribute('role', 'region');
    panel.setAttribute('aria-label', `${name}: the rows as the program read them`);
    const heading = document.createElement('h3');
    heading.textContent = `${named(name)}, as the program read it`;
    heading.tabIndex = -1;
    const shut = document.createElement('button');
    shut.type = 'button';
    shut.textContent = 'Close the rows';
    shut.onclick = () => close();
    const said = document.createElement('p');
    said.textContent = 'Reading the roster…';
    panel.append(heading, said, shut);
    panel.onkeydown = (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
      }
    };
    anchor.after(panel);
    const asked = { team, name, where, panel, sum, statistic, said };
    opened = asked;
    // Rows that would open low in the window, as on a phone, or out of it, open with their
    // heading at its top; others open where they are, the table still in view.
    heading.focus({ preventScroll: true });
    const top = panel.getBoundingClientRect().top;
    if (top < 0 || top > window.innerHeight / 2) panel.scrollIntoView({ block: 'start' });
    // The answer is shown only in the panel that asked for it, while it is open; a failure to
    // show it is told there too.
    request(team).then((answer) => {
      if (opened === asked && answer) show(answer);
    }).catch((error) => {
      if (opened === asked && !error.superseded) said.textContent = `The roster could not be read (${error.message}).`;
    });
  };

  const show = ({ status, rows }) => {
    const { team, panel, sum, statistic, said, name } = opened;
    const note = listNote(rows.listed, name, changedSincePick());
    if (status === UNREADABLE) {
      said.textContent = (changedSincePick()
        ? 'The browser could not read the roster: it has changed since it was picked. Pick the '
          + 'folder again to see it as it is now, and run it again.'
        : 'The roster could not be read: it may have been moved or deleted since the run.') + note;
      return;
    }
    if (status !== 0) {
      said.textContent = 'The roster could not be opened: it may have been moved or deleted since '
        + `the run.${note}`;
      return;
    }
    const mark = markOf(team);
    // A finding stands at its first line, and names its others.
    const findingsAt = new Map();
    const totals = new Set();
    for (const finding of rows.findings) {
      if (!findingsAt.has(finding.line)) findingsAt.set(finding.line, []);
      const what = finding.what.map((piece, k) => (k % 2 ? named(piece) : piece)).join('');
      findingsAt.get(finding.line).push([finding.lines.startsWith('lines')
        ? `Finding, ${finding.lines}: ${what}` : `Finding: ${what}`, finding.kind]);
      if (finding.kind === FINDING.totalsRow) totals.add(finding.line);
    }
    // Past LAYOUT_LINES lines only the players and the lines with findings are shown.
    const all = rows.count <= LAYOUT_LINES;
    const entries = [{ line: 1, header: true }];
    for (const other of rows.lines) {
      if (all || findingsAt.has(other.line)) entries.push({ line: other.line, other });
    }
    for (const player of rows.players) entries.push({ line: player.line, player });
    const listed = new Set(entries.map(({ line }) => line));
    for (const line of findingsAt.keys()) if (!listed.has(line)) entries.push({ line });
    entries.sort((a, b) => a.line - b.line);

    const table = document.createElement('table');
    table.className = 'read-rows';
    const caption = document.createElement('caption');
    caption.textContent = `Every line of ${named(name)} with what the program took it as, `
      + `and each player's ${statistic}`;
    table.append(caption);
    const head = table.createTHead().insertRow();
    for (const [text, numeric] of [['Line', true], ['Read as', false], ['Player', false],
      ['Nationality', false], [statistic, true]]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = text;
      if (numeric) th.className = 'n';
      head.append(th);
    }
    const body = table.createTBody();
    let shownLines = 0;
    for (const { line, header, other, player } of entries) {
      shownLines++;
      if (header) {
        // A name is read as the key that it is, exactly.
        const keys = rows.names.map(({ key, name: text }) => (key === '-' ? `${named(text)} (not read)`
          : named(key)));
        const past = rows.header - rows.names.length;
        const beyond = past > 0 ? `, and ${past} more past the 31 names that the program reads` : '';
        const text = `the header, each name the key of the column that it is read as: ${keys.join(', ')}${beyond}`;
        lineRow(body, line, [text]).cells[1].colSpan = 4;
      } else if (other) {
        lineRow(body, line, [whyNot(other)]).cells[1].colSpan = 4;
      } else if (player) {
        const row = lineRow(body, line, [totals.has(line) ? 'a player, though it looks like the totals row' : 'a player',
          player.name, player.nat, [String(player.value), true]]);
        if (mark.keys.length > 0) {
          row.cells[4].classList.add('lacked');
          row.cells[4].title = mark.text;
        }
      } else {
        lineRow(body, line, ['a line with a finding']).cells[1].colSpan = 4;
      }
      for (const [what, kind] of findingsAt.get(line) ?? []) {
        const said = lineRow(body, null, [what], 'finding').cells[1];
        said.colSpan = 4;
        said.append(' ', helpLink(helpOf(kind)));
      }
    }
    const past = rows.lines.find(({ kind }) => kind === LINE.pastLastPlayer);
    if (past && all && rows.count > past.line) {
      const rest = rows.count > past.line + 1 ? `lines ${past.line + 1} to ${rows.count}` : `line ${rows.count}`;
      lineRow(body, null, [`${rest}: not read either`]).cells[1].colSpan = 4;
    }
    if (!all) {
      const others = rows.count - shownLines;
      lineRow(body, null, [`and ${others.toLocaleString('en')} other line${others === 1 ? '' : 's'}, `
        + 'no player and with no finding, not shown']).cells[1].colSpan = 4;
    }
    const foot = table.createTFoot();
    lineRow(foot, null, [
      rows.sum === sum ? `Total of ${counted(rows.players.length, 'player')}: the team's sum in the sums table`
        : `Total of ${counted(rows.players.length, 'player')}, not the ${sum} of the sums table: the roster `
          + 'has changed since the run, so run it again',
      '', '', [String(rows.sum), true]], 'total');
    said.textContent = `${rows.count.toLocaleString('en')} line${rows.count === 1 ? '' : 's'}, `
      + `${rows.players.length} player${rows.players.length === 1 ? '' : 's'} read.${note}`;
    panel.append(table);
  };

  return {
    open,
    close,
    isOpen: (team, where) => Boolean(opened && opened.team === team && opened.where === where),
  };
}
