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
