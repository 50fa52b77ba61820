// Parses an LRC file with clrc and checks its lyric lines and start times
// against a table of "milliseconds<TAB>text" rows.
import { readFileSync } from 'node:fs';
import { parse, LineType } from 'clrc';

const [lrcPath, expectedPath] = process.argv.slice(2);
// clrc splits lines at LF only; the file's records end with CR LF.
const text = readFileSync(lrcPath, 'utf8').replace(/\r\n/g, '\n');
const lyrics = parse(text).filter((line) => line.type === LineType.LYRIC);
const expected = readFileSync(expectedPath, 'utf8').trimEnd().split('\n').map((row) => {
  const [ms, ...text] = row.split('\t');
  return { ms: Number(ms), text: text.join('\t') };
});

const failures = [];
if (lyrics.length !== expected.length + 1) failures.push(`${lyrics.length} lyric lines, expected ${expected.length + 1}`);
expected.forEach((want, i) => {
  const got = lyrics[i];
  if (!got) return;
  if (Math.abs(got.startMillisecond - want.ms) > 1) failures.push(`line ${i}: at ${got.startMillisecond} ms, expected ${want.ms}`);
  if (got.content !== want.text) failures.push(`line ${i}: "${got.content}", expected "${want.text}"`);
});
if (failures.length) {
  console.log(failures.join('\n'));
  process.exit(1);
}
console.log(`clrc read ${lyrics.length} lines as expected`);
