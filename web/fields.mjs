// What the tables' cells and CSV files say, shared by the page and its worker: the marks of
// sums that rest on a column a roster lacks, and CSV fields and files.

// Rows of a CSV file made in one task.
const CSV_SLICE = 5000;

// Returns the keys of a statistic (keys: those it reads) that a team's header lacks (lacking:
// the engine's "Abl,Min Min", the keys lacked and of them those named past the columns read,
// or "-" for none). Its sum is then the program's default per player.
export function lackedKeys(lacking, keys) {
  const lacked = lacking.split(' ')[0].split(',');
  return keys.filter((key) => lacked.includes(key));
}

// Returns what a mark says of a sum that rests on the columns keys, which its roster lacks or
// names past the columns that the program reads; roster, where given, names the roster, as a
// value of several rosters' rows needs.
export function lackedText(keys, lacking, roster = '') {
  const past = (lacking.split(' ')[1] ?? '').split(',');
  const lacked = keys.filter((key) => !past.includes(key));
  const beyond = keys.filter((key) => past.includes(key));
  return [
    lacked.length > 0 ? `no ${listed(lacked, 'or')} column in ${roster || 'this roster'}` : '',
    beyond.length > 0 ? `${roster ? `in ${roster}, ` : ''}the ${beyond.join(' and ')} `
      + `column${beyond.length > 1 ? 's are' : ' is'} past the 31 that the program reads` : '',
  ].filter(Boolean).join('; ');
}

// Beyond so many teams the page sums a league but shows no sums or table, which would hold the
// page's thread and its memory too long.
export const SHOWN_TEAMS = 100000;

// What a sum is marked with whose roster gives no player.
export const NO_PLAYER_READ = 'no player read';

// Returns the items in words: "a", "a and b", "a, b and c"; or, given 'or', "a, b or c".
export function listed(items, last = 'and') {
  return items.length > 1 ? `${items.slice(0, -1).join(', ')} ${last} ${items.at(-1)}` : items.join('');
}

// A field that a spreadsheet would split, whichever of , and ; it separates by, is quoted.
export function csvField(text) {
  return /[",;\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// Returns a team's name as a spreadsheet takes it as text: a name that starts as a formula does
// (=, +, -, @, or a tab or carriage return before one) gets an apostrophe in front, which
// spreadsheets read as "this cell is text", so that it is never run.
export function textName(text) {
  return /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
}

// Returns a team's name as a CSV field that a spreadsheet takes as text.
export const csvName = (text) => csvField(textName(text));

// Returns a promise of a CSV file of the heading's fields and count rows, fieldsOf(i) giving
// the i-th row's fields as they stand in it. It is made a slice of rows at a time, each a short
// task, so that a big list's CSV does not hold the page.
export async function csvOf(heading, count, fieldsOf) {
  // The mark tells spreadsheets that the file is UTF-8.
  let csv = new Blob([`\ufeff${heading.map(csvField).join(',')}\r\n`]);
  for (let from = 0; from < count; from += CSV_SLICE) {
    const lines = [];
    for (let at = from; at < Math.min(count, from + CSV_SLICE); at++) {
      lines.push(`${fieldsOf(at).join(',')}\r\n`);
    }
    // Each slice joins the file as it is made, so that no slice is held past its own.
    csv = new Blob([csv, lines.join('')]);
    await new Promise((resume) => { setTimeout(resume, 0); });
  }
  return csv;
}
