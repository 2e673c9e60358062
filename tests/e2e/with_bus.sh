# Sourced instead of common.sh by a script that reaches the program over
# D-Bus: the script runs again inside a session bus of its own (never the
# desktop's), then gets common.sh's setup with korvanctl beside the program.
# Usage: source with_bus.sh "$@"
if [ -z "${KORVAN_PRIVATE_BUS:-}" ]; then
  KORVAN_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$1"
cp "$build/korvanctl" "$work/app/"
