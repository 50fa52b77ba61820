#!/bin/sh
# The LRC type lrcplayer installs, as the desktop's MIME database reads it:
# built without a word beside the system's own types, *.lrc in any case maps
# to it, and the desktop entry opens it.
# Usage: validate_mime_type.sh MIME_XML DESKTOP_FILE
set -eu
mime_xml="$1" desktop="$2"
type=application/x-lrc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime_xml" "$work/packages/"
# A database outside the search path draws a note: it is searched here.
output=$(XDG_DATA_DIRS="$(dirname "$work")" XDG_DATA_HOME="$(dirname "$work")" update-mime-database "$work" 2>&1)
if [ -n "$output" ]; then
  echo "update-mime-database: $output"
  exit 1
fi
# globs2 lines are weight:type:pattern[:flags]; "cs" would make it case-sensitive.
if ! grep -q "^[0-9]*:$type:\*\.lrc$" "$work/globs2" || grep -q "^[0-9]*:$type:.*:cs" "$work/globs2"; then
  echo "no case-insensitive *.lrc glob for $type:"
  grep lrc "$work/globs2" || true
  exit 1
fi
if ! grep -q "^MimeType=.*$type;" "$desktop"; then
  echo "the desktop entry does not open $type"
  exit 1
fi
echo "$type: *.lrc in any case, opened by $(basename "$desktop")"
