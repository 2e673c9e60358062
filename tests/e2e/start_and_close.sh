#!/usr/bin/env bash
# Starts korvan-config from a copy of the build beside a fresh run-time tree, from
# another working directory, on the simulated keyboard; checks the window, the
# start-up queries, a lighting change made on the keyboard, and closing.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

cd /
LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"

geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
[ "$geometry" = "1000x600" ] || fail "window is $geometry, not 1000x600"
# The task bar and Alt+Tab need the window's own icon.
xprop -id "$wid" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = ' || fail "the window has no _NET_WM_ICON"

grep -q ' host-to-device feature 00 80 ' "$log" || fail "no 80H query at start"
grep -q ' host-to-device feature 00 A1 ' "$log" || fail "no A1H query at start"
first80=$(grep -n ' host-to-device feature 00 80 ' "$log" | head -1 | cut -d: -f1)
firstA1=$(grep -n ' host-to-device feature 00 A1 ' "$log" | head -1 | cut -d: -f1)
[ "$first80" -lt "$firstA1" ] || fail "A1H came before 80H"

# A lighting change made on the keyboard lands in the active profile's file.
# The keyboard queues it until the program's listener reads it, which can be
# seconds after the window appears on a loaded machine or under sanitizers.
simctl notify 1 2 3 4 5 6 7
for _ in $(seq 1 200); do
  grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$work/app/modules/setting/p1.bin" 2>/dev/null && break
  sleep 0.1
done
grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$work/app/modules/setting/p1.bin" || fail "notification not stored in p1.bin"

# A picture of the opened window, on request only (it needs the opening done).
if [ -n "${KORVAN_E2E_SHOT:-}" ]; then sleep 4; import -window root "$KORVAN_E2E_SHOT"; fi

# Close through the scene's close button (top bar, window point 963,30). It
# only answers once the opening has brought it there, so it is clicked again
# until the program ends, rather than after a fixed wait for the opening.
for _ in $(seq 1 30); do
  xdotool mousemove --window "$wid" 963 30 click 1 2>/dev/null || true
  for _ in $(seq 1 5); do
    kill -0 "$app_pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
for _ in $(seq 1 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end after close"; fi
wait "$app_pid" && rc=0 || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "e2e start and close: ok"
