#!/bin/sh
# with-pulse.sh COMMAND [ARG...]
# Runs COMMAND against a PulseAudio server of its own (start-pulse.sh): a null
# sink "nullsink" behind a private socket in a temporary folder (under TMPDIR
# unless the socket's path would be too long there). PULSE_SERVER
# points the command at it, with no sink chosen for it (LYRICSYNC_AUDIO_SINK is
# cleared); PULSE_DIR names the folder and PULSE_OWNER this script, so that a
# test can kill the server and start it again (the current one's id is in
# PULSE_DIR/pid). The server goes when the command ends, whatever way it ends.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
PULSE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pulse.XXXXXX")
# A Unix socket's path holds at most 107 bytes: under a deep TMPDIR the server's
# folder goes to /tmp.
if [ "$(printf '%s/native' "$PULSE_DIR" | wc -c)" -gt 107 ]; then
    rmdir "$PULSE_DIR"
    PULSE_DIR=$(mktemp -d /tmp/pulse.XXXXXX)
fi
PULSE_OWNER=$$
export PULSE_DIR PULSE_OWNER
cleanup() {
    [ -f "$PULSE_DIR/pid" ] && kill "$(cat "$PULSE_DIR/pid")" 2>/dev/null || true
    rm -rf "$PULSE_DIR"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
"$here/start-pulse.sh" "$PULSE_DIR" "$PULSE_OWNER" >/dev/null
export PULSE_SERVER="unix:$PULSE_DIR/native"
unset LYRICSYNC_AUDIO_SINK
status=0
"$@" || status=$?
exit $status
