#!/bin/sh
# start-pipewire.sh DIR [OWNER_PID [cold]]
# Starts PipeWire the way a desktop runs it, privately: a session bus of its
# own (dbus-daemon), pipewire, its session manager wireplumber and its
# PulseAudio service pipewire-pulse, listening on DIR/native, with a null sink
# "nullsink" as the only output; HOME, XDG_RUNTIME_DIR and XDG_CONFIG_HOME are
# inside DIR. Prints the process ids of the three servers once the socket
# answers and the sink is there, and writes them to DIR/pid; the bus is left
# running across a restart (DIR/bus.pid). A watchdog ends them all when
# OWNER_PID (default: the caller) ends.
#
# Unless "cold" is asked for, a recorder of the monitor stays connected, so the
# sink keeps running between streams as a desktop's does while anything plays.
set -eu
dir=${1:?usage: start-pipewire.sh DIR [OWNER_PID [cold]]}
owner=${2:-$PPID}
warmth=${3:-warm}
mkdir -p "$dir/home" "$dir/runtime" "$dir/config/pipewire/pipewire.conf.d" \
    "$dir/config/pipewire/pipewire-pulse.conf.d"
chmod 700 "$dir/runtime"
rm -f "$dir/native"
cat >"$dir/config/pipewire/pipewire.conf.d/nullsink.conf" <<CONF
context.objects = [
    { factory = adapter
      args = { factory.name = support.null-audio-sink node.name = nullsink
               node.description = "Null sink" media.class = Audio/Sink
               audio.position = [ FL FR ] object.linger = true
               node.driver = true priority.driver = 30000 priority.session = 30000 } }
]
CONF
cat >"$dir/config/pipewire/pipewire-pulse.conf.d/socket.conf" <<CONF
pulse.properties = { server.address = [ "unix:$dir/native" ] }
CONF
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"
unset PIPEWIRE_REMOTE PULSE_SERVER
if ! [ -S "$dir/bus" ] || ! kill -0 "$(cat "$dir/bus.pid" 2>/dev/null || echo 0)" 2>/dev/null; then
    rm -f "$dir/bus"
    dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
        </dev/null >/dev/null 2>"$dir/bus.log" &
    echo $! >"$dir/bus.pid"
    tries=0
    until [ -S "$dir/bus" ] || [ $tries -gt 200 ]; do tries=$((tries + 1)); sleep 0.01; done
fi
log="$dir/server.log"
# A killed server leaves its socket behind: the session manager started while
# only that was there could not connect and ended ("Failed to connect to
# PipeWire"), and then no new stream was ever linked to the sink.
rm -f "$dir/runtime/pipewire-0" "$dir/runtime/pipewire-0.lock"
pipewire </dev/null >>"$log" 2>&1 &
pw=$!
tries=0
until pw-cli info 0 >/dev/null 2>&1 || [ $tries -gt 250 ]; do tries=$((tries + 1)); sleep 0.02; done
# The PulseAudio service opens its socket once the session manager has chosen
# the sink, so that no client comes before there is anywhere to play; a
# session manager that ended meanwhile is started again.
for attempt in 1 2 3; do
    wireplumber </dev/null >>"$log" 2>&1 &
    wp=$!
    tries=0
    until wpctl inspect @DEFAULT_AUDIO_SINK@ >/dev/null 2>&1 || [ $tries -gt 250 ]; do
        kill -0 "$wp" 2>/dev/null || break
        tries=$((tries + 1))
        sleep 0.02
    done
    kill -0 "$wp" 2>/dev/null && break
done
pipewire-pulse </dev/null >>"$log" 2>&1 &
pp=$!
printf '%s\n%s\n%s\n' "$pw" "$pp" "$wp" >"$dir/pid"
bus=$(cat "$dir/bus.pid")
(
    while kill -0 "$owner" 2>/dev/null && kill -0 "$pw" 2>/dev/null; do sleep 1; done
    kill "$pw" "$pp" "$wp" 2>/dev/null
    kill -0 "$owner" 2>/dev/null || kill "$bus" 2>/dev/null
) </dev/null >/dev/null 2>&1 &
fail() {
    echo "start-pipewire: $1" >&2
    cat "$log" >&2 2>/dev/null || true
    kill "$pw" "$pp" "$wp" 2>/dev/null || true
    exit 1
}
export PULSE_SERVER="unix:$dir/native"
tries=0
until pactl list short sinks 2>/dev/null | grep -q nullsink; do
    tries=$((tries + 1))
    [ $tries -gt 250 ] && fail "the server did not start"
    kill -0 "$pw" 2>/dev/null && kill -0 "$pp" 2>/dev/null || fail "the server did not start"
    sleep 0.04
done
pactl set-default-sink nullsink 2>/dev/null || true
if [ "$warmth" != cold ]; then
    parec -d nullsink.monitor --raw --format=s16le --channels=1 --rate=44100 \
        --latency-msec=5 </dev/null >/dev/null 2>&1 &
    recorder=$!
    tries=0
    until pactl list short source-outputs | grep -q .; do
        tries=$((tries + 1))
        [ $tries -gt 500 ] && fail "the monitor's recorder did not connect"
        kill -0 "$recorder" 2>/dev/null || fail "the monitor's recorder did not connect"
        sleep 0.02
    done
fi
printf '%s %s %s\n' "$pw" "$pp" "$wp"
