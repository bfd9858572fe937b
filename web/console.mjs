// The program's console text in the page: kept whole for saving, shown as its first and last
// 64 KiB with a line between them that tells how much is not shown, so that a console of any
// size costs the page no more than that. Each line is decoded once, when it is complete.
import { join, shownLine } from './bytes.mjs';

const SHOWN = 65536;
// Milliseconds between two drawings of the console during a run.
const DRAWN_EVERY = 250;
// Lines shown while the program writes: a run draws the end of its console, which lays out in
// no time, and the whole once it ends.
const LIVE_LINES = 40;
// Bytes of the console's text held as pieces before they go into its Blob.
const FOLDED = 4 * 1024 * 1024;

// Returns a count in words: "1 file", "2 files".
export function counted(count, thing) {
  return `${count.toLocaleString('en')} ${thing}${count === 1 ? '' : 's'}`;
}

// Returns the console shown in element (a pre): clear() empties it, add(bytes) appends what the
// program wrote, showing its last lines, draw() shows it whole, bytes() gives the whole text as
// a Blob, reports() the count of lines so far that report a team.
export function consoleView(element) {
  // The text so far: a Blob, which the browser keeps out of the page's memory, and the pieces
  // since, folded into it a few MiB at a time, so that saving a console of any size is quick.
  let saved;
  let pieces;
  let piecesSize;
  let head;       // the decoded lines of the first SHOWN bytes
  let headSize;
  let tail;       // the decoded lines of the last SHOWN bytes after the head: [text, size]
  let tailSize;
  let hidden;     // bytes between head and tail
  let line;       // the pieces of the line not yet ended
  let lineSize;
  let lineHidden; // bytes of that line too many to hold
  let reports;
  let drawn = true;
  let whole = false;  // whether the whole console is drawn, which a late live drawing must keep

  const clear = () => {
    saved = new Blob([]);
    pieces = [];
    piecesSize = 0;
    head = [];
    headSize = 0;
    tail = [];
    tailSize = 0;
    hidden = 0;
    line = [];
    lineSize = 0;
    lineHidden = 0;
    reports = 0;
    whole = false;
    element.textContent = '';
  };

  // Puts a whole line (its bytes, or null when it was too long to hold) in the head or the tail.
  const ended = (bytes, size) => {
    if (bytes && bytes.length >= 9 && String.fromCharCode(...bytes.subarray(0, 9)) === 'Included ') {
      reports++;
    }
    if (bytes && tail.length === 0 && hidden === 0 && headSize + size <= SHOWN) {
      head.push(shownLine(bytes));
      headSize += size;
      return;
    }
    if (bytes) {
      tail.push([shownLine(bytes), size]);
      tailSize += size;
    } else {
      hidden += size;
    }
    while (tailSize > SHOWN) {
      const [, first] = tail.shift();
      tailSize -= first;
      hidden += first;
    }
  };

  // The whole console as shown: its head, the count of bytes between, its tail and the line
  // not yet ended.
  const draw = () => {
    drawn = true;
    whole = true;
    const open = lineHidden === 0 ? shownLine(join(line)) : '';
    const shown = [...head];
    if (hidden + lineHidden > 0) {
      shown.push(`[… ${counted(hidden + lineHidden, 'byte')} not shown here; "Save the console text" saves them all …]`);
    }
    for (const [text] of tail) shown.push(text);
    shown.push(open);
    element.textContent = shown.join('\n');
    element.scrollTop = element.scrollHeight;
  };
  // Its last LIVE_LINES lines, while the program writes.
  const drawLive = () => {
    drawn = true;
    if (whole) return;
    const shown = [lineHidden === 0 ? shownLine(join(line)) : ''];
    for (let k = tail.length - 1; k >= 0 && shown.length < LIVE_LINES; k--) shown.push(tail[k][0]);
    for (let k = head.length - 1; k >= 0 && shown.length < LIVE_LINES; k--) {
      shown.push(head[k]);
    }
    element.textContent = shown.reverse().join('\n');
    element.scrollTop = element.scrollHeight;
  };

  const add = (bytes) => {
    pieces.push(bytes);
    piecesSize += bytes.length;
    if (piecesSize > FOLDED) {
      saved = new Blob([saved, ...pieces]);
      pieces = [];
      piecesSize = 0;
    }
    let start = 0;
    for (let end = bytes.indexOf(10); end >= 0; end = bytes.indexOf(10, start)) {
      const part = bytes.subarray(start, end);
      const size = lineSize + part.length + 1;
      ended(lineHidden === 0 && size <= SHOWN ? join([...line, part]) : null, size + lineHidden);
      line = [];
      lineSize = 0;
      lineHidden = 0;
      start = end + 1;
    }
    const rest = bytes.subarray(start);
    if (lineHidden > 0 || lineSize + rest.length > SHOWN) {
      lineHidden += lineSize + rest.length;
      line = [];
      lineSize = 0;
    } else if (rest.length > 0) {
      line.push(rest);
      lineSize += rest.length;
    }
    // Drawn a few times a second at most, however many batches arrive: laying out the text
    // shown takes the page's thread long enough to slow the reading of the files that a run
    // waits for.
    if (drawn) {
      drawn = false;
      setTimeout(() => requestAnimationFrame(drawLive), DRAWN_EVERY);
    }
  };

  clear();
  const bytes = () => new Blob([saved, ...pieces]);
  return { clear, add, bytes, reports: () => reports, draw };
}
