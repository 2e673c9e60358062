#!/usr/bin/env bash
# The window as a screen reader gets it: the program with its accessibility
# bridge on, on an accessibility bus of this test's own session, walked over
# AT-SPI page by page (a11y_walk.py says what it checks).
#   a11y_walk.sh BUILD_DIR   (under Xvfb; it starts its own session bus)
set -euo pipefail
source "$(dirname "$0")/with_bus.sh" "$@"

# The session's accessibility bus, which Qt and the walker both ask the
# session bus for; ended with the test.
/usr/libexec/at-spi-bus-launcher --launch-immediately >>"$work/bus.log" 2>&1 &
bus_pid=$!
trap 'kill "$bus_pid" 2>/dev/null || true; cleanup' EXIT
wait_for "the accessibility bus" busctl --user status org.a11y.Bus >/dev/null 2>&1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
# Debian's Python, whose path holds python3-pyatspi and python3-gi.
SIMCTL="$build/korvan-simctl --dir $KORVAN_SIM_DIR" \
  /usr/bin/python3 "$(dirname "$0")/a11y_walk.py" "$app_pid" "$wid" | tee "$work/walk.txt" \
  || { cat "$work/bus.log"; fail "the accessibility walk found faults"; }
