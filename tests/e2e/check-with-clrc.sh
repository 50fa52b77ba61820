#!/bin/sh
# Reads the end-to-end test's LRC with the clrc parser from the npm registry and
# compares its lines and times with what the test expected (node-packages.sh
# installs it first).
set -eu
node_dir="$1"; output="$2"
cd "$node_dir"
node read-lrc.mjs "$output/demo.LRC" "$output/expected.tsv"
