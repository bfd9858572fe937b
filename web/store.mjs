// The players' store: every player of a run read from the engine's lines, as typed arrays and
// joined texts, and what the page asks of them: an order by any column, a filter by words, the
// rows of a view and its CSV. Pure functions over the store, which only keep the sorts they
// make for later; tested under node.
import { keptLength, shownLine, utf8 } from './bytes.mjs';
import { csvField, csvName, csvOf, lackedKeys, lackedText, textName } from './fields.mjs';
import { NAME_WIDTH, NAT_WIDTH } from './shared.mjs';

// Players' rows sent to the page at a time, for those in view and about them.
export const PLAYER_ROWS = 240;
// What a name cut inside a character ends in, before its line break: an ellipsis.
const CUT = Uint8Array.of(0xe2, 0x80, 0xa6, 10);

// Returns the lines of a text of the program's, as bytes.
export function linesOf(bytes) {
  const lines = [];
  for (let start = 0; ;) {
    const end = bytes.indexOf(10, start);
    lines.push(bytes.subarray(start, end < 0 ? bytes.length : end));
    if (end < 0) return lines;
    start = end + 1;
  }
}


// A growing list of bytes, room for expected at first. A field of a line goes in byte by byte,
// so that a player's fields make no object each.
export function byteList(expected) {
  let bytes = new Uint8Array(Math.max(65536, expected));
  let size = 0;
  const room = (more) => {
    if (size + more <= bytes.length) return;
    const larger = new Uint8Array(Math.max(2 * bytes.length, size + more));
    larger.set(bytes.subarray(0, size));
    bytes = larger;
  };
  return {
    // Bytes [start, end) of from, and a line break after them.
    pushLine(from, start, end) {
      room(end - start + 1);
      for (let at = start; at < end; at++) bytes[size++] = from[at];
      bytes[size++] = 10;
    },
    // All of from, as it is.
    add(from) {
      room(from.length);
      bytes.set(from, size);
      size += from.length;
    },
    clear() {
      size = 0;
    },
    // Takes back the last byte put in.
    drop() {
      size--;
    },
    bytes: () => bytes.subarray(0, size),
  };
}

// A growing list of numbers in a typed array of Type, room for expected at first; take() gives
// them, in an array of their size unless that is near enough.
function numberList(Type, expected) {
  let numbers = new Type(Math.max(1024, expected));
  let size = 0;
  return {
    push(n) {
      if (size === numbers.length) {
        const more = new Type(2 * numbers.length);
        more.set(numbers);
        numbers = more;
      }
      numbers[size++] = n;
    },
    take: () => (size > 0.8 * numbers.length ? numbers.subarray(0, size) : numbers.slice(0, size)),
    get length() { return size; },
  };
}

// Returns the text of fields joined, each ended by a line break, as the page shows names, and
// where each starts, one more for the end.
function textsOf(joined, count) {
  let text;
  try {
    text = utf8.decode(joined);
  } catch {
    // Some field is not UTF-8: each is shown as its own.
    text = `${linesOf(joined.subarray(0, Math.max(0, joined.length - 1))).map(shownLine).join('\n')}\n`;
  }
  const starts = new Int32Array(count + 1);
  for (let i = 0, found = -1; i < count; i++) {
    starts[i] = found + 1;
    found = text.indexOf('\n', found + 1);
  }
  starts[count] = text.length;
  return { text, starts };
}

// Returns a reader of the players that the engine writes for a list of teams names, a line
// "<team> <line> <addend> <nat> <name>" each, a piece at a time as they come, so that the run's
// output is never held whole: write(piece) takes the next piece; done(teamNames, lacking, keys)
// returns them, as arrays: each one's team, line, value, whether that rests on a column that
// its roster lacks (lacking: each team's keys lacked, as the table gives them; keys: those that
// the statistic reads), its rank among the others (0 for none) and the order of the ranks; and
// the names and nationalities as texts joined, with where each starts.
export function playersReader(teams) {
  // A typical team has some 30 players.
  const expected = 32 * teams;
  const team = numberList(Int32Array, expected);
  const line = numberList(Int32Array, expected);
  const value = numberList(Float64Array, expected);
  const names = byteList(12 * expected);
  const nats = byteList(4 * expected);
  // The start of a line that the last piece cut, to be read with the rest of it: each piece
  // is only a view of the run's memory.
  const cut = byteList(256);
  // A field of width bytes may end in a character that the reader cut, which goes, marked by
  // an ellipsis.
  const field = (list, bytes, from, to, width) => {
    const whole = keptLength(bytes, from, to, width);
    list.pushLine(bytes, from, from + whole);
    if (whole < to - from) {
      list.drop();
      list.add(CUT);
    }
  };
  // Reads the whole lines of bytes from from on, and returns where the first line that is not
  // whole starts.
  const lines = (bytes, from) => {
    let at = from;
    const number = () => {
      const negative = bytes[at] === 45;
      if (negative) at++;
      let n = 0;
      for (; bytes[at] >= 48 && bytes[at] <= 57; at++) n = n * 10 + bytes[at] - 48;
      at++;
      return negative ? -n : n;
    };
    for (let end = bytes.indexOf(10, at); end >= 0; end = bytes.indexOf(10, at)) {
      team.push(number());
      line.push(number());
      value.push(number());
      const space = bytes.indexOf(32, at);
      field(nats, bytes, at, space, NAT_WIDTH);
      field(names, bytes, space + 1, end, NAME_WIDTH);
      at = end + 1;
    }
    return at;
  };
  return {
    write(piece) {
      let at = 0;
      if (cut.bytes().length > 0) {
        const end = piece.indexOf(10);
        at = end < 0 ? piece.length : end + 1;
        cut.add(piece.subarray(0, at));
        if (end < 0) return;
        lines(cut.bytes(), 0);
        cut.clear();
      }
      cut.add(piece.subarray(lines(piece, at)));
    },
    done(teamNames, lacking, keys) {
      const count = team.length;
      // What a value of each team's rests on, where its roster lacks a column that it reads.
      const marks = lacking.map((keysLacking) => {
        const lackedHere = lackedKeys(keysLacking, keys);
        return {
          keys: lackedHere.join(','), text: lackedHere.length > 0 ? lackedText(lackedHere, keysLacking) : '',
          lacking: keysLacking,
        };
      });
      const teams = team.take();
      const values = value.take();
      const lacked = new Uint8Array(count);
      for (let i = 0; i < count; i++) lacked[i] = marks[teams[i]]?.keys ? 1 : 0;
      const nameTexts = textsOf(names.bytes(), count);
      const natTexts = textsOf(nats.bytes(), count);
      return ranked({
        team: teams, line: line.take(), value: values, lacked, names: nameTexts.text,
        nameAt: nameTexts.starts, nats: natTexts.text, natAt: natTexts.starts, teamNames, marks,
      });
    },
  };
}

// Returns the store of players with their order by value, highest first, and the rank of each;
// a value that rests on a missing column is no real value, goes last and has no rank.
function ranked(players) {
  const { value, lacked } = players;
  const count = value.length;
  players.keyed = {};
  players.order = sortedBy(players, 'value', true);
  players.rank = new Int32Array(count);
  for (let k = 0, previous = -1; k < count; k++) {
    const i = players.order[k];
    if (lacked[i]) continue;
    players.rank[i] = previous >= 0 && value[previous] === value[i] ? players.rank[previous] : k + 1;
    previous = i;
  }
  return players;
}

// Returns the group of each of count items by keyOf(i), numbered from 0 in the order in which
// each is first met, and the first item of each group.
function groupsOf(count, keyOf) {
  const groups = new Map();
  const of = new Int32Array(count);
  const firsts = [];
  for (let i = 0; i < count; i++) {
    const key = keyOf(i);
    let group = groups.get(key);
    if (group === undefined) {
      group = firsts.length;
      groups.set(key, group);
      firsts.push(i);
    }
    of[i] = group;
  }
  return { of, firsts };
}

// Returns the store with one row for each name and nationality: a player who stands in several
// teams' rosters, or twice in one, is joined, with the teams listed, the values added and the
// line of the first row; its value rests on a missing column where one of its rows' does, and
// its mark names every roster's missing columns.
export function joinedOf(players) {
  const count = players.team.length;
  const text = (joined, starts, i) => joined.slice(starts[i], starts[i + 1] - 1);
  const { of, firsts } = groupsOf(count, (i) => `${text(players.names, players.nameAt, i)}\n${text(players.nats, players.natAt, i)}`);
  const size = firsts.length;
  const value = new Float64Array(size);
  const lacked = new Uint8Array(size);
  const teams = Array.from({ length: size }, () => []);
  const marks = new Array(size);
  const lacking = Array.from({ length: size }, () => []);
  // A row joined from a totals row is one too.
  const totals = players.totals ? new Uint8Array(size) : undefined;
  for (let i = 0; i < count; i++) {
    const g = of[i];
    value[g] += players.value[i];
    if (totals && players.totals[i]) totals[g] = 1;
    const name = players.teamNames[players.team[i]];
    if (!teams[g].includes(name)) teams[g].push(name);
    if (players.lacked[i] && !lacking[g].includes(players.team[i])) lacking[g].push(players.team[i]);
  }
  lacking.forEach((list, g) => {
    if (list.length === 0) return;
    lacked[g] = 1;
    const markOf = (team) => players.marks[team];
    // Of one roster, as that roster's rows say it; of several, each named.
    marks[g] = teams[g].length === 1 ? markOf(list[0]) : {
      keys: [...new Set(list.flatMap((team) => markOf(team).keys.split(',')))].join(','),
      text: list.map((team) => lackedText(markOf(team).keys.split(','), markOf(team).lacking,
        players.teamNames[team])).join('; '),
    };
  });
  const line = Int32Array.from(firsts, (i) => players.line[i]);
  const names = firsts.map((i) => `${text(players.names, players.nameAt, i)}\n`);
  const nats = firsts.map((i) => `${text(players.nats, players.natAt, i)}\n`);
  const startsOf = (list) => {
    const starts = new Int32Array(size + 1);
    list.forEach((item, g) => { starts[g + 1] = starts[g] + item.length; });
    return starts;
  };
  return ranked({
    team: Int32Array.from({ length: size }, (_, g) => g), line, value, lacked,
    names: names.join(''), nameAt: startsOf(names), nats: nats.join(''), natAt: startsOf(nats),
    teamNames: teams.map((list) => list.join(', ')), teamLists: teams, marks, totals,
    joinedFrom: { players, of },
  });
}

// Returns the lines of each row of a joined store that stands for several rows, by the row, as
// its CSV gives them: each team's after its name where there are several ("a.txt 3; b.txt 7").
// They are made once a CSV asks for them, not with the joined rows.
function joinedLines(joined) {
  const { players, of } = joined.joinedFrom;
  const rows = new Map();
  for (let i = 0; i < of.length; i++) {
    if (!rows.has(of[i])) rows.set(of[i], []);
    rows.get(of[i]).push(i);
  }
  const texts = new Map();
  for (const [g, list] of rows) {
    if (list.length === 1) continue;
    const teams = joined.teamLists[g];
    texts.set(g, teams.map((team) => {
      const lines = list.filter((i) => players.teamNames[players.team[i]] === team)
        .map((i) => players.line[i]).join(', ');
      return teams.length === 1 ? lines : `${team} ${lines}`;
    }).join('; '));
  }
  return texts;
}

// Marks in the store the players whose rows the roster checks find to be totals rows, [team,
// line] each.
export function markTotals(players, totals) {
  // The lines of each team's totals rows, by the team's place: no text is made for a player.
  const lines = new Map();
  for (const [team, line] of totals) {
    if (!lines.has(team)) lines.set(team, new Set());
    lines.get(team).add(line);
  }
  const byPlace = players.teamNames.map((name) => lines.get(name));
  players.totals = Uint8Array.from(players.line, (line, i) => (byPlace[players.team[i]]?.has(line) ? 1 : 0));
}

// The letters that people type without their stroke, slash or ligature, and the case folds
// that lower case leaves out, as the filter matches them.
const PLAIN_LETTERS = {
  ß: 'ss', ς: 'σ', ł: 'l', đ: 'd', ø: 'o', æ: 'ae', œ: 'oe', ı: 'i', þ: 'th', ð: 'd', ħ: 'h',
  ŧ: 't', ŋ: 'n', ĸ: 'k', ŀ: 'l', ƀ: 'b', ɨ: 'i', ʉ: 'u', ǥ: 'g', ƶ: 'z',
};
const PLAIN_LETTER = new RegExp(`[${Object.keys(PLAIN_LETTERS).join('')}]`, 'gu');

// Returns a text as the filter matches it: in lower case, its compatibility forms taken apart
// (ﬁ as fi), with no accent or other mark, and the letters above as people type them: "lukasz"
// finds Łukasz, "strasse" Straße.
const folded = (text) => text.toLowerCase().normalize('NFKD').replace(/\p{M}/gu, '')
  .replace(PLAIN_LETTER, (letter) => PLAIN_LETTERS[letter]).replace(/\u00b7/g, '');

// Returns a text of names joined, each ended by a line break, folded, and where each name
// starts in it: folding may change a name's length, and then each name is folded apart.
function foldedAll(text, starts) {
  if (!/[^\0-\x7f]/.test(text)) return { text: text.toLowerCase(), starts };
  const count = starts.length - 1;
  const list = Array.from({ length: count }, (_, i) => folded(text.slice(starts[i], starts[i + 1])));
  const at = new Int32Array(count + 1);
  list.forEach((name, i) => { at[i + 1] = at[i] + name.length; });
  return { text: list.join(''), starts: at };
}

// Returns the place of each of the names joined in text (starts: where each begins) in the
// order of the locale's collation, as the teams are sorted, equal names sharing one. Each name
// is sorted once, however many players have it.
function placesOf(text, starts) {
  const count = starts.length - 1;
  const nameOf = (i) => text.slice(starts[i], starts[i + 1] - 1);
  const { of: places, firsts } = groupsOf(count, nameOf);
  const distinct = firsts.map(nameOf);
  const collator = new Intl.Collator();
  const sorted = distinct.map((_, k) => k).sort((a, b) => collator.compare(distinct[a], distinct[b]));
  const place = new Int32Array(distinct.length);
  sorted.forEach((k, at) => {
    place[k] = at > 0 && collator.compare(distinct[sorted[at - 1]], distinct[k]) === 0 ? place[sorted[at - 1]] : at;
  });
  for (let i = 0; i < count; i++) places[i] = place[places[i]];
  return places;
}

// Returns the list's order sorted by keys (whole numbers from 0 below kinds), ties in list
// order, counted rather than compared.
function countedOrder(keys, kinds) {
  const starts = new Int32Array(kinds + 1);
  for (let i = 0; i < keys.length; i++) starts[keys[i] + 1]++;
  for (let k = 1; k <= kinds; k++) starts[k] += starts[k - 1];
  const order = new Int32Array(keys.length);
  for (let i = 0; i < keys.length; i++) order[starts[keys[i]]++] = i;
  return order;
}

// Players at most, and values at most, that a sort by value packs with each player's place into
// one number, which sorts with no comparison of its own.
const PACKED_PLAYERS = 2 ** 21;
const PACKED_VALUES = 2 ** 30;

// Returns the players' order by column (value, player, nat or team), down or up; ties keep the
// list's order, and values that rest on a missing column go last either way.
function sortedBy(players, column, down) {
  const { team, value, lacked } = players;
  const count = team.length;
  if (column === 'value') {
    const sign = down ? -1 : 1;
    let packs = count < PACKED_PLAYERS;
    for (let i = 0; i < count && packs; i++) packs = Math.abs(value[i]) < PACKED_VALUES;
    if (packs) {
      const keys = new Float64Array(count);
      for (let i = 0; i < count; i++) {
        keys[i] = (lacked[i] * 2 * PACKED_VALUES + sign * value[i] + PACKED_VALUES) * PACKED_PLAYERS + i;
      }
      keys.sort();
      const order = new Int32Array(count);
      for (let k = 0; k < count; k++) order[k] = keys[k] % PACKED_PLAYERS;
      return order;
    }
    return Int32Array.from({ length: count }, (_, i) => i)
      .sort((a, b) => lacked[a] - lacked[b] || sign * (value[a] - value[b]) || a - b);
  }
  const { keyed } = players;
  if (!keyed[column]) {
    if (column === 'team') {
      const collator = new Intl.Collator();
      const byName = players.teamNames.map((_, t) => t)
        .sort((a, b) => collator.compare(players.teamNames[a], players.teamNames[b]));
      const places = new Int32Array(players.teamNames.length);
      byName.forEach((t, k) => {
        const same = k > 0 && collator.compare(players.teamNames[byName[k - 1]], players.teamNames[t]) === 0;
        places[t] = k > 0 ? places[byName[k - 1]] + (same ? 0 : 1) : 0;
      });
      keyed.team = new Int32Array(count);
      for (let i = 0; i < count; i++) keyed.team[i] = places[team[i]];
    } else if (column === 'player') {
      keyed.player = placesOf(players.names, players.nameAt);
    } else {
      keyed.nat = placesOf(players.nats, players.natAt);
    }
    keyed.kinds = keyed.kinds ?? {};
    let most = 0;
    for (let i = 0; i < count; i++) most = Math.max(most, keyed[column][i]);
    keyed.kinds[column] = most + 1;
  }
  const kinds = keyed.kinds[column];
  let places = keyed[column];
  if (down) {
    places = new Int32Array(count);
    for (let i = 0; i < count; i++) places[i] = kinds - 1 - keyed[column][i];
  }
  return countedOrder(places, kinds);
}

// Returns the players in order whose name or team holds each of the words, letter case,
// accents and strokes aside: "Oak Muller" finds Müller of Oak Rovers.
function filtered(players, order, words) {
  const wanted = folded(words).split(/\s+/).filter(Boolean);
  if (wanted.length === 0) return order;
  const count = players.team.length;
  players.foldedNames ??= foldedAll(players.names, players.nameAt);
  // A joined row matches by each of its teams' names, never by their list's text.
  players.foldedTeams ??= (players.teamLists ?? players.teamNames.map((name) => [name]))
    .map((list) => list.map(folded));
  const { text, starts } = players.foldedNames;
  // How many of the words each player has matched so far, the first ones first.
  const matched = new Int32Array(count);
  wanted.forEach((word, w) => {
    const teams = Uint8Array.from(players.foldedTeams, (list) => (list.some((name) => name.includes(word)) ? 1 : 0));
    const named = new Uint8Array(count);
    for (let at = text.indexOf(word); at >= 0;) {
      // The player whose name holds the match: the last whose start is not after it.
      let low = 0;
      let high = count - 1;
      while (low < high) {
        const mid = (low + high + 1) >> 1;
        if (starts[mid] <= at) low = mid;
        else high = mid - 1;
      }
      named[low] = 1;
      at = text.indexOf(word, Math.max(at + 1, starts[low + 1]));
    }
    for (let i = 0; i < count; i++) {
      if (matched[i] === w && (named[i] || teams[players.team[i]])) matched[i] = w + 1;
    }
  });
  return order.filter((i) => matched[i] === wanted.length);
}

// Returns the rows from from on of the players' view, as the page draws them: each player's
// rank ('' for none), name, nationality, team, line, value, what that rests on ('' for a
// real value) and whether the row is a totals row; with the view's count and the players', and
// from the first row on the view's sum of values.
export function viewOf(players, view, from) {
  const rows = [];
  for (let at = from; at < Math.min(view.length, from + PLAYER_ROWS); at++) rows.push(rowOfPlayer(players, view[at]));
  const sum = from === 0 ? view.reduce((total, i) => total + players.value[i], 0) : undefined;
  return { count: view.length, all: players.team.length, from, rows, sum };
}

// Player i as viewOf gives it.
function rowOfPlayer(players, i) {
  const text = (joined, starts) => joined.slice(starts[i], starts[i + 1] - 1);
  return {
    rank: players.rank[i] > 0 ? String(players.rank[i]) : '', name: text(players.names, players.nameAt),
    nat: text(players.nats, players.natAt), team: players.teamNames[players.team[i]] ?? '',
    line: players.line[i], value: players.value[i],
    mark: players.lacked[i] ? players.marks[players.team[i]] : null, totals: players.totals?.[i] === 1,
  };
}


// Returns the store's view in the order by column ('value', 'player', 'nat' or 'team'), down or
// up, narrowed to the players whose name or team holds words.
export function viewBy(players, { by, down, words }) {
  if (players.column !== by || players.down !== down) {
    players.sorted = by === 'value' && down ? players.order : sortedBy(players, by, down);
    players.column = by;
    players.down = down;
  }
  return filtered(players, players.sorted ?? players.order, words);
}

// Returns a promise of the players of view as CSV, in its order, with the line of each
// player's row, which leads back to it (of a joined row, every line of each team), and the keys
// whose defaults its value rests on.
export function viewCsv(players, view, statistic) {
  if (players.joinedFrom) players.lineTexts ??= joinedLines(players);
  return csvOf(['Rank', 'Player', 'Nationality', 'Team', 'Line', statistic, 'Columns missing'], view.length, (at) => {
    const row = rowOfPlayer(players, view[at]);
    const lines = players.lineTexts?.get(view[at]) ?? String(row.line);
    return [row.rank, csvName(row.name), csvName(row.nat), csvName(row.team), csvField(textName(lines)), String(row.value), csvField(row.mark ? row.mark.keys : '')];
  });
}
