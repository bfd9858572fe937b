// The words of the sheet's findings: what the program does with a roster that a spreadsheet
// wrote, where it reads it otherwise than the sheet means it, and how to mend that in the sheet.
// The engine gives each finding as data (a kind and its fields); every word of it is here.
import { HEADING_READ, MAX_PLAYERS, SHEET, SPLIT, SUMMARY } from './shared.mjs';
import { listed } from './fields.mjs';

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
  [SHEET.cellSplit]: ({ count }) => [`the sheet's cells are separated by ${count === SPLIT.comma ? 'commas' : 'semicolons'}, and the program separates values by spaces and tabs only, so it reads each line as one long name: save the sheet as text with tabs between the cells ("Text (tab delimited)")`],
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
