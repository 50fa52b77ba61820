#!/bin/sh
# start-pulse.sh DIR [OWNER_PID]
# Starts a PulseAudio server with a null sink "nullsink" (44.1 kHz) on the
# socket DIR/native, its HOME and XDG_RUNTIME_DIR inside DIR (it runs as root
# too). Prints the server's process id once the socket answers and writes it to
# DIR/pid. A watchdog ends the server when OWNER_PID (default: the caller) ends,
# so a test that dies leaves no server behind.
set -eu
dir=${1:?usage: start-pulse.sh DIR [OWNER_PID]}
owner=${2:-$PPID}
mkdir -p "$dir/home" "$dir/runtime"
chmod 700 "$dir/runtime"
rm -f "$dir/native"
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=file:"$dir/server.log" \
    -L "module-null-sink sink_name=nullsink rate=44100" \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    </dev/null >/dev/null 2>&1 &
pid=$!
echo "$pid" >"$dir/pid"
(
    while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done
    kill "$pid" 2>/dev/null
) </dev/null >/dev/null 2>&1 &
tries=0
until PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then
        echo "start-pulse: the server did not start" >&2
        cat "$dir/server.log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.05
done
echo "$pid"
