// The page's help, "What the page reads": what each statistic adds up, from the engine's own
// list of the columns that it reads, what a roster holds, and what each finding means and how to
// mend it in a spreadsheet. Findings and marks link to their entries.
import { FINDING, MAX_PLAYERS } from './shared.mjs';
import { listed } from './fields.mjs';

// The 31 column keys, each with what it holds and what a roster that lacks it counts per player.
const KEY_COLUMNS = [
  ['Name', 'the player\'s name, one token: its first 34 bytes are kept', ''],
  ['Age', 'age', '0'], ['Nat', 'nationality: its first 4 bytes are kept', ''],
  ['St', 'shot-stopping skill', '0'], ['Tk', 'tackling skill', '0'], ['Ps', 'passing skill', '0'],
  ['Sh', 'shooting skill', '0'], ['Ag', 'aggression', '0'],
  ['KAb', 'ability points for St', '-999'], ['TAb', 'ability points for Tk', '-999'],
  ['PAb', 'ability points for Ps', '-999'], ['SAb', 'ability points for Sh', '-999'],
  ['Abl', 'one figure of ability points, in place of the four above', '-999'],
  ['Gam', 'games played', '0'], ['Sub', 'kept, read by no statistic', '-1'],
  ['Min', 'minutes played', '-1'], ['Mom', 'man-of-the-match awards', '-1'],
  ['Con', 'goals conceded', '-1'], ['Cls', 'kept, read by no statistic', '-1'],
  ['IBn', 'kept, read by no statistic', '-1'], ['Sav', 'saves', '0'], ['Ktk', 'key tackles', '0'],
  ['Kps', 'key passes', '0'], ['Sht', 'shots', '0'], ['Gls', 'goals', '0'], ['Ass', 'assists', '0'],
  ['DP', 'disciplinary points', '0'], ['Mor', 'kept, read by no statistic', '-1'],
  ['Inj', 'injury: 0 is not injured', '0'], ['Sus', 'suspension: 0 is not suspended', '0'],
  ['Fit', 'kept, read by no statistic', '-1'],
];
const KEY_MEANING = new Map(KEY_COLUMNS.map(([key, meaning]) => [key, meaning.split(':')[0]]));

// What each kind of finding means, and how to mend it, by the kind's name in FINDING.
const FINDING_HELP = {
  totalsRow: ['A totals row', 'A spreadsheet\'s row of totals holds a value in every column, as a player\'s row does, so the program counts it as a player and its values double the team\'s sums. Delete the row, or move the totals to another sheet.'],
  titleLine: ['Lines above the header', 'The program takes the first line as the header. A title above it leaves no column read, and every value stands under the title\'s words. Delete the rows above the header.'],
  separatorRow: ['No separator line', 'The program skips the second line, which is a line of dashes in a roster. A spreadsheet\'s export has none, so its first player is skipped. Insert a row under the header and type a dash in its first cell.'],
  otherSeparator: ['Values separated by commas or semicolons', 'The program separates values by spaces and tabs only, so a CSV export is one long name on each line. Save the sheet as text with tabs between the values ("Text (tab delimited)"), or replace the commas and semicolons by spaces.'],
  valueCount: ['Another number of values than names', 'An empty cell or a name of two words moves the values after it under other columns. Fill every empty cell, with 0 for a number, and join a name\'s words with _ or -.'],
  notWholeNumber: ['A value that is no whole number', 'The program reads a value\'s sign and digits up to the first other character: 7x is 7, 12.5 is 12, - is 0. Format the column as whole numbers with no decimals, and fill empty cells with 0.'],
  keyInOtherCase: ['A column key in another letter case', 'Column keys are matched exactly: gls is not Gls. Type the key as the table of columns above spells it.'],
  duplicateName: ['A key that stands twice', 'A row takes its value from the right-most of the key\'s columns that it reaches. Delete the other column, or rename it.'],
  pastColumns: ['Keys past the 31st column', 'The program reads the first 31 columns of a line. Delete columns that no statistic reads, or move the key\'s column to the left.'],
  tooFewValues: ['A row too short for a player', 'A line of fewer than 19 values is no player, and is skipped: a blank line or a note is fine. If it is a player, fill its empty cells.'],
  pastLastPlayer: ['Rows past the 51st player', `A team holds ${MAX_PLAYERS} players, and no row after the ${MAX_PLAYERS}st is read. Move the other players to a roster of their own.`],
  noPlayer: ['No player read', 'The file is empty or holds only white space, its rows are all too short, or its lines end in CR alone, as an old Mac saves them. Save the sheet with Windows or Unix line ends, and see the other findings of the roster.'],
  unknownName: ['Columns the program does not read', 'A header name that is no key names a column that the program ignores; it changes no sum. Rename it to its key if a statistic should read it.'],
};

// What each kind of the sheet's findings means, by the kind's name in SHEET: where the program
// reads a spreadsheet's export otherwise than the sheet means it.
const SHEET_HELP = {
  titleLines: ['Rows above the sheet\'s headings', 'A title or a blank row above the headings becomes the program\'s header, so no column is read as the sheet has it. Delete the rows above the headings.'],
  cellSplit: ['Cells separated by commas or semicolons', 'A CSV export separates its cells by commas or semicolons, which the program reads as part of the values: each line is one long name. Save the sheet as "Text (tab delimited)", or save the mended roster.'],
  noSeparator: ['No separator line', 'The program skips the line under the header, which is a line of dashes in a roster. A sheet\'s export has none, so its first player is not counted. Insert a row under the headings and type a dash in its first cell.'],
  summaryRow: ['A totals, average, minimum or maximum row', 'A sheet\'s summary row, found by a word such as Total in any of its cells or by its numbers, holds a value in most columns, so the program counts it as a player. Where its name cells are empty, its values also stand a column left. Delete the row, or move it to a sheet of its own.'],
  emptyCells: ['Empty cells', 'The program reads no empty cell: the values after one stand a column left, and a row left with fewer than 19 values is skipped. Fill every empty cell of a number column with 0.'],
  spacedCells: ['Cells that hold spaces', 'The program separates values at spaces too, so a name of two words is two values, and every value after it stands a column right. Join the words with _ (Ann_Lee).'],
  headingRead: ['A heading that is no key', 'The program finds a column by its key only, in its exact letter case: "Goals", "GLS" or "Gols" is not Gls, so the statistic reads no column and counts the default. Rename the heading to its key, as the table above spells it.'],
  pastColumns: ['Keys past the 31st column', 'The program reads the first 31 columns of a line. Move the keys a statistic reads to the left, or delete columns that no statistic reads.'],
  pastPlayers: ['More players than a team holds', `A team holds ${MAX_PLAYERS} players; the rows after the ${MAX_PLAYERS}st are not read, and no mend can change that. Move the other players to a roster of their own.`],
  twoHeadings: ['Two rows of headings', 'A sheet of two tables, each under its own headings, is one roster to the program, read by the first header. Save each table as a roster of its own.'],
};

// Returns the id of the help's entry for a finding of kind, or for a mark's words.
export function helpOf(kind) {
  if (typeof kind === 'string') return `help-${kind}`;
  const name = Object.keys(FINDING).find((key) => FINDING[key] === kind) ?? 'missing';
  return `help-${name}`;
}

// Returns a link to the help's entry of id, with words.
export function helpLink(id, words = 'what it means') {
  const link = document.createElement('a');
  link.href = `#${id}`;
  link.className = 'help';
  link.textContent = words;
  return link;
}

// Returns what a player adds to statistic k's sum, in words, from the engine's keys and addend.
export function statisticText(keys, addend) {
  if (addend === 'players') return 'the number of players read, one each';
  const of = listed(keys.map((key) => `${key} (${KEY_MEANING.get(key) ?? key})`));
  return addend === 'zero' ? `the number of players with 0 in each of ${of}`
    : `the sum of every player's ${of}`;
}

// Returns a new element of tag, holding text, with id if given.
const made = (tag, text = '', id = '') => {
  const node = document.createElement(tag);
  node.textContent = text;
  if (id) node.id = id;
  return node;
};

// Fills box with the help, from the menu's names of the statistics and the engine's keys and
// addend of each.
export function showGuide(box, { statistics, columns, addends }) {
  const sums = made('ul');
  statistics.forEach((name, k) => {
    const item = made('li', `${k + 1} - ${name}: ${statisticText(columns[k], addends[k])}.`, `help-statistic-${k + 1}`);
    sums.append(item);
  });
  const keys = made('table');
  keys.append(made('caption', 'The 31 columns that the program reads'));
  const head = keys.createTHead().insertRow();
  for (const text of ['Key', 'What it holds', 'A roster without it counts']) {
    const th = made('th', text);
    th.scope = 'col';
    head.append(th);
  }
  const body = keys.createTBody();
  for (const [key, meaning, absent] of KEY_COLUMNS) {
    const row = body.insertRow();
    row.append(made('td', key), made('td', meaning), made('td', absent === '' ? '' : `${absent} a player`));
  }
  const kinds = made('dl');
  for (const [name, [title, text]] of Object.entries(FINDING_HELP)) {
    kinds.append(made('dt', title, `help-${name}`), made('dd', text));
  }
  const sheets = made('dl');
  for (const [name, [title, text]] of Object.entries(SHEET_HELP)) {
    sheets.append(made('dt', title, `help-sheet-${name}`), made('dd', text));
  }
  kinds.append(made('dt', 'A sum marked "no Gls column in this roster"', 'help-missing'),
    made('dd', 'Where a roster lacks a column that the statistic reads, the program counts that column\'s default for each player (the table above), so the sum is no real one: it gets no rank or bar. Add the column to the roster, under its key.'));
  box.replaceChildren(
    made('h3', 'The statistics'),
    made('p', 'Each statistic adds up what each player of a team adds to it:'), sums,
    made('h3', 'A roster'),
    made('p', 'A roster is a text file of one team. Its first line is the header: the names of the '
      + 'columns, separated by spaces or tabs. Its second line is skipped, and is a line of dashes. '
      + 'Every later line of at least 19 values is a player, the values separated by spaces or '
      + 'tabs; a shorter line is skipped. A column is found by its name, one of the keys below, '
      + `in its exact letter case. The program reads the first 31 columns of each line and the first ${MAX_PLAYERS} `
      + 'players of a roster.'),
    keys,
    made('h3', 'The findings'),
    made('p', 'The roster checks find what may make a roster\'s sums wrong, by the program\'s own '
      + 'rules; they change no sum. Each kind, and how to mend it in the spreadsheet that the roster '
      + 'comes from:'),
    kinds,
    made('h3', 'The sheet\'s reading'),
    made('p', 'A roster saved from a spreadsheet is also read as the sheet means it: its cells '
      + 'split where the sheet put them (tabs, commas or semicolons, quotes as spreadsheets write '
      + 'them, a "Unicode text" file too), its headings row found below any title, a heading read '
      + 'as the key it means ("Goals" or "Gols" as Gls), an empty number cell as 0, a name with '
      + 'spaces as one name, and its totals, average, minimum and maximum rows set apart, found by '
      + 'a word (Total, Summe, Média…) or by their numbers. Where that sheet sums a statistic '
      + 'otherwise than the program, the sums say "147 in the sheet", and the findings name each '
      + 'cause once with its lines. The program\'s sums stay the sums: quorvel.txt holds them.'),
    made('p', '"Save the mended league" saves a zip of teams.dir and every roster. Each roster '
      + 'that the program reads otherwise than its sheet is written anew so that the program reads '
      + 'it as the sheet means it: the keys as its header, a line of dashes, one player a row, '
      + 'separated by tabs, an empty number as 0, spaces in a name as _, and no title or summary '
      + 'rows, in UTF-8. Every other roster is as it was, byte for byte. teams.dir is named so, '
      + 'and a name it lists that matches a picked file only without its extension gets that '
      + 'file\'s name. Unzip it into a folder of its own and run the program there. A roster of '
      + `more than ${MAX_PLAYERS} players, or of two tables, is kept as it was, as no mend can make `
      + 'the program read it whole.'),
    sheets,
  );
}
