#!/usr/bin/env bash
# The LRC player's command-line modes, run as a script runs them, on files made
# here: exit statuses, byte-exact results, nothing half-written.
# Usage: command_line.sh LRCPLAYER MAKE_DEMO_LRC SAMPLES_DIR
set -uo pipefail

lrcplayer=$1
make_demo_lrc=$2
samples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_status WANTED DESCRIPTION COMMAND...: runs it, output kept in $work/out and $work/err.
expect_status() {
    local wanted=$1 what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq "$wanted" ] || fail "$what: exit $status, wanted $wanted ($(head -c 300 "$work/err"))"
}

same_bytes() {  # same_bytes FILE EXPECTED_FILE DESCRIPTION
    cmp -s "$1" "$2" || fail "$3: bytes differ"
}

# --- help and version need no display ---
expect_status 0 "--help" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$lrcplayer" --help
grep -q -- "--shift=MS" "$work/out" || fail "--help does not describe --shift"
grep -q -- "--fit SONG LRC" "$work/out" || fail "--help does not describe --fit"
expect_status 0 "--version" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$lrcplayer" --version
grep -Eq '^lrcplayer [0-9]+\.[0-9]+' "$work/out" || fail "--version prints: $(cat "$work/out")"

# --- wrong use ---
expect_status 2 "--shift without milliseconds" "$lrcplayer" --shift=abc x.lrc
expect_status 2 "--fit without a song" "$lrcplayer" --fit x.lrc
[ -s "$work/err" ] || fail "wrong use says nothing"

# --- shift: every form, the rest byte for byte, times stop at 0, word tags
# move with their lines, digits past the millisecond stay ---
printf '[ti:\xB8\xE8]\r\n[offset:+100]\r\n[00:00.10]a\r\n[00:01.5][01:00.00]\xC4\xE3\r\nplain [00:09]\r\n\r\n[00:03]c\r\n[00:04:50]d\r\n[00:08.1234]<00:08.1234>g\r\n[00:05.250]<00:05.300>e <00:05.6>f<00:06>' >"$work/in.lrc"
cp "$work/in.lrc" "$work/in.orig"
printf '[ti:\xB8\xE8]\r\n[offset:+100]\r\n[00:00.00]a\r\n[00:01.3][00:59.80]\xC4\xE3\r\nplain [00:09]\r\n\r\n[00:02.80]c\r\n[00:04:30]d\r\n[00:07.9234]<00:07.9234>g\r\n[00:05.050]<00:05.100>e <00:05.4>f<00:05.80>' >"$work/shifted.want"
expect_status 0 "--shift=-200 -o" "$lrcplayer" --shift=-200 "$work/in.lrc" -o "$work/shifted.lrc"
same_bytes "$work/shifted.lrc" "$work/shifted.want" "--shift=-200"
same_bytes "$work/in.lrc" "$work/in.orig" "--shift -o leaves the input"
expect_status 0 "--shift=0" "$lrcplayer" --shift=0 "$work/in.lrc" -o "$work/zero.lrc"
same_bytes "$work/zero.lrc" "$work/in.orig" "--shift=0"
cp "$work/shifted.lrc" "$work/inplace.lrc"
expect_status 0 "--shift in place" "$lrcplayer" "$work/inplace.lrc" --shift=+200
printf '[ti:\xB8\xE8]\r\n[offset:+100]\r\n[00:00.20]a\r\n[00:01.5][01:00.00]\xC4\xE3\r\nplain [00:09]\r\n\r\n[00:03.00]c\r\n[00:04:50]d\r\n[00:08.1234]<00:08.1234>g\r\n[00:05.250]<00:05.300>e <00:05.6>f<00:06.00>' >"$work/inplace.want"
same_bytes "$work/inplace.lrc" "$work/inplace.want" "--shift in place"

# --- files that can't be read or written: status 2, nothing written ---
expect_status 2 "--shift of a missing LRC" "$lrcplayer" --shift=10 "$work/none.lrc" -o "$work/made.lrc"
[ -e "$work/made.lrc" ] && fail "a missing LRC still wrote its output"
grep -q "none.lrc" "$work/err" || fail "no message names the missing LRC"
expect_status 2 "--fit of a missing LRC" "$lrcplayer" --fit "$samples/demo.mp3" "$work/none.lrc" -o "$work/made.lrc"
[ -e "$work/made.lrc" ] && fail "--fit of a missing LRC wrote its output"
expect_status 2 "--shift into a missing folder" "$lrcplayer" --shift=10 "$work/in.lrc" -o "$work/no/such/out.lrc"
mkdir "$work/folder"
expect_status 2 "--shift onto a folder" "$lrcplayer" --shift=10 "$work/in.lrc" -o "$work/folder"
[ -z "$(ls -A "$work/folder")" ] || fail "the folder was written into"
same_bytes "$work/in.lrc" "$work/in.orig" "failed writes leave the input"
if [ "$(id -u)" -ne 0 ]; then
    mkdir "$work/locked" && cp "$work/in.orig" "$work/locked/x.lrc" && chmod 555 "$work/locked"
    expect_status 2 "--shift in a read-only folder" "$lrcplayer" --shift=10 "$work/locked/x.lrc"
    same_bytes "$work/locked/x.lrc" "$work/in.orig" "a read-only folder keeps its LRC"
    chmod 755 "$work/locked"
fi
# --- files that are no LRC: status 2, a reason, nothing written ---
head -c 4096 /dev/urandom >"$work/junk.lrc"
printf '[\0000\0000\000:\0000\0001\000]\000a\000\n\000' >"$work/utf16.lrc"
printf '[ti:t]\r\njust words\r\n' >"$work/notags.lrc"
for bad in junk utf16 notags; do
    expect_status 2 "--shift of $bad.lrc" "$lrcplayer" --shift=10 "$work/$bad.lrc" -o "$work/$bad.out"
    [ -e "$work/$bad.out" ] && fail "--shift of $bad.lrc wrote its output"
    grep -q "$bad.lrc" "$work/err" || fail "no message names $bad.lrc"
done
expect_status 2 "--snap of an LRC with no time tag" "$lrcplayer" --snap "$samples/demo.mp3" "$work/notags.lrc" -o "$work/notags.out"
[ -e "$work/notags.out" ] && fail "--snap of an LRC with no time tag wrote its output"

leftovers=$(find "$work" -name '*.??????' -newer "$work/in.orig" | grep -v '\.lrc$' || true)
[ -z "$leftovers" ] || fail "temporary files were left: $leftovers"

# --- snap on the demo song: each line within 60 ms of its true start ---
cp "$samples/demo.mp3" "$work/song.mp3"
cp "$samples/demo.LRC" "$work/song.LRC"
expect_status 0 "--snap" "$lrcplayer" --snap "$work/song.mp3" "$work/song.LRC" -o "$work/snapped.LRC"
cp "$work/out" "$work/moves"
grep -Evq $'^[0-9]+\t[0-9]{2}:[0-9]{2}\\.[0-9]{3}\t[0-9]{2}:[0-9]{2}\\.[0-9]{3}\t[+-][0-9]+\t[01]\\.[0-9]{2}$' "$work/moves" &&
    fail "--snap printed: $(cat "$work/moves")"
[ "$(wc -l <"$work/moves")" -ge 7 ] || fail "--snap moved fewer than 7 lines: $(cat "$work/moves")"
same_bytes "$work/song.LRC" "$samples/demo.LRC" "--snap -o leaves the LRC"
strip_times() { sed -E 's/^\[[0-9]{2}:[0-9]{2}\.[0-9]{3}\]//' "$1"; }
[ "$(strip_times "$work/snapped.LRC")" = "$(strip_times "$samples/demo.LRC")" ] ||
    fail "--snap changed more than the times"
paste <(grep -Eo '^\[[0-9]{2}:[0-9]{2}\.[0-9]{3}\]' "$work/snapped.LRC" | head -8) "$samples/demo.times" |
    awk -F'\t' '{ split(substr($1, 2, 9), t, ":"); ms = t[1] * 60000 + t[2] * 1000; d = ms - $2 * 1000;
                  if (d < -60 || d > 60) { print "line " NR ": " $1 " vs " $2; bad = 1 } } END { exit bad }' ||
    fail "--snap left lines more than 60 ms from their true starts"
expect_status 0 "--snap in place" "$lrcplayer" --snap "$work/song.mp3" "$work/song.LRC"
same_bytes "$work/song.LRC" "$work/snapped.LRC" "--snap in place"

cp "$samples/demo.LRC" "$work/keep.LRC"
expect_status 2 "--snap of a missing song" "$lrcplayer" --snap "$work/none.mp3" "$work/keep.LRC"
printf 'not a song\n' >"$work/words.mp3"
expect_status 2 "--snap of a file with no sound" "$lrcplayer" --snap "$work/words.mp3" "$work/keep.LRC"
grep -q "words.mp3" "$work/err" || fail "no message names the song"
same_bytes "$work/keep.LRC" "$samples/demo.LRC" "a failed snap leaves the LRC"

# --- words on the snapped demo: a tag before every word, nothing else changed ---
expect_status 0 "--words" "$lrcplayer" --words "$work/song.mp3" "$work/snapped.LRC" -o "$work/worded.LRC"
grep -Evq $'^[0-9]+\t[0-9]+$' "$work/out" && fail "--words printed: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" -eq 9 ] || fail "--words placed words in other than the 9 timed lines: $(cat "$work/out")"
grep -q $'^5\t7$' "$work/out" || fail "--words did not place line 5's 6 words and translation: $(cat "$work/out")"
strip_words() { sed -E 's/<[0-9]{2}:[0-9]{2}\.[0-9]{3}>//g' "$1"; }
[ "$(strip_words "$work/worded.LRC")" = "$(cat "$work/snapped.LRC")" ] || fail "--words changed more than word tags"
grep -q '^\[00:03\.6[0-9][0-9]\]<00:03\.6[0-9][0-9]>Birds <00:04\.[0-9]*>are ' "$work/worded.LRC" ||
    fail "--words did not tag line 6: $(sed -n 6p "$work/worded.LRC")"
expect_status 0 "--words again" "$lrcplayer" --words "$work/song.mp3" "$work/worded.LRC" -o "$work/again.LRC"
[ -s "$work/out" ] && fail "--words placed lines that had word tags: $(cat "$work/out")"
same_bytes "$work/again.LRC" "$work/worded.LRC" "--words leaves lines with word tags"
cp "$work/snapped.LRC" "$work/keep2.LRC"
expect_status 2 "--words of a missing song" "$lrcplayer" --words "$work/none.mp3" "$work/keep2.LRC"
same_bytes "$work/keep2.LRC" "$work/snapped.LRC" "a failed --words leaves the LRC"

# --- the committed demo.LRC is what its maker writes ---
expect_status 0 "make-demo-lrc" "$make_demo_lrc" "$samples/demo.txt" "$samples/demo.times" "$work/demo.LRC"
same_bytes "$work/demo.LRC" "$samples/demo.LRC" "samples/demo.LRC against make-demo-lrc"

# --- the window's messages are lrcplayer's: a song it cannot open ---
mkdir -m 700 "$work/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" LYRICSYNC_AUDIO_SINK="fakesink sync=true" \
    timeout 5 "$lrcplayer" "$work/gone.mp3" >"$work/out" 2>"$work/err"
grep -q '^lrcplayer: cannot open ".*gone.mp3"' "$work/err" || fail "the window's message: $(head -c 300 "$work/err")"
grep -q '^lyricsync' "$work/err" && fail "lrcplayer speaks as lyricsync: $(grep '^lyricsync' "$work/err")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "command line: all checks passed"
