// What lrcplayer writes with word times, and each word's time as meant: one
// row per form. Each row's LRC is written to a file, run through lrcplayer
// with `args` (the file and `-o OUT` follow them; SAMPLES stands for the
// samples folder), and the output read back by every library of
// read-words.mjs.
//
//   form     'angle' (<mm:ss.xx> before each word) unless said otherwise;
//            'square' ([mm:ss.xx] before each word after the first) is read
//            with each library's parser for that form.
//   lines    per lyric line, its words as [ms, text] (text without the spaces
//            around it); ms null: the time of the word's own tag as written
//            (rows whose times lrcplayer chooses, such as --words).
//   endMs    per line, where its last word ends (an end tag), or undefined.
//   known    a library's own fault, by library name: its reading differs from
//            the row, and the test says so without failing.
export const cases = [
  {
    name: 'words with a space after each, moved later',
    lrc: ['[00:01.00]<00:01.00>Morning <00:01.50>light <00:02.00>is'],
    args: ['--shift=250'],
    lines: [[[1250, 'Morning'], [1750, 'light'], [2250, 'is']]],
  },
  {
    name: 'spaces on both sides of each tag, moved earlier',
    lrc: ['[00:03.00] <00:03.00> When <00:03.16> the <00:03.82> truth'],
    args: ['--shift=-200'],
    lines: [[[2800, 'When'], [2960, 'the'], [3620, 'truth']]],
  },
  {
    name: 'syllables of a word with no space between them, rewritten as they are',
    lrc: ['[00:05.00]<00:05.00>Mor<00:05.30>ning <00:05.70>light'],
    args: ['--shift=0'],
    lines: [[[5000, 'Mor'], [5300, 'ning'], [5700, 'light']]],
  },
  {
    name: 'an end tag after the last word',
    lrc: ['[00:01.00]<00:01.00>one <00:01.50>two<00:01.90>', '[00:03.00]<00:03.00>three'],
    args: ['--shift=100'],
    lines: [[[1100, 'one'], [1600, 'two']], [[3100, 'three']]],
    endMs: [2000],
  },
  {
    name: 'three fraction digits, moved by 5 ms',
    lrc: ['[00:02.000]<00:02.000>three <00:02.500>four <00:02.875>five'],
    args: ['--shift=5'],
    lines: [[[2005, 'three'], [2505, 'four'], [2880, 'five']]],
  },
  {
    name: 'two and three fraction digits in one line',
    lrc: ['[00:07.125]<00:07.125>one <00:07.50>two <00:07.875>three'],
    args: ['--shift=250'],
    lines: [[[7375, 'one'], [7750, 'two'], [8125, 'three']]],
  },
  {
    name: 'each Han character tagged',
    lrc: ['[00:09.00]<00:09.00>河<00:09.40>上<00:09.80>洒<00:10.20>满'],
    args: ['--shift=-1000'],
    lines: [[[8000, '河'], [8400, '上'], [8800, '洒'], [9200, '满']]],
  },
  {
    name: 'a translation after the words, tagged where the singing ends',
    lrc: ['[00:11.00]<00:11.00>Birds <00:11.40>sing  <00:12.20>鸟儿歌唱'],
    args: ['--shift=300'],
    lines: [[[11300, 'Birds'], [11700, 'sing'], [12500, '鸟儿歌唱']]],
  },
  {
    name: 'a translation after an end tag',
    lrc: ['[00:13.00]<00:13.00>trees<00:13.50>  鸟儿在树上歌唱'],
    args: ['--shift=0'],
    lines: [[[13000, 'trees'], [13500, '鸟儿在树上歌唱']]],
  },
  {
    name: 'a line at 00:00.00',
    lrc: ['[00:00.00]<00:00.00>Morning <00:00.50>light', '[00:02.00]<00:02.00>is'],
    args: ['--shift=0'],
    lines: [[[0, 'Morning'], [500, 'light']], [[2000, 'is']]],
    known: { 'lrc-kit': 'a line at 0 ms has no word times: it takes the time 0 for no time' },
  },
  {
    name: 'words placed by --words on the demo song, a translation after them',
    lrc: [
      '[00:03.747]Birds are singing in the trees  鸟儿在树上歌唱',
      '[00:07.630]Walk with me along the water  陪我沿着水边走',
      '[00:11.112]<00:11.112>Feel <00:11.584>the',
    ],
    args: ['--words', 'SAMPLES/demo.mp3'],
    lines: [
      ['Birds', 'are', 'singing', 'in', 'the', 'trees', '鸟儿在树上歌唱'].map((word) => [null, word]),
      ['Walk', 'with', 'me', 'along', 'the', 'water', '陪我沿着水边走'].map((word) => [null, word]),
      [[11112, 'Feel'], [11584, 'the']],
    ],
  },
  {
    name: 'square-bracket words, moved later',
    form: 'square',
    lrc: ['[00:01.00]one [00:01.50]two [00:02.00]three'],
    args: ['--shift=250'],
    lines: [[[1250, 'one'], [1750, 'two'], [2250, 'three']]],
  },
];
