// Byte helpers that the page and its worker share.

// Returns the pieces' bytes one after another in one array.
export function join(pieces) {
  const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

const utf8 = new TextDecoder('utf-8', { fatal: true });
const windows1252 = new TextDecoder('windows-1252');

// Returns one line of the program's text as the page shows it: UTF-8 where it is valid, else
// Windows-1252, as the page reads a name.
export function shownLine(bytes) {
  try {
    return utf8.decode(bytes);
  } catch {
    return windows1252.decode(bytes);
  }
}

// Returns the teams of a file that the program wrote, "\n<team> <sum> ...": each team's name as
// shown, and the text of each of its sums. A team name holds no space.
export function teamLines(bytes) {
  const names = [];
  const sums = [];
  if (!bytes || bytes.length === 0) return { names, sums };
  for (let start = 1; ;) {
    let end = bytes.indexOf(10, start);
    if (end < 0) end = bytes.length;
    let space = bytes.indexOf(32, start);
    if (space < 0 || space > end) space = end;
    names.push(shownLine(bytes.subarray(start, space)));
    const numbers = [];
    for (let at = space + 1; at <= end;) {
      let stop = bytes.indexOf(32, at);
      if (stop < 0 || stop > end) stop = end;
      numbers.push(String.fromCharCode(...bytes.subarray(at, stop)));
      at = stop + 1;
    }
    sums.push(numbers);
    if (end === bytes.length) return { names, sums };
    start = end + 1;
  }
}
