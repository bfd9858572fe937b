// What the page says in plain words around a run: notices above the results, the check of the
// picked files before any run, and what a failed run means.
import { counted } from './console.mjs';
import { listed } from './fields.mjs';
import { helpLink, helpOf } from './guide.mjs';
import { sumsDiffer } from './findings.mjs';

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

// Whether a and b differ by one letter: one put in, left out or put in place of another.
function oneLetterApart(a, b) {
  if (Math.abs(a.length - b.length) > 1 || a === b) return false;
  let [i, j] = [0, 0];
  while (i < a.length && j < b.length && a[i] === b[j]) [i, j] = [i + 1, j + 1];
  if (a.length === b.length) return a.slice(i + 1) === b.slice(j + 1);
  return a.length > b.length ? a.slice(i + 1) === b.slice(j) : a.slice(i) === b.slice(j + 1);
}

// A path without the extension of its last part, if it has one.
const withoutExtension = (path) => path.replace(/(?<=[^/])\.[^./]*$/, '');

// Returns the one picked file that a name which opens nothing was likely meant to name: the
// only one whose name differs from it but by an extension, letter case aside, or else the only
// one a letter away from it, where the name is not so short that a letter makes another name
// of it; or null. keys: the picked paths in lower case, and bares the same without extensions.
function meantFile(name, paths, { keys, bares }) {
  const key = name.replaceAll('\\', '/').toLowerCase();
  const bare = withoutExtension(key);
  // The one path that test finds, stopping at a second.
  const only = (test) => {
    let found = -1;
    for (let i = 0; i < keys.length; i++) {
      if (!test(i)) continue;
      if (found >= 0) return null;
      found = i;
    }
    return found < 0 ? null : paths[found];
  };
  return only((i) => keys[i] !== key && bares[i] === bare)
    ?? (bare.slice(bare.lastIndexOf('/') + 1).length >= 3 ? only((i) => oneLetterApart(keys[i], key)) : null);
}

// Returns the names of the team list that open nothing but match a picked file without its
// extension, letter case aside, each with that file's name: [[name, file]], as the mended
// league lists them. paths and survey as checkPicked takes them.
export function listRenames(paths, survey) {
  const keys = paths.map((path) => path.toLowerCase());
  const bares = keys.map(withoutExtension);
  const renames = [];
  for (const { name, length } of survey.unmatched ?? []) {
    if (length > new TextEncoder().encode(name).length) continue;
    const key = name.replaceAll('\\', '/').toLowerCase();
    const found = keys.flatMap((k, i) => (k !== key && bares[i] === withoutExtension(key) ? [paths[i]] : []));
    if (found.length === 1) renames.push([name, found[0]]);
  }
  return renames;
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
    const below = paths.filter((path) => /(^|\/)teams\.dir$/i.test(path) && path.includes('/'))
      .map((path) => path.slice(0, path.lastIndexOf('/'))).sort().map((folder) => named(folder));
    if (below.length === 1) {
      notice(box, `The team list teams.dir is in the folder ${below[0]}, not at the top of `
        + `what you picked. Pick the folder ${below[0]} itself instead.`);
    } else if (below.length > 1) {
      notice(box, `A team list teams.dir is in each of the ${below.length.toLocaleString('en')} folders `
        + `${listed(below)}, not at the top of what you picked. Pick one of those folders itself instead.`);
    } else if (paths.some((path) => /^teams\.dir\.txt$/i.test(path))) {
      // Notepad saves a text file with .txt added to its name, unless told otherwise.
      notice(box, 'The team list is saved as teams.dir.txt, so there is no teams.dir to add up: '
        + 'Notepad adds .txt to a name. Rename the file teams.dir (in File Explorer, with "File '
        + 'name extensions" shown), then pick the folder again; or save the league mended, its '
        + 'list named teams.dir.');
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
      + `picked file: ${names}${more > 0 ? ` and ${more.toLocaleString('en')} more` : ''}. `
      + 'The run will stop at the first of them.');
    // A name held whole that a picked file's name is close to gets that file's name.
    const keys = paths.map((path) => path.toLowerCase());
    const known = { keys, bares: keys.map(withoutExtension) };
    for (const { name, length } of survey.unmatched) {
      const meant = length > new TextEncoder().encode(name).length ? null : meantFile(name, paths, known);
      if (meant) {
        notice(box, `teams.dir lists ${named(name)}, which no picked file is named: did you mean `
          + `${named(meant)}? List it so in teams.dir.`);
      }
    }
  }
  for (const { whole, parts } of survey.split) {
    const [last, ...before] = [...parts].reverse().map((part) => named(part));
    notice(box, `teams.dir separates names by white space, so ${named(whole)} is read as `
      + `${['two', 'three', 'four'][parts.length - 2]} names, ${before.reverse().join(', ')} and ${last}: `
      + `rename the file ${named(whole)} without spaces, and list it so in teams.dir.`);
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

// Shows in list the findings of the roster checks, each with its file, lines and reason: those
// that may make a sum wrong, and apart from them the header names that the program ignores,
// each roster's after its last listed how many more it has; in box a notice that counts the
// rosters of each kind and links to the list. findings are the first of each roster's, {team,
// lines, kind, what} each, what's odd pieces quoted from the roster; rosters: [team, {count,
// shown}] each; wrong and ignoring count the rosters of each kind; all is every finding as
// text, to save, after the line sheets.heading where given. Returns each roster's place in the
// list: the id of its first finding's item.
export function showFindings(box, list, { findings, count, rosters = [], wrong, ignoring, all }, save, sheets = {}) {
  list.replaceChildren();
  list.hidden = count === 0;
  const places = new Map();
  if (count === 0) return places;
  // The rosters whose sheet sums the run's statistic otherwise come first, the largest
  // difference first, each under words that say so.
  const { differ = () => null, statistic = 'sum', mend = null } = sheets;
  const apart = new Map(rosters.map(([team]) => [team, differ(team)]));
  const gap = (team) => (apart.get(team) ? Math.abs(apart.get(team).sheet - apart.get(team).read) : -1);
  const order = new Map();
  findings.forEach(({ team }) => { if (!order.has(team)) order.set(team, order.size); });
  findings = [...findings].sort((a, b) => gap(b.team) - gap(a.team) || order.get(a.team) - order.get(b.team));
  const has = (many, what) => `${counted(many, 'roster')} ${many === 1 ? 'has' : 'have'} ${what}`;
  const p = notice(box, wrong === 0
    ? `${has(ignoring, 'columns that the program does not read')}, which change no sum. `
    : `${has(wrong, `rows or columns that may make ${wrong === 1 ? 'its' : 'their'} sums wrong`)}${ignoring > 0 ? `, and ${counted(ignoring, 'other roster')} only columns that the program does not read` : ''}. `, wrong === 0);
  const link = document.createElement('a');
  link.href = '#findings';
  link.textContent = `See the ${counted(count, 'finding')}.`;
  p.append(link);
  const of = new Map(rosters);
  const lists = [];
  const items = [document.createElement('ul'), document.createElement('ul')];
  const shown = new Map();
  findings.forEach(({ team, lines, kind, what }, at) => {
    if (findings[at - 1]?.team !== team && apart.get(team)) {
      const { sheet, read } = apart.get(team);
      const head = document.createElement('li');
      head.className = 'sheet-sum';
      head.textContent = `${named(team)}: ${sumsDiffer(statistic, sheet, read)}. `;
      if (mend && of.get(team)?.mendable) {
        const button = document.createElement('button');
        button.textContent = 'Save the mended roster';
        button.className = 'mend-roster';
        button.dataset.team = team;
        button.onclick = () => mend(team);
        head.append(button);
      }
      items[0].append(head);
    }
    const item = document.createElement('li');
    item.textContent = `${named(team)}, ${lines.replace(/\d+/g, (n) => Number(n).toLocaleString('en'))}: `
      + `${what.map((piece, k) => (k % 2 ? named(piece) : piece)).join('')}`;
    if (!places.has(team)) {
      item.id = `finding-${places.size}`;
      places.set(team, item.id);
    }
    item.append(' ', helpLink(helpOf(kind)));
    items[kind === IGNORED ? 1 : 0].append(item);
    shown.set(team, (shown.get(team) ?? 0) + 1);
    const roster = of.get(team);
    if (roster && shown.get(team) === roster.shown && roster.count > roster.shown && findings[at + 1]?.team !== team) {
      const more = document.createElement('li');
      more.textContent = `${named(team)}: and ${(roster.count - roster.shown).toLocaleString('en')} more in this roster, which the saved findings hold`;
      items[kind === IGNORED ? 1 : 0].append(more);
    }
  });
  ['What may make the sums wrong', 'Columns the program does not read'].forEach((title, k) => {
    if (items[k].childElementCount === 0) return;
    const heading = document.createElement('h3');
    heading.textContent = title;
    heading.tabIndex = -1;
    lists.push(heading, items[k]);
  });
  link.onclick = (event) => {
    event.preventDefault();
    lists[0].scrollIntoView();
    lists[0].focus({ preventScroll: true });
  };
  const unlisted = rosters.filter(([team]) => !places.has(team));
  const more = unlisted.reduce((sum, [, roster]) => sum + roster.count, 0);
  const after = document.createElement('p');
  after.textContent = `${more > 0 ? `And ${counted(more, 'more finding')} in ${counted(unlisted.length, 'more roster')}, which the saved findings hold. ` : ''}`
    + 'The program sums the rows as they stand; the findings change no sum. ';
  const button = document.createElement('button');
  button.id = 'save-findings';
  button.textContent = 'Save the findings';
  button.onclick = () => save(new Blob([sheets.heading ?? '', all]), 'quorvel-findings.txt', 'text/plain');
  after.append(button);
  // The league as its sheets mean it, where any roster's sheet has a finding.
  if (mend && rosters.some(([, roster]) => roster.sheet || roster.mendable !== undefined)) {
    const whole = document.createElement('button');
    whole.id = 'save-mended';
    whole.textContent = 'Save the mended league';
    whole.onclick = () => mend(null);
    after.append(' ', whole);
  }
  list.append(...lists, after);
  return places;
}
