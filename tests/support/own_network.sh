#!/bin/sh
# own_network.sh COMMAND [ARG...]: runs one test in a network of its own.
#
# Every test speaks to its fakes over loopback, with fixed discovery ports, broadcasts to
# 127.255.255.255 and sweeps of 127.0.0.x. On the machine's one loopback any other test, a second
# checkout's suite or a running application would answer its discovery and take its addresses.
# So the test gets a fresh network namespace whose only interface is its own loopback: only what
# the test itself started can hear it or answer it.
#
# Each step execs the next, so the process ctest started is the test itself and ctest's timeout
# still stops it. Where the machine allows no namespace (a container without the right, user
# namespaces turned off) the test runs on the shared loopback and says so on its error output; the
# build then found the same when it was configured and has ctest run the tests one at a time. Where
# the build found namespaces but this test is refused one, it waits for the other tests on the
# shared loopback (TARVEX_SHARED_LOOPBACK_LOCK).
set -eu

if [ "${1-}" = --inside ]; then
    shift
    ip link set lo up
    # Tests that check the isolation itself know they are inside it.
    export TARVEX_OWN_NETWORK=1
    if [ -n "${TARVEX_OUTER_UID-}" ]; then
        # Mapped to root only to bring the loopback up: the test runs as its own user again, so a
        # file it makes unreadable stays unreadable to it, as on the machine.
        uid=$TARVEX_OUTER_UID
        gid=$TARVEX_OUTER_GID
        unset TARVEX_OUTER_UID TARVEX_OUTER_GID
        exec unshare --map-user="$uid" --map-group="$gid" -- "$@"
    fi
    exec "$@"
fi

if [ "$(id -u)" = 0 ]; then
    options="--net"
else
    options="--net --map-root-user"
    TARVEX_OUTER_UID=$(id -u)
    TARVEX_OUTER_GID=$(id -g)
    export TARVEX_OUTER_UID TARVEX_OUTER_GID
fi

# The probe asks for the namespace the test will get, so that a machine's refusal is told apart
# from a test that fails. Where the build found namespaces (it then names the lock below) a refusal
# may pass, a busy machine short of memory for a moment: the probe asks again before giving up.
attempts=1
if [ -n "${TARVEX_SHARED_LOOPBACK_LOCK-}" ]; then
    attempts=3
fi
attempt=1
while :; do
    # shellcheck disable=SC2086
    if command -v ip >/dev/null 2>&1 && unshare $options -- ip link set lo up >/dev/null 2>&1; then
        # shellcheck disable=SC2086
        exec unshare $options -- /bin/sh "$0" --inside "$@"
    fi
    [ "$attempt" -lt "$attempts" ] || break
    attempt=$((attempt + 1))
    sleep 1
done

unset TARVEX_OUTER_UID TARVEX_OUTER_GID
echo "own_network.sh: no network namespace on this machine: the test shares the machine's loopback" >&2
# A build that found namespaces runs its tests side by side. Sharing the one loopback, two of them
# would take the same fixed addresses and ports (a road and its twin at the other window size
# listen on the same ones) and answer each other's discovery. The tests without a namespace take
# turns on the lock instead; the test and what it starts hold it until they end.
if [ -n "${TARVEX_SHARED_LOOPBACK_LOCK-}" ] && command -v flock >/dev/null 2>&1; then
    exec 9>>"$TARVEX_SHARED_LOOPBACK_LOCK"
    flock 9
fi
exec "$@"
