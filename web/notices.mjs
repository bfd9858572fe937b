// What the page says in plain words around a run: notices above the results, the check of the
// picked files before any run, and what a failed run means.
import { counted } from './console.mjs';

// Appends a notice of text to box; plain, it is no warning.
export function notice(box, text, plain = false) {
  const p = document.createElement('p');
  p.className = plain ? 'note' : 'notice';
  p.textContent = text;
  box.append(p);
  return p;
}

// Names quoted longer than this are shortened in the middle.
const LONGEST = 200;

// Returns a name of a file or a column set apart for direction, so that the direction marks it
// holds reach no further than it: isolates around it, as many as close what it opens and are
// not closed by what it closes. A name over LONGEST characters, or cut from one of length
// bytes, is shortened in the middle, and its length said.
export function named(name, length = 0) {
  let text = name;
  let said = '';
  const characters = [...name];
  if (length > new TextEncoder().encode(name).length) {
    text = `${characters.slice(0, LONGEST).join('')}…`;
    said = ` (${counted(length, 'byte')})`;
  } else if (characters.length > LONGEST) {
    text = `${characters.slice(0, LONGEST / 2).join('')}…${characters.slice(-LONGEST / 2).join('')}`;
    said = ` (${counted(characters.length, 'character')})`;
  }
  let open = 0;
  let stray = 0;
  for (const c of text) {
    if (c >= '\u2066' && c <= '\u2068') open++;
    else if (c === '\u2069' && open > 0) open--;
    else if (c === '\u2069') stray++;
  }
  return `${'\u2068'.repeat(1 + stray)}${text}${'\u2069'.repeat(1 + open)}${said}`;
}

// Shows in box what will go wrong with the picked files (paths: their paths in the folder),
// before any run: no team list, one in a subfolder, names that open no picked file and names
// that a space has split. survey is the worker's count of the list's names (count null when
// there is no list to read), the first of the names that open nothing, {name, length} each,
// and the picked files' names that the list splits, {whole, parts}. Returns false when there
// is nothing to run.
export function checkPicked(box, paths, survey) {
  box.replaceChildren();
  if (survey.count === null) {
    const below = paths.filter((path) => /(^|\/)teams\.dir$/i.test(path) && path.includes('/'));
    if (below.length > 0) {
      const folder = below[0].slice(0, below[0].lastIndexOf('/'));
      notice(box, `The team list teams.dir is in the folder ${named(folder)}, not at the top of `
        + `what you picked. Pick the folder ${named(folder)} itself instead.`);
    } else {
      notice(box, 'The picked files hold no teams.dir, the team list, so there is nothing to add '
        + 'up. Pick the league folder: the one that holds teams.dir and the rosters.');
    }
    return false;
  }
  if (survey.unmatched.length > 0) {
    const more = survey.unmatchedCount - survey.unmatched.length;
    const names = survey.unmatched.map(({ name, length }) => named(name, length)).join(', ');
    notice(box, `${counted(survey.unmatchedCount, 'name')} in teams.dir ${survey.unmatchedCount === 1 ? 'matches' : 'match'} no `
      + `picked file: ${names}${more > 0 ? ` and ${counted(more, 'more')}` : ''}. `
      + 'The run will stop at the first of them.');
  }
  for (const { whole, parts } of survey.split) {
    const [last, ...before] = [...parts].reverse().map((part) => named(part));
    notice(box, `teams.dir separates names by white space, so ${named(whole)} is read as `
      + `${['two', 'three', 'four'][parts.length - 2]} names, ${before.reverse().join(', ')} and ${last}.`);
  }
  return true;
}

const MESSAGES = [
  [/Failed to open file (.*)$/s, (name, length) => `the page could not open ${named(name, length)}: `
    + 'no picked file has that name, or it is a folder, or the browser could not read it'],
  [/Error ! Unable to open file teams\.dir$/, () => 'teams.dir, the team list, could not be read'],
  [/Error ! Unable to open file quorvel\.txt$/, () => 'quorvel.txt could not be made'],
  [/Error ! Unable to write file quorvel\.txt$/, () => 'quorvel.txt could not be written'],
  [/Input Error !!$/, () => 'the statistic was not taken'],
];

// Returns in plain words what a run that failed stopped at, from the line of the program's
// console before "Press Enter." ({text, length}: its start and its length in bytes), and what
// the sums then hold: teams, how many there are.
export function failureOf(line, teams) {
  let what = 'the program stopped at a failure';
  for (const [pattern, said] of MESSAGES) {
    const found = pattern.exec(line?.text ?? '');
    if (found) {
      // A name, where the message has one, ends the line, so its length is the line's less
      // the bytes before it.
      const name = found[1] ?? '';
      const before = found.input.slice(0, found.input.length - name.length);
      what = said(name, line.length - new TextEncoder().encode(before).length);
      break;
    }
  }
  const held = teams === 0 ? 'No team was summed, and quorvel.txt holds no team.'
    : `The sums and the league table shown are those of the ${counted(teams, 'team')} before `
      + 'it, which is what quorvel.txt holds.';
  return `The run stopped: ${what}. ${held}`;
}

// The kind of finding that tells of header names that are no key, which change no sum.
const IGNORED = 3;

// Shows in list the findings of the roster checks, each with its file, line and reason: those
// that may make a sum wrong, and apart from them the header names that the program ignores; in
// box a notice that counts the rosters of each kind and links to the list. findings are the
// first of count, {team, line, kind, what} each, what's odd pieces quoted from the roster;
// wrong and ignoring count the rosters of each kind; all is every finding as text, to save.
export function showFindings(box, list, { findings, count, wrong, ignoring, all }, save) {
  list.replaceChildren();
  list.hidden = count === 0;
  if (count === 0) return;
  const has = (rosters, what) => `${counted(rosters, 'roster')} ${rosters === 1 ? 'has' : 'have'} ${what}`;
  const p = notice(box, wrong === 0
    ? `${has(ignoring, 'columns that the program does not read')}, which change no sum. `
    : `${has(wrong, `rows or columns that may make ${wrong === 1 ? 'its' : 'their'} sums wrong`)}${ignoring > 0 ? `, and ${counted(ignoring, 'other roster')} only columns that the program does not read` : ''}. `, wrong === 0);
  const link = document.createElement('a');
  link.href = '#findings';
  link.textContent = `See the ${counted(count, 'finding')}.`;
  p.append(link);
  const lists = [];
  for (const [title, ignored] of [['What may make the sums wrong', false],
    ['Columns the program does not read', true]]) {
    const shown = findings.filter(({ kind }) => (kind === IGNORED) === ignored);
    if (shown.length === 0) continue;
    const heading = document.createElement('h3');
    heading.textContent = title;
    heading.tabIndex = -1;
    const items = document.createElement('ul');
    for (const { team, line, what } of shown) {
      const item = document.createElement('li');
      item.textContent = `${named(team)}, line ${line.toLocaleString('en')}: `
        + `${what.map((piece, i) => (i % 2 ? named(piece) : piece)).join('')}`;
      items.append(item);
    }
    lists.push(heading, items);
  }
  link.onclick = (event) => {
    event.preventDefault();
    lists[0].scrollIntoView();
    lists[0].focus({ preventScroll: true });
  };
  const more = count - findings.length;
  const after = document.createElement('p');
  after.textContent = `${more > 0 ? `And ${more.toLocaleString('en')} more, which the saved findings hold. ` : ''}`
    + 'The program sums the rows as they stand; the findings change no sum. ';
  const button = document.createElement('button');
  button.id = 'save-findings';
  button.textContent = 'Save the findings';
  button.onclick = () => save(all, 'quorvel-findings.txt', 'text/plain');
  after.append(button);
  list.append(...lists, after);
}
