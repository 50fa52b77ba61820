// Runs each row of word-cases.mjs through lrcplayer and reads what it wrote
// with two word-aware LRC libraries from the npm registry: the lyric module
// of AMLL (Apple Music-like Lyrics, a player's own parser for the angle and
// the square-bracket forms) and lrc-kit (a parser and player that reads both
// forms in its enhanced mode). Each word's start, and the last word's end
// where the library tells one, must be as the row means it.
// Usage: node read-words.mjs LRCPLAYER SAMPLES_DIR WORK_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseEslrc, parseLrcA2 } from '@applemusic-like-lyrics/lyric';
import { Lrc } from 'lrc-kit';
import { cases } from './word-cases.mjs';

// Each library's lines as { words: [{ ms, text, endMs? }] }. A word whose
// text is only spaces (AMLL keeps the space between a line's tag and its
// first word tag as one, lasting no time) shows nothing and is left out.
const readers = {
  amll: (text, form) =>
    (form === 'square' ? parseEslrc : parseLrcA2)(text).map((line) => ({
      words: line.words.map((w) => ({ ms: w.startTime, text: w.word, endMs: w.endTime })),
    })),
  'lrc-kit': (text) =>
    Lrc.parse(text, { enhanced: true }).lyrics.map((line) => ({
      words: (line.wordTimestamps ?? []).map((w) => ({ ms: Math.round(w.timestamp * 1000), text: w.content })),
    })),
};

// The time of each word tag as written, per lyric line, in either form.
function writtenTagTimes(text, form) {
  const tag = form === 'square' ? /\[(\d+):(\d+(?:\.\d+)?)\]/g : /<(\d+):(\d+(?:\.\d+)?)>/g;
  return text.split(/\r?\n/).filter((line) => /^\[\d+:\d/.test(line)).map((line) => {
    const body = form === 'square' ? line : line.replace(/^(\[[^\]]*\])+/, '');
    return [...body.matchAll(tag)].map((m) => Math.round((Number(m[1]) * 60 + Number(m[2])) * 1000));
  });
}

// What lrcplayer writes for a row, and the words it means, each with its time.
function writeRow(row, index, program, samples, work) {
  const input = join(work, `case-${index}.lrc`);
  const output = join(work, `case-${index}.out.lrc`);
  writeFileSync(input, row.lrc.join('\n') + '\n');
  const args = row.args.map((arg) => arg.replace('SAMPLES', samples));
  execFileSync(program, [...args, input, '-o', output], { stdio: ['ignore', 'ignore', 'inherit'] });
  const written = readFileSync(output, 'utf8');
  const tagged = writtenTagTimes(written, row.form);
  const lines = row.lines.map((words, l) => words.map(([ms, text], w) => [ms ?? tagged[l]?.[w], text]));
  return { written, lines };
}

// How a library's reading differs from what is meant; empty when it does not.
function differences(read, meant, endMs) {
  const found = [];
  if (read.length !== meant.length) found.push(`${read.length} lines, meant ${meant.length}`);
  meant.forEach((words, l) => {
    const got = (read[l]?.words ?? []).filter((w) => w.text.trim() !== '');
    if (got.length !== words.length) found.push(`line ${l}: ${got.length} words, meant ${words.length}`);
    words.forEach(([ms, text], w) => {
      const word = got[w];
      if (!word) return;
      if (word.ms !== ms) found.push(`line ${l} "${text}": at ${word.ms} ms, meant ${ms}`);
      if (word.text.trim() !== text) found.push(`line ${l} word ${w}: "${word.text}", meant "${text}"`);
    });
    const last = got[got.length - 1];
    const end = endMs?.[l];
    if (end !== undefined && last?.endMs !== undefined && last.endMs !== end)
      found.push(`line ${l}: ends at ${last.endMs} ms, meant ${end}`);
  });
  return found;
}

const [program, samples, work] = process.argv.slice(2);
mkdirSync(work, { recursive: true });
let passed = 0;
let failed = 0;
cases.forEach((row, index) => {
  const { written, lines } = writeRow(row, index, program, samples, work);
  for (const [library, read] of Object.entries(readers)) {
    const found = differences(read(written, row.form ?? 'angle'), lines, row.endMs);
    const known = row.known?.[library];
    const fails = known ? found.length === 0 : found.length > 0;
    const verdict = fails ? 'FAIL' : known ? 'known' : 'ok';
    console.log(`${verdict.padEnd(5)} ${library.padEnd(7)} ${row.name}${known ? ` (${known})` : ''}`);
    if (known && !found.length) console.log('      reads it right now: the known difference is gone');
    for (const difference of found) console.log(`      ${difference}`);
    if (fails) {
      console.log(written.replace(/^/gm, '      | '));
      failed += 1;
    } else {
      passed += 1;
    }
  }
});
console.log(`read-words: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
