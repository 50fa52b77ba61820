#!/usr/bin/env bash
# lrcplayer --check on a small music folder made here from one field song:
# names in any case with spaces and Han characters, LRCs in UTF-8, GBK and
# UTF-16, a song that is no song, a read-only LRC, a second run that skips
# what did not change, a corrupt cache, and Ctrl+C in the middle of a run.
# Usage: check_library.sh LRCPLAYER FIELD_TEST_DIR
set -uo pipefail

lrcplayer=$1
song=$2/t-library.mp3
truth=$2/t-library.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# check STATUS [ARGS...]: runs lrcplayer --check on $work/music with the table
# in $work/table.csv; fails unless it exits with STATUS.
check() {
    local wanted=$1
    shift
    "$lrcplayer" --check "$work/music" --csv "$work/table.csv" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq "$wanted" ] || fail "--check $*: exit $status, wanted $wanted ($(tail -c 400 "$work/err"))"
}

# row FILE: "score verdict checked" of the LRC in the last table.
row() {
    python3 -c 'import csv, sys
for r in csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")):
    if r["file"] == sys.argv[2]: print(r["score"], r["verdict"], r["checked"], sep="|")' "$work/table.csv" "$1"
}

expect_row() {  # expect_row FILE "SCORE|VERDICT|CHECKED", SCORE "*" for any
    local got
    got=$(row "$1")
    [[ "$got" == $2 ]] || fail "$1: $got, wanted $2"
}

same_bytes() { cmp -s "$1" "$2" || fail "$3: bytes differ"; }

# The LRC as timed on this song, and the same 1.5 s late, as a file from
# another copy of the song would be.
python3 - "$truth" "$work" <<'PY'
import json, sys
lines = json.load(open(sys.argv[1]))["lines"]
for name, shift in (("true", 0), ("late", 1500)):
    with open(f"{sys.argv[2]}/{name}.lrc", "w", encoding="utf-8", newline="\r\n") as f:
        f.write("[ti:图书馆之歌]\n")
        for line in lines:
            ms = line["start_ms"] + shift
            f.write("[%02d:%05.2f]%s\n" % (ms // 60000, ms % 60000 / 1000, line["text"]))
PY
# What --fit makes of the late file: what --fix must write.
"$lrcplayer" --fit "$song" "$work/late.lrc" -o "$work/late.fitted" >/dev/null ||
    fail "--fit does not fit the late LRC: the test's song no longer works for the fit"
iconv -f UTF-8 -t UTF-16 "$work/late.lrc" >"$work/late16.lrc"
"$lrcplayer" --fit "$song" "$work/late16.lrc" -o "$work/late16.fitted" >/dev/null || fail "--fit of the UTF-16 file"

m=$work/music
place() {  # place SONG_NAME LRC_NAME LRC_SOURCE
    mkdir -p "$(dirname "$m/$1")"
    cp "$song" "$m/$1"
    cp "$3" "$m/$2"
}
place "Album A/Song One.MP3" "Album A/song one.lrc" "$work/true.lrc"
place "歌手 张/月亮 Late.mp3" "歌手 张/月亮 late.LRC" "$work/late.lrc"
place "gbk/Song.mp3" "gbk/SONG.lrc" "$work/true.lrc"
iconv -f UTF-8 -t GBK "$work/true.lrc" >"$m/gbk/SONG.lrc"
place "utf16/Song.Mp3" "utf16/song.LRC" "$work/late16.lrc"
place "ro/song.mp3" "ro/song.lrc" "$work/late.lrc"
chmod 444 "$m/ro/song.lrc"
mkdir -p "$m/broken" && printf 'not a song\n' >"$m/broken/Bad Song.mp3" && cp "$work/true.lrc" "$m/broken/bad song.lrc"
cp "$song" "$m/no lrc.mp3"
cp "$work/true.lrc" "$m/no song.lrc"

# --- wrong use and help ---
"$lrcplayer" --check "$work/none" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--check of a missing folder: not exit 2"
"$lrcplayer" --help | grep -q -- "--check FOLDER" || fail "--help does not describe --check"

# --- the first run: every song fitted, the sure fits written ---
check 1 --fix
grep -q "6 songs" "$work/out" || fail "not 6 songs: $(cat "$work/out")"
[ "$(grep -c '^\[[1-6]/6\] ' "$work/err")" -eq 6 ] || fail "no line per song: $(cat "$work/err")"
expect_row "Album A/song one.lrc" "*|fits|now"
fitting_score=$(row "Album A/song one.lrc" | cut -d'|' -f1)
expect_row "gbk/SONG.lrc" "$fitting_score|fits|now"
expect_row "歌手 张/月亮 late.LRC" "*|fixed|now"
expect_row "utf16/song.LRC" "*|fixed|now"
expect_row "ro/song.lrc" "*|read-only, left alone|now"
expect_row "broken/bad song.lrc" "|unreadable|now"
same_bytes "$m/歌手 张/月亮 late.LRC" "$work/late.fitted" "--fix against --fit"
same_bytes "$m/歌手 张/月亮 late.LRC.orig" "$work/late.lrc" "the old file kept"
same_bytes "$m/utf16/song.LRC" "$work/late16.fitted" "--fix of UTF-16 against --fit"
same_bytes "$m/ro/song.lrc" "$work/late.lrc" "the read-only LRC"
[ -e "$m/ro/song.lrc.orig" ] && fail "the read-only LRC got an .orig"
same_bytes "$m/Album A/song one.lrc" "$work/true.lrc" "a fitting LRC"
[ -e "$m/Album A/song one.lrc.orig" ] && fail "a fitting LRC got an .orig"

# --- a second run skips what did not change; one touched is fitted again ---
check 1 --fix
grep -q "4 unchanged since the last check, 2 to check" "$work/err" || fail "second run: $(head -1 "$work/err")"
expect_row "Album A/song one.lrc" "$fitting_score|fits|earlier"
expect_row "歌手 张/月亮 late.LRC" "*|fixed|earlier"
expect_row "ro/song.lrc" "*|read-only, left alone|now"
expect_row "broken/bad song.lrc" "|unreadable|now"
touch "$m/gbk/SONG.lrc"
check 1
expect_row "gbk/SONG.lrc" "$fitting_score|fits|now"
expect_row "utf16/song.LRC" "*|fixed|earlier"

# --- a corrupt cache is ignored: everything is fitted again ---
printf 'lrcplayer check cache 1\n\x00\xff garbage' >"$XDG_CACHE_HOME/lrcplayer/check.tsv"
check 1
grep -q "0 unchanged since the last check, 6 to check" "$work/err" || fail "corrupt cache: $(head -1 "$work/err")"

# --- Ctrl+C in the middle: stops with the table of what was done, every LRC whole ---
rm -rf "$m" "$XDG_CACHE_HOME"
for i in $(seq 10 21); do place "s$i.mp3" "s$i.lrc" "$work/late.lrc"; done
set -m  # as from a terminal: a job in the background of a script would ignore SIGINT
"$lrcplayer" --check "$m" --fix --csv "$work/table.csv" >"$work/out" 2>"$work/err" &
pid=$!
set +m
for _ in $(seq 600); do grep -q '^\[1/12\]' "$work/err" && break; sleep 0.05; done
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 130 ] || fail "Ctrl+C: exit $status, wanted 130 ($(tail -c 300 "$work/err"))"
grep -q "^Stopped: [0-9]* of 12 songs checked" "$work/out" || fail "Ctrl+C: no table of what was done: $(cat "$work/out")"
fixed=0
for i in $(seq 10 21); do
    if cmp -s "$m/s$i.lrc" "$work/late.fitted"; then
        fixed=$((fixed + 1))
        same_bytes "$m/s$i.lrc.orig" "$work/late.lrc" "s$i.lrc.orig after Ctrl+C"
        expect_row "s$i.lrc" "*|fixed|now"
    else
        same_bytes "$m/s$i.lrc" "$work/late.lrc" "s$i.lrc after Ctrl+C"
        [ -e "$m/s$i.lrc.orig" ] && fail "s$i.lrc was not fixed but has an .orig"
    fi
done
[ "$fixed" -ge 1 ] && [ "$fixed" -lt 12 ] || fail "Ctrl+C: $fixed of 12 fixed, wanted some but not all"
leftovers=$(find "$m" -name '.lrc-*')
[ -z "$leftovers" ] || fail "Ctrl+C left temporary files: $leftovers"
check 0 --fix
grep -q "$fixed unchanged since the last check, $((12 - fixed)) to check" "$work/err" ||
    fail "after Ctrl+C: $(head -1 "$work/err")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "library check: all checks passed"
