#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each one for a while on a
# copy of its seed inputs (fuzz/corpus/NAME/ stays as committed). Fails on the
# first crash or broken invariant, and prints where the failing input was saved.
# Usage: scripts/run-fuzzers.sh [SECONDS_EACH]   (default 30)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
out=$root/build-fuzz
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root")

# Each target with the rule sources it needs.
declare -A sources=(
  [FuzzLyricText]="files/LyricText.cpp files/Utf8.cpp files/Utf16.cpp files/Multibyte.cpp"
  [FuzzLrcPath]="files/LrcPath.cpp files/Multibyte.cpp"
  [FuzzCommandLine]="app/CommandLine.cpp files/Multibyte.cpp"
  [FuzzLrcParse]="components/vistrel/LrcTimedLines.cpp files/LrcParse.cpp files/Multibyte.cpp
                files/Utf8.cpp files/Utf16.cpp lrcplayer/document/TagTime.cpp lrcplayer/document/LrcContent.cpp
                lrcplayer/document/LrcContentWords.cpp lrcplayer/document/WordText.cpp files/Gb18030.cpp files/Charset.cpp timing/ClockText.cpp"
)

log=$(mktemp)
trap 'rm -f "$log"' EXIT

build() {
    local name=$1 rules=()
    for file in ${sources[$name]}; do rules+=("$root/$file"); done
    clang++ "${flags[@]}" "$root/fuzz/$name.cpp" "${rules[@]}" -luchardet -o "$out/$name" >"$log" 2>&1 ||
        { cat "$log" >&2; exit 1; }
}

run() {
    local name=$1 corpus=$out/corpus/$name
    rm -rf "$corpus" && mkdir -p "$corpus" "$out/crashes"
    cp "$root/fuzz/corpus/$name"/* "$corpus"/
    if ! "$out/$name" -seed=1 -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$out/crashes/$name-" "$corpus" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "$name failed; the input is in $out/crashes/" >&2
        exit 1
    fi
}

mkdir -p "$out"
names=(FuzzLyricText FuzzLrcPath FuzzCommandLine FuzzLrcParse)
for name in "${names[@]}"; do build "$name"; done
for name in "${names[@]}"; do run "$name"; done
echo "fuzzing: ${#names[@]} passed, 0 failed"
