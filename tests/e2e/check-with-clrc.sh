#!/bin/sh
# Reads the end-to-end test's LRC with the clrc parser from the npm registry and
# compares its lines and times with what the test expected.
set -eu
source_dir="$1"; node_dir="$2"; output="$3"
mkdir -p "$node_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$source_dir/read-lrc.mjs" "$node_dir/"
cd "$node_dir"
[ -d node_modules/clrc ] || npm ci --silent --no-audit --no-fund >/dev/null
node read-lrc.mjs "$output/demo.LRC" "$output/expected.tsv"
