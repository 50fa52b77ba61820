#!/bin/sh
# The menu entry, the AppStream metadata and the manual page as the desktop's
# and Debian's own validators read them: each must pass without a word.
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE MAN_PAGE
set -u
desktop="$1" metainfo="$2" manpage="$3"
failed=0

# Runs a validator; any output (or a failing status) counts against the file.
check() {
  name="$1"; shift
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    echo "$name: status $status"
    echo "$output"
    failed=1
  else
    echo "$name: clean"
  fi
}

# appstreamcli ends with a success line even when it has notes: only the notes count.
metainfo_notes() {
  notes=$(appstreamcli validate --no-net --pedantic "$1" 2>&1)
  result=$?
  printf '%s\n' "$notes" | grep -v -e '^✔ Validation was successful\.$' -e '^$'
  return $result
}

# The page holds the buttons' Chinese names: rendered as in a UTF-8 locale.
man_warnings() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null
}

check "desktop entry" desktop-file-validate "$desktop"
check "metainfo" metainfo_notes "$metainfo"
check "manual page" man_warnings "$manpage"
exit $failed
