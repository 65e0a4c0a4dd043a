#!/bin/sh
# own_network_test.sh OWN_NETWORK_SCRIPT: two tests that are refused a network namespace of their own
# share the machine's loopback one after the other, never side by side, and say so.
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The machine refuses every namespace.
printf '#!/bin/sh\nexit 1\n' > "$work/bin/unshare"
chmod +x "$work/bin/unshare"
export TARVEX_SHARED_LOOPBACK_LOCK="$work/shared-loopback.lock"
one_test() {
    PATH="$work/bin:$PATH" /bin/sh "$script" /bin/sh -c \
        'echo "start $2" >> "$1"; sleep 1; echo "end $2" >> "$1"' sh "$work/turns" "$1" 2>> "$work/errors"
}
one_test a &
first=$!
one_test b &
second=$!
wait "$first"
wait "$second"
turns=$(cut -d' ' -f1 "$work/turns" | tr '\n' ' ')
if [ "$turns" != "start end start end " ]; then
    echo "the two tests on the shared loopback overlapped: $(tr '\n' ' ' < "$work/turns")" >&2
    exit 1
fi
said=$(grep -c "no network namespace on this machine: the test shares the machine's loopback" "$work/errors" || true)
if [ "$said" != 2 ]; then
    echo "expected each test to say it shares the loopback, got: $(cat "$work/errors")" >&2
    exit 1
fi
echo "two tests without a namespace took turns on the shared loopback"
