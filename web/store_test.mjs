// The players' store under node: a table of leagues, each read from the engine's players' lines
// in pieces cut anywhere, against what each order, filter, view and CSV must give.
import assert from 'node:assert/strict';
import { joinedOf, markTotals, PLAYER_ROWS, playersReader, viewBy, viewCsv, viewOf } from './store.mjs';

const encode = (text) => new TextEncoder().encode(text);

// A store of players, [team, line, value, nat, name] each, of teams named teamNames, with the
// engine's lacking keys of each team, read from their lines in pieces of size bytes.
function storeOf(players, { teamNames, lacking = teamNames.map(() => '-'), keys = ['Gls'], size = 7 }) {
  const bytes = encode(players.map((p) => `${p.join(' ')}\n`).join(''));
  const reader = playersReader(teamNames.length);
  for (let at = 0; at < bytes.length; at += size) reader.write(bytes.slice(at, at + size));
  return reader.done(teamNames, lacking, keys);
}

const names = (store, view) => Array.from(view, (i) => viewOf(store, [i], 0).rows[0].name);

const LEAGUE = {
  teamNames: ['Oak', 'ash', 'Elm'],
  players: [
    [0, 3, 5, 'nor', 'bo'],
    [0, 4, 9, 'swe', 'Ann'],
    [1, 3, 9, 'Den', 'ann'],
    [1, 4, -2, 'nor', 'Cy'],
    [2, 3, 7, 'swe', 'Bo'],
    [2, 4, 5, 'nor', 'bo'],
  ],
};

const ACCENTS = {
  teamNames: ['Oak', 'Elm'],
  players: [
    [0, 3, 1, 'eng', 'Zed'],
    [0, 4, 2, 'esp', 'Óscar'],
    [0, 5, 3, 'ger', 'Müller'],
    [1, 3, 4, 'eng', 'Bo'],
    [1, 4, 5, 'esp', 'Álvarez'],
    [1, 5, 6, 'ger', 'Müller'],
  ],
};

const CASES = [
  {
    what: 'by value, high first: equal values share a rank and keep the list order',
    league: LEAGUE, order: { by: 'value', down: true, words: '' },
    names: ['Ann', 'ann', 'Bo', 'bo', 'bo', 'Cy'], ranks: ['1', '1', '3', '4', '4', '6'],
  },
  {
    what: 'by value, low first, ranks as before',
    league: LEAGUE, order: { by: 'value', down: false, words: '' },
    names: ['Cy', 'bo', 'bo', 'Bo', 'Ann', 'ann'], ranks: ['6', '4', '4', '3', '1', '1'],
  },
  {
    what: 'by player, in the locale\'s order: letter case aside first, equal names in list order',
    league: LEAGUE, order: { by: 'player', down: false, words: '' },
    names: ['ann', 'Ann', 'bo', 'bo', 'Bo', 'Cy'],
  },
  {
    what: 'by player turned round: equal names still in list order',
    league: LEAGUE, order: { by: 'player', down: true, words: '' },
    names: ['Cy', 'Bo', 'bo', 'bo', 'Ann', 'ann'],
  },
  {
    what: 'by player, an accented letter beside its own, as the locale sorts',
    league: ACCENTS, order: { by: 'player', down: false, words: '' },
    names: ['Álvarez', 'Bo', 'Müller', 'Müller', 'Óscar', 'Zed'],
  },
  {
    what: 'a filter with no accent and another case finds names with them',
    league: ACCENTS, order: { by: 'value', down: true, words: 'ALVAREZ' },
    names: ['Álvarez'],
  },
  {
    what: 'a filter of two words, one in the team and one in the name',
    league: ACCENTS, order: { by: 'value', down: true, words: 'oak muller' },
    names: ['Müller'],
  },
  {
    what: 'a filter of two words, both in the name or the team',
    league: ACCENTS, order: { by: 'value', down: true, words: 'mü ll' },
    names: ['Müller', 'Müller'],
  },
  {
    what: 'by team, by the teams\' names in the locale\'s order',
    league: LEAGUE, order: { by: 'team', down: false, words: '' },
    names: ['ann', 'Cy', 'Bo', 'bo', 'bo', 'Ann'],
  },
  {
    what: 'by nationality',
    league: LEAGUE, order: { by: 'nat', down: false, words: '' },
    names: ['ann', 'bo', 'Cy', 'bo', 'Ann', 'Bo'],
  },
  {
    what: 'a filter matches a name or a team, letter case aside, in the order shown',
    league: LEAGUE, order: { by: 'value', down: true, words: ' ASH ' },
    names: ['ann', 'Cy'],
  },
  {
    what: 'a filter inside names, never across two',
    league: LEAGUE, order: { by: 'value', down: false, words: 'o' },
    names: ['bo', 'bo', 'Bo', 'Ann'],
  },
  {
    what: 'a filter that matches nothing',
    league: LEAGUE, order: { by: 'value', down: true, words: 'annbo' }, names: [],
  },
  {
    what: 'values that rest on a missing column go last either way, with no rank',
    league: { ...LEAGUE, lacking: ['-', 'Gls', '-'] },
    order: { by: 'value', down: false, words: '' },
    names: ['bo', 'bo', 'Bo', 'Ann', 'Cy', 'ann'], ranks: ['3', '3', '2', '1', '', ''],
  },
];

let failures = 0;

// The filter folds every letter that people type without its mark, both ways: typed with it,
// it finds the name written without; typed without, the name written with it.
const FOLDS = [
  ['Łukasz', 'lukasz'], ['Đorđević', 'dordevic'], ['Søndergaard', 'sondergaard'], ['Øster', 'oster'],
  ['Ærø', 'aero'], ['Cœur', 'coeur'], ['Straße', 'strasse'], ['Iıldız', 'iildiz'], ['Þór', 'thor'],
  ['Guðni', 'gudni'], ['ﬁnn', 'FINN'], ['ΣΩΣΑΣ', 'σωσας'], ['Müller', 'MULLER'], ['Çelik', 'celik'],
  ['Håland', 'haland'], ['Đurić', 'duric'], ['İlkay', 'ilkay'], ['Ħal', 'hal'],
];
for (const [written, typed] of FOLDS) {
  try {
    for (const [name, words] of [[written, typed], [typed, written]]) {
      const store = storeOf([[0, 3, 1, 'eng', name], [0, 4, 2, 'eng', 'Zed']], { teamNames: ['Oak'] });
      assert.deepEqual(names(store, viewBy(store, { by: 'value', down: true, words })), [name], `${words} in ${name}`);
    }
  } catch (error) {
    failures++;
    console.log(`FAIL the fold of ${written}: ${error.message}`);
  }
}

// A word inside a name, by full case folding: a final sigma is a sigma, a ligature its letters.
try {
  const store = storeOf([[0, 3, 1, 'gre', 'ΣΩΣΑΣ'], [0, 4, 2, 'eng', 'ﬁnn'], [0, 5, 3, 'ger', 'Straße']], { teamNames: ['Oak'] });
  for (const [words, want] of [['ΩΣ', ['ΣΩΣΑΣ']], ['FI', ['ﬁnn']], ['asse', ['Straße']]]) {
    assert.deepEqual(names(store, viewBy(store, { by: 'value', down: true, words })), want, words);
  }
} catch (error) {
  failures++;
  console.log(`FAIL a word inside a name, folded: ${error.message}`);
}

for (const { what, league, order, names: want, ranks } of CASES) {
  try {
    for (const size of [1, 7, 4096]) {
      const store = storeOf(league.players, { ...league, size });
      const view = viewBy(store, order);
      assert.deepEqual(names(store, view), want, `names, read in pieces of ${size}`);
      if (ranks) assert.deepEqual(Array.from(view, (i) => viewOf(store, [i], 0).rows[0].rank), ranks);
    }
  } catch (error) {
    failures++;
    console.log(`FAIL ${what}: ${error.message}`);
  }
}

// A view's rows come PLAYER_ROWS at a time from where they are asked for, each with all that
// the page draws.
try {
  const many = Array.from({ length: 500 }, (_, i) => [i % 2, i + 3, 500 - i, 'nor', `p${i}`]);
  const store = storeOf(many, { teamNames: ['Oak', 'Elm'], lacking: ['-', 'Gls'] });
  const view = viewBy(store, { by: 'value', down: true, words: '' });
  const slice = viewOf(store, view, 300);
  assert.equal(slice.count, 500);
  assert.equal(slice.all, 500);
  assert.equal(slice.rows.length, 500 - 300 < PLAYER_ROWS ? 200 : PLAYER_ROWS);
  // The Elm players' values rest on the missing Gls, so they come after the 250 of Oak's.
  assert.deepEqual(slice.rows[0], {
    rank: '', name: 'p101', nat: 'nor', team: 'Elm', line: 104, value: 399,
    mark: store.marks[1], totals: false,
  });
  assert.equal(slice.sum, undefined);
  assert.equal(viewOf(store, view, 0).sum, (500 * 501) / 2);
  assert.equal(viewOf(store, view, 0).rows[0].name, 'p0');
} catch (error) {
  failures++;
  console.log(`FAIL a view's slices: ${error.message}`);
}

// The CSV: the view in its order, names that a spreadsheet would take for a formula quoted,
// and the keys that a value rests on.
try {
  const store = storeOf([[0, 3, 4, 'nor', '=Ann'], [1, 5, 2, 'swe', 'Bo,b']],
    { teamNames: ['Oak', 'Elm'], lacking: ['-', 'Gls'] });
  const view = viewBy(store, { by: 'player', down: false, words: '' });
  // Read as bytes: a Blob's text() drops the byte order mark that spreadsheets look for.
  const bytes = new Uint8Array(await (await viewCsv(store, view, 'Goals')).arrayBuffer());
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.equal(new TextDecoder().decode(bytes), 'Rank,Player,Nationality,Team,Line,Goals,Columns missing\r\n'
    + "1,'=Ann,nor,Oak,3,4,\r\n"
    + ',"Bo,b",swe,Elm,5,2,Gls\r\n');
} catch (error) {
  failures++;
  console.log(`FAIL the CSV: ${error.message}`);
}

// One row per player: the rows of one name and nationality joined across teams, with the teams
// listed and the values added, ranked anew; its CSV holds the same rows.
try {
  const store = storeOf([...ACCENTS.players, [1, 6, 7, 'eng', 'Zed']], ACCENTS);
  const joined = joinedOf(store);
  const view = viewBy(joined, { by: 'value', down: true, words: '' });
  assert.deepEqual(Array.from(view, (i) => viewOf(joined, [i], 0).rows[0])
    .map(({ rank, name, nat, team, value }) => [rank, name, nat, team, value]), [
    ['1', 'Müller', 'ger', 'Oak, Elm', 9],
    ['2', 'Zed', 'eng', 'Oak, Elm', 8],
    ['3', 'Álvarez', 'esp', 'Elm', 5],
    ['4', 'Bo', 'eng', 'Elm', 4],
    ['5', 'Óscar', 'esp', 'Oak', 2],
  ]);
  assert.equal(viewOf(joined, view, 0).sum, 28);
  const csv = new TextDecoder().decode(await (await viewCsv(joined, view, 'Goals')).arrayBuffer());
  assert.equal(csv.split('\r\n')[1], '1,Müller,ger,"Oak, Elm","Oak 5; Elm 5",9,');
  // The filter matches each team's name, never the text that lists them.
  assert.deepEqual(names(joined, viewBy(joined, { by: 'value', down: true, words: 'k, e' })), []);
  assert.deepEqual(names(joined, viewBy(joined, { by: 'value', down: true, words: 'elm zed' })), ['Zed']);
} catch (error) {
  failures++;
  console.log(`FAIL one row per player: ${error.message}`);
}

// A joined row's mark names every roster's missing columns, each roster by its name, and its
// CSV lists them all with each team's lines; a row of one roster keeps that roster's words.
try {
  const store = storeOf([[0, 3, 1, 'eng', 'Ann'], [1, 3, 2, 'eng', 'Ann'], [2, 4, 4, 'eng', 'Ann'],
    [1, 4, 8, 'sco', 'Bo'], [2, 5, 16, 'wal', 'Cy'], [2, 6, 32, 'wal', 'Cy'], [0, 5, 64, 'nor', 'Di']], {
    teamNames: ['a.txt', 'b.txt', 'c.txt'], lacking: ['St', 'Sh Sh', '-'], keys: ['St', 'Sh'],
  });
  const joined = joinedOf(store);
  const view = viewBy(joined, { by: 'player', down: false, words: '' });
  assert.deepEqual(viewOf(joined, view, 0).rows.map(({ name, team, mark }) => [name, team, mark?.text ?? '']), [
    ['Ann', 'a.txt, b.txt, c.txt',
      'no St column in a.txt; in b.txt, the Sh column is past the 31 that the program reads'],
    ['Bo', 'b.txt', 'the Sh column is past the 31 that the program reads'],
    ['Cy', 'c.txt', ''],
    ['Di', 'a.txt', 'no St column in this roster'],
  ]);
  const csv = new TextDecoder().decode(await (await viewCsv(joined, view, 'Goals')).arrayBuffer());
  assert.deepEqual(csv.split('\r\n').slice(1, 5), [
    ',Ann,eng,"a.txt, b.txt, c.txt","a.txt 3; b.txt 3; c.txt 4",7,"St,Sh"',
    ',Bo,sco,b.txt,4,8,Sh',
    '1,Cy,wal,c.txt,"5, 6",48,',
    ',Di,nor,a.txt,5,64,St',
  ]);
} catch (error) {
  failures++;
  console.log(`FAIL a joined row's marks: ${error.message}`);
}

// Two teams' totals rows join into a totals row.
try {
  const store = storeOf([[0, 3, 1, 'eng', 'Ann'], [0, 4, 1, 'all', 'Total'], [1, 3, 2, 'eng', 'Bo'],
    [1, 4, 2, 'all', 'Total']], { teamNames: ['a.txt', 'b.txt'] });
  markTotals(store, [['a.txt', 4], ['b.txt', 4]]);
  const joined = joinedOf(store);
  const rows = viewOf(joined, viewBy(joined, { by: 'value', down: true, words: '' }), 0).rows;
  assert.deepEqual(rows.map(({ name, totals }) => [name, totals]), [['Total', true], ['Bo', false], ['Ann', false]]);
} catch (error) {
  failures++;
  console.log(`FAIL a joined totals row: ${error.message}`);
}

// A name cut by the reader inside a character loses the character's cut bytes, and an
// ellipsis marks it.
try {
  const store = storeOf([[0, 3, 1, 'nor', `${'a'.repeat(33)}é`.slice(0, 34)]], { teamNames: ['Oak'] });
  const bytes = encode(`0 3 1 nor ${'a'.repeat(33)}`);
  const cut = new Uint8Array([...bytes, 0xc3, 10]);
  const reader = playersReader(1);
  reader.write(cut);
  const cutStore = reader.done(['Oak'], ['-'], ['Gls']);
  assert.equal(viewOf(cutStore, [0], 0).rows[0].name, `${'a'.repeat(33)}…`);
  assert.equal(viewOf(store, [0], 0).rows[0].name.length, 34);
} catch (error) {
  failures++;
  console.log(`FAIL a cut name: ${error.message}`);
}

console.log(`store: ${failures ? 'failed' : 'passed'}, ${CASES.length + FOLDS.length + 7} cases`);
process.exit(failures ? 1 : 0);
