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

// A name's leading U+FEFF is kept, as the program keeps it.
export const utf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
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

// Returns how many of the bytes [from, to) hold whole UTF-8 characters, the cut end of one
// left out.
export function wholeCharacters(bytes, from, to) {
  let lead = to;
  while (lead > from && to - lead < 4 && (bytes[lead - 1] & 0xc0) === 0x80) lead--;
  const first = bytes[lead - 1];
  const size = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
  return lead > from && size > 1 && lead - 1 + size > to ? lead - 1 - from : to - from;
}

// Returns how many of the bytes [from, to) of a field that the engine keeps at width bytes
// are shown: where they fill the width and are UTF-8 but for a character that the width cut,
// that character goes; a field of another encoding is shown whole.
export function keptLength(bytes, from, to, width) {
  if (to - from < width) return to - from;
  const whole = wholeCharacters(bytes, from, to);
  if (whole === to - from) return whole;
  try {
    utf8.decode(bytes.subarray(from, from + whole));
    return whole;
  } catch {
    return to - from;
  }
}

// Returns the first bytes of a text of length bytes as shownLine shows them; where that is
// more, cut after the last character that they hold whole, if they are UTF-8.
export function shownStart(bytes, length) {
  const end = length > bytes.length ? keptLength(bytes, 0, bytes.length, bytes.length) : bytes.length;
  return shownLine(bytes.subarray(0, end));
}
