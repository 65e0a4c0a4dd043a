#!/bin/sh
# with_null_sink.sh COMMAND [ARG...]: runs one test beside a PulseAudio server of its own whose only
# output is a null sink, so the test's speech and music really play without anything being heard.
#
# The server runs as the test's user in a private folder with a private socket (never the machine's
# own server) and goes when the test ends. Where pulseaudio is not installed or does not start, the
# test still runs, with TARVEX_TEST_NO_SOUND_SERVER saying why, and skips itself.
set -u

pulseaudio=$(command -v pulseaudio 2>/dev/null || true)
if [ -z "$pulseaudio" ]; then
    TARVEX_TEST_NO_SOUND_SERVER="pulseaudio is not installed"
    export TARVEX_TEST_NO_SOUND_SERVER
    exec "$@"
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/tarvex-null-sink.XXXXXX")
socket="$folder/pulse.socket"
# The server dies with this script, also when ctest's timeout kills it.
XDG_RUNTIME_DIR="$folder" PULSE_RUNTIME_PATH="$folder" PULSE_STATE_PATH="$folder" HOME="$folder" \
    setpriv --pdeathsig KILL -- "$pulseaudio" -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-level=error -L module-null-sink \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" &
server=$!
stop_server() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

tries=0
while [ ! -S "$socket" ] && kill -0 "$server" 2>/dev/null && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
if [ -S "$socket" ]; then
    PULSE_SERVER="unix:$socket"
    export PULSE_SERVER
else
    TARVEX_TEST_NO_SOUND_SERVER="the private pulseaudio server did not start"
    export TARVEX_TEST_NO_SOUND_SERVER
fi
"$@"
