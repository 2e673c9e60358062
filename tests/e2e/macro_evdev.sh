#!/usr/bin/env bash
# The same two keys recorded as a macro twice: typed through the X server with
# the X11 source, then written into the simulated keyboard's input nodes with
# the evdev source. The 10H blocks on the wire must be byte-equal.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$here/macro_to_key.sh" "$1" x11 "$out/x11"
bash "$here/macro_to_key.sh" "$1" evdev "$out/evdev"
cmp -s "$out/x11" "$out/evdev" || { echo "FAIL: 10H differs"; echo " x11:   $(cat "$out/x11")"; echo " evdev: $(cat "$out/evdev")"; exit 1; }
echo "e2e macro evdev = x11: ok"
