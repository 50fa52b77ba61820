#!/bin/sh
# Puts the end-to-end tests' Node scripts into NODE_DIR with the npm packages
# they read LRC files with (package-lock.json, from the npm registry). The
# packages are installed again only when the lock file changed.
# Usage: node-packages.sh SOURCE_DIR NODE_DIR
set -eu
source_dir="$1"; node_dir="$2"
mkdir -p "$node_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$source_dir"/*.mjs "$node_dir/"
cd "$node_dir"
if ! cmp -s package-lock.json installed-lock.json; then
  npm ci --silent --no-audit --no-fund >/dev/null
  cp package-lock.json installed-lock.json
fi
