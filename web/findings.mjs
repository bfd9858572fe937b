// The words of the findings: the roster checks', by the program's own rules, and the sheet's,
// where the program reads a roster that a spreadsheet wrote otherwise than the sheet means it,
// each with how to mend it. The engine gives each finding as data (a kind and its fields);
// every word of it is here.
import {
  FINDING, HEADING_READ, MAX_COLUMNS, MAX_PLAYERS, MIN_TOKENS, NO_PLAYER, SHEET, SPLIT, SUMMARY,
} from './shared.mjs';
import { listed } from './fields.mjs';

// Returns items as pieces of words whose odd ones are quoted, each quoted, with ", " between
// them, or with " and " before the last where and.
function quotedList(items, and = true) {
  const pieces = [];
  items.forEach((item, k) => {
    if (k > 0) pieces.push(and && k === items.length - 1 ? ' and ' : ', ');
    pieces.push(item);
  });
  return pieces;
}

// How a roster's values are joined: by the first field of an otherSeparator finding, or by a
// sheet's SPLIT; and the mark of a sum whose roster's values are so joined.
export const JOINED_BY = { 1: 'commas', 2: 'semicolons', 3: 'commas and semicolons' };
export const SPLIT_BY = { [SPLIT.comma]: 'commas', [SPLIT.semicolon]: 'semicolons' };
export const separatedMark = (by) => `values separated by ${by ?? 'commas or semicolons'}`;

// Why no player is read, by NO_PLAYER.
const NO_PLAYER_WHY = {
  [NO_PLAYER.loneCr]: 'the lines end in CR alone, as in old Mac files, so the program reads the whole file as one line and no player: save it with Windows or Unix line ends',
  [NO_PLAYER.empty]: 'the file is empty, so no player is read from it',
  [NO_PLAYER.whiteSpace]: 'the file holds only white space, so it has no header and no player is read from it',
  [NO_PLAYER.noRow]: `no player is read from this roster: no row after the header and the separator line holds the ${MIN_TOKENS} values that a player needs`,
};

// The words of each kind of the roster checks' findings, from its fields (as the engine's
// roster.h lists them) and its first line; each odd piece is quoted from the roster.
const CHECK_WORDS = {
  [FINDING.valueCount]: ([values, names]) => [`${values} values under ${names} names, so the values after a missing one or a space stand under other columns`],
  [FINDING.notWholeNumber]: ([key, value, cut, token]) => [`${key} holds "`, token, `${cut === '1' ? '...' : ''}", which the program reads as ${value}`],
  [FINDING.keyInOtherCase]: ([key, name]) => ['"', name, `" is not read as ${key}: column names are matched in their exact letter case`],
  [FINDING.unknownName]: ([count, ...names]) => ['the program reads no column named ', ...quotedList(names, false),
    `${Number(count) > names.length ? ' and more' : ''}; those columns are ignored`],
  [FINDING.duplicateName]: ([key, ...columns]) => [`${key} stands in the header as columns ${listed(columns)}: a row's value is read from the right-most of them that the row reaches, column ${columns.at(-1)} in a row of ${columns.at(-1)} values or more`],
  [FINDING.pastLastPlayer]: () => [`not read: this row and those after it come after player ${MAX_PLAYERS}, the last that a team holds`],
  [FINDING.tooFewValues]: ([values]) => [`skipped: ${values} ${values === '1' ? 'value' : 'values'}, and a player needs ${MIN_TOKENS}`],
  [FINDING.separatorRow]: () => ['the program skips line 2 as the separator line, so the player in this row is not counted: put a line of dashes after the header'],
  [FINDING.pastColumns]: (pairs) => {
    const keys = pairs.filter((_, k) => k % 2 === 0);
    const columns = pairs.filter((_, k) => k % 2 === 1);
    return [`${listed(keys)}: ${keys.length === 1 ? 'column' : 'columns'} ${listed(columns)}, past the ${MAX_COLUMNS} that the program reads`];
  },
  [FINDING.otherSeparator]: ([joined, read, ...names]) => (read === '0'
    ? [`the values are separated by ${JOINED_BY[joined]}, and the program separates them by white space only, so it finds no column or player as they stand: save the roster with spaces or tabs between the values`]
    : [`the header joins names by ${JOINED_BY[joined]} in `, ...quotedList(names),
      ', which the program reads as one name each and so as no column, as it separates names by white space only: save the roster with spaces or tabs between the values']),
  [FINDING.noPlayer]: ([reason]) => [NO_PLAYER_WHY[reason] ?? NO_PLAYER_WHY[NO_PLAYER.noRow]],
  [FINDING.totalsRow]: (_, line) => [`line ${line} looks like the roster's totals row, and the program counts it as a player: delete the row`],
  [FINDING.titleLine]: ([header]) => [`line 1 is not the header: the program takes the first line as the header, so it reads no column: delete the lines above the header (line ${header})`],
};

// Returns a roster checks' finding of kind in words, from its fields (strings) and its first
// line, as pieces whose odd ones are quoted from the roster.
export function checkWhat(kind, fields, line) {
  const what = (CHECK_WORDS[kind] ?? (() => ['the program reads these lines otherwise than they seem']))(fields, line);
  if (what.length % 2 === 0) what.push('');
  return what;
}

// A summary row's name, by SUMMARY.
const SUMMARY_ROW = {
  [SUMMARY.total]: 'totals row', [SUMMARY.average]: 'average row',
  [SUMMARY.least]: 'minimum row', [SUMMARY.most]: 'maximum row',
};

// Why the program reads no column of a heading, by HEADING_READ, for its key.
const HEADING_WHY = {
  [HEADING_READ.otherCase]: (key) => `is ${key} in other letter case, and the program matches keys in their exact case`,
  [HEADING_READ.name]: (key) => `names the ${key} column, and the program finds a column by its key only`,
  [HEADING_READ.oneLetter]: (key) => `is one letter away from ${key}, and the program finds a column by its key only`,
};

// The columns of a finding in words: "Name and Nat", or "column 3" for one with no heading.
function columnsNamed({ columns, headings }) {
  return listed(columns.map((column, k) => (headings[k] ? headings[k] : `column ${column}`)));
}

// What the program does with lines of a finding of kind, and how to mend the sheet; each odd
// piece is quoted from the roster. finding: {kind, count, key, columns, headings, text, effects}.
const WORDS = {
  [SHEET.titleLines]: ({ count }) => [`the sheet's headings are on line ${count.toLocaleString('en')}, and the program takes line 1 as the header, so it reads no column as the sheet has it: delete the rows above the headings`],
  [SHEET.cellSplit]: ({ count }) => [`the sheet's cells are separated by ${SPLIT_BY[count]}, and the program separates values by spaces and tabs only, so it reads each line as one long name: save the sheet as text with tabs between the cells ("Text (tab delimited)")`],
  [SHEET.noSeparator]: () => ['the sheet\'s first player stands on line 2, which the program skips as the separator line, so that player is not counted: insert a row under the headings and type a dash in its first cell'],
  [SHEET.summaryRow]: (finding) => [`the sheet's ${SUMMARY_ROW[finding.count] ?? 'summary row'}, which the program counts as a player${finding.columns.length > 0 ? `; its empty ${columnsNamed(finding)} ${finding.columns.length === 1 ? 'cell moves' : 'cells move'} its later values a column left` : ''}: delete the row, or move it to a sheet of its own`],
  [SHEET.emptyCells]: (finding) => [`empty cells under ${columnsNamed(finding)}: the program reads no empty cell, so a row's later values stand a column left, and a row left with fewer than 19 values is skipped: fill the empty cells with 0`],
  [SHEET.spacedCells]: (finding) => ['cells that hold spaces, such as "', finding.text, `" under ${columnsNamed(finding)}: the program reads each word as a value of its own, so the values after it stand under later columns: replace the spaces with _`],
  [SHEET.headingRead]: (finding) => ['the heading "', finding.text, `" ${(HEADING_WHY[finding.count] ?? (() => 'is no key'))(finding.key)}, so it reads no ${finding.key} column: rename the heading ${finding.key}`],
  [SHEET.pastColumns]: (finding) => [`${columnsNamed(finding)} ${finding.columns.length === 1 ? 'stands' : 'stand'} past the 31st column, and the program reads the first 31 of a line: move them to the left, or delete columns that no statistic reads`],
  [SHEET.pastPlayers]: ({ count }) => [`the sheet holds ${count.toLocaleString('en')} players, and a team holds ${MAX_PLAYERS}: the program reads no row after the ${MAX_PLAYERS}st, and no mend can make it read them: move the others to a roster of their own`],
  [SHEET.twoHeadings]: () => ['a second row of headings: the program reads one header a roster, and no mend can make one roster of two tables: save each table as a roster of its own'],
};

// Returns a sheet's finding in words, as pieces whose odd ones are quoted from the roster: what
// the program does with its lines, how to mend it, and how many of the program checks' findings
// follow from it.
export function sheetWhat(finding) {
  const what = (WORDS[finding.kind] ?? (() => ['the program reads these lines otherwise than the sheet']))(finding);
  if (what.length % 2 === 0) what.push('');
  if (finding.effects > 0) {
    what[what.length - 1] += `. It explains ${finding.effects === 1 ? 'one more finding' : `${finding.effects.toLocaleString('en')} more findings`} of these lines`;
  }
  return what;
}

// The name of each kind of sheet's finding, for its entry in the help.
export const SHEET_NAMES = Object.fromEntries(Object.entries(SHEET).map(([name, kind]) => [kind, name]));

// Returns what a team's sum is in its sheet, in words: "147 in the sheet".
export const inSheet = (sum) => `${sum.toLocaleString('en')} in the sheet`;

// Returns the words that open a roster's findings where its sheet's sum differs from the
// program's for a statistic (named so in lower case): what each is.
export function sumsDiffer(statistic, sheet, read) {
  return `the sheet's ${statistic} add up to ${sheet.toLocaleString('en')}; the program reads ${read.toLocaleString('en')}, for the reasons below`;
}
