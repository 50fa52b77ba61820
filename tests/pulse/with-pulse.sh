#!/bin/sh
# with-pulse.sh [--pipewire] COMMAND [ARG...]
# Runs COMMAND against a sound server of its own, PulseAudio (start-pulse.sh)
# or with --pipewire PipeWire and its PulseAudio service (start-pipewire.sh):
# a null sink "nullsink" behind a private socket in a temporary folder (under
# TMPDIR unless the socket's path would be too long there). PULSE_SERVER
# points the command at it, with no sink chosen for it (LYRICSYNC_AUDIO_SINK is
# cleared); PULSE_DIR names the folder, PULSE_OWNER this script and
# PULSE_START the script that starts the server, so that a test can kill the
# server and start it again (the current server's process ids are in
# PULSE_DIR/pid). The server goes when the command ends, whatever way it ends.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
PULSE_START="$here/start-pulse.sh"
if [ "${1:-}" = --pipewire ]; then
    PULSE_START="$here/start-pipewire.sh"
    shift
fi
PULSE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pulse.XXXXXX")
# A Unix socket's path holds at most 107 bytes: under a deep TMPDIR the server's
# folder goes to /tmp.
if [ "$(printf '%s/runtime/pipewire-0.lock' "$PULSE_DIR" | wc -c)" -gt 107 ]; then
    rmdir "$PULSE_DIR"
    PULSE_DIR=$(mktemp -d /tmp/pulse.XXXXXX)
fi
PULSE_OWNER=$$
export PULSE_DIR PULSE_OWNER PULSE_START
cleanup() {
    for pid in $(cat "$PULSE_DIR/pid" "$PULSE_DIR/bus.pid" 2>/dev/null); do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$PULSE_DIR"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
"$PULSE_START" "$PULSE_DIR" "$PULSE_OWNER" >/dev/null
export PULSE_SERVER="unix:$PULSE_DIR/native"
unset LYRICSYNC_AUDIO_SINK
status=0
"$@" || status=$?
# What the server said, for a failure a busy machine's server may explain.
if [ $status -ne 0 ] && [ -s "$PULSE_DIR/server.log" ]; then
    echo "with-pulse.sh: the end of the sound server's log:" >&2
    tail -n 30 "$PULSE_DIR/server.log" >&2
fi
exit $status
