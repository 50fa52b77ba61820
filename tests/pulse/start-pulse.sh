#!/bin/sh
# start-pulse.sh DIR [OWNER_PID [cold]]
# Starts a PulseAudio server with a null sink "nullsink" (44.1 kHz) on the
# socket DIR/native, its HOME and XDG_RUNTIME_DIR inside DIR (it runs as root
# too). Like a desktop's server it asks for real-time scheduling, which keeps
# its sink on time on a busy machine where it may have it (as root). Prints the server's process id once the socket answers and writes it to
# DIR/pid. A watchdog ends the server when OWNER_PID (default: the caller) ends,
# so a test that dies leaves no server behind.
#
# An idle null sink renders 2 s ahead at a time, so a stream that starts on it
# is heard only when that runs out, 1-2 s later. Unless "cold" is asked for, a
# recorder of the monitor stays connected (it asks for 5 ms) and the sink is
# suspended and resumed once, after which streams start within milliseconds.
set -eu
dir=${1:?usage: start-pulse.sh DIR [OWNER_PID [cold]]}
owner=${2:-$PPID}
warmth=${3:-warm}
mkdir -p "$dir/home" "$dir/runtime"
chmod 700 "$dir/runtime"
rm -f "$dir/native"
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --realtime=yes --high-priority=yes --log-target=file:"$dir/server.log" \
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
if [ "$warmth" != cold ]; then
    PULSE_SERVER="unix:$dir/native" parec -d nullsink.monitor --raw --format=s16le \
        --channels=1 --rate=44100 --latency-msec=5 </dev/null >/dev/null 2>&1 &
    recorder=$!
    tries=0
    until PULSE_SERVER="unix:$dir/native" pactl list short source-outputs | grep -q .; do
        tries=$((tries + 1))
        if [ $tries -gt 500 ] || ! kill -0 "$recorder" 2>/dev/null; then
            echo "start-pulse: the monitor's recorder did not connect" >&2
            kill "$recorder" 2>/dev/null || true
            cat "$dir/server.log" >&2 2>/dev/null || true
            exit 1
        fi
        sleep 0.02
    done
    PULSE_SERVER="unix:$dir/native" pactl suspend-sink nullsink 1
    PULSE_SERVER="unix:$dir/native" pactl suspend-sink nullsink 0
fi
echo "$pid"
