// What the page says in plain words around a run: notices above the results, the check of the
// picked files before any run, and what a failed run means.
import { counted } from './console.mjs';

// Appends a notice of text to box.
export function notice(box, text) {
  const p = document.createElement('p');
  p.className = 'notice';
  p.textContent = text;
  box.append(p);
  return p;
}

// Shows in box what will go wrong with the picked files (paths: their paths in the folder),
// before any run: no team list, one in a subfolder, and names that open no picked file. survey
// is the worker's count of the list's names (count null when there is no list to read) and the
// first of the names that open nothing. Returns false when there is nothing to run.
export function checkPicked(box, paths, survey) {
  box.replaceChildren();
  if (survey.count === null) {
    const below = paths.filter((path) => /(^|\/)teams\.dir$/i.test(path) && path.includes('/'));
    if (below.length > 0) {
      const folder = below[0].slice(0, below[0].lastIndexOf('/'));
      notice(box, `The team list teams.dir is in the folder ${folder}, not at the top of what you `
        + `picked. Pick the folder ${folder} itself instead.`);
    } else {
      notice(box, 'The picked files hold no teams.dir, the team list, so there is nothing to add '
        + 'up. Pick the league folder: the one that holds teams.dir and the rosters.');
    }
    return false;
  }
  if (survey.unmatched.length > 0) {
    const more = survey.unmatchedCount - survey.unmatched.length;
    notice(box, `${counted(survey.unmatchedCount, 'name')} in teams.dir ${survey.unmatchedCount === 1 ? 'matches' : 'match'} no `
      + `picked file: ${survey.unmatched.join(', ')}${more > 0 ? ` and ${counted(more, 'more')}` : ''}. `
      + 'The run will stop at the first of them.');
  }
  return true;
}

const MESSAGES = [
  [/Failed to open file (.*)$/, (name) => `the page could not open ${name}: no picked file has `
    + 'that name, or it is a folder, or the browser could not read it'],
  [/Error ! Unable to open file teams\.dir$/, () => 'teams.dir, the team list, could not be read'],
  [/Error ! Unable to open file quorvel\.txt$/, () => 'quorvel.txt could not be made'],
  [/Error ! Unable to write file quorvel\.txt$/, () => 'quorvel.txt could not be written'],
  [/Input Error !!$/, () => 'the statistic was not taken'],
];

// Returns in plain words what a run that failed stopped at, from the line of the program's
// console before "Press Enter.", and what the sums then hold: teams, how many there are.
export function failureOf(line, teams) {
  let what = 'the program stopped at a failure';
  for (const [pattern, said] of MESSAGES) {
    const found = pattern.exec(line ?? '');
    if (found) {
      what = said(found[1]);
      break;
    }
  }
  const held = teams === 0 ? 'No team was summed, and quorvel.txt holds no team.'
    : `The sums and the league table shown are those of the ${counted(teams, 'team')} before `
      + 'it, which is what quorvel.txt holds.';
  return `The run stopped: ${what}. ${held}`;
}

// Shows in list what may make the rosters' sums wrong, each finding with its file, line and
// reason, and a notice in box that sums them up and links to the list.
export function showFindings(box, list, { findings, count, rosters, ignoring = 0 }) {
  list.replaceChildren();
  list.hidden = count === 0;
  if (count === 0) return;
  const p = notice(box, rosters > 0
    ? `${counted(rosters, 'roster')} ${rosters === 1 ? 'has' : 'have'} rows that may sum wrong. `
    : `${counted(ignoring, 'roster')} ${ignoring === 1 ? 'has' : 'have'} columns that the program `
      + 'ignores. ');
  const link = document.createElement('a');
  link.href = '#findings';
  link.textContent = `See the ${counted(count, 'finding')}.`;
  p.append(link);
  const heading = document.createElement('h3');
  heading.textContent = 'What may make the sums wrong';
  const items = document.createElement('ul');
  for (const { team, line, what } of findings) {
    const item = document.createElement('li');
    const where = document.createElement('span');
    where.className = 'team';
    where.textContent = team;
    item.append(where, `, line ${line.toLocaleString('en')}: ${what}`);
    items.append(item);
  }
  const more = count - findings.length;
  const after = document.createElement('p');
  after.textContent = more > 0 ? `And ${counted(more, 'more')}.` : 'The program sums these rows '
    + 'as they stand; the findings change no sum.';
  list.append(heading, items, after);
}
