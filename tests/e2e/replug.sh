#!/usr/bin/env bash
# Unplugging and plugging the simulated keyboard reaches the program as the
# kernel's device events do (through its libudev monitor): one scan 2048 ms
# after the last event, the start queries again, a listener that works, and
# the keyboard status the user reads (log, and a line in the window) for
# "not found", "not accessible" and "connected" again.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
shots=${KORVAN_E2E_SHOT_DIR:-}

LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!

count() { local n; n=$(grep -c -- "$1" "$2" 2>/dev/null) || true; echo "${n:-0}"; }
queries() { count " host-to-device feature 00 $1 " "$log"; }
lines() { count "$1" "$work/app.log"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
at_least() { [ "$(queries "$1")" -ge "$2" ]; }
has_line() { [ "$(lines "$1")" -ge "${2:-1}" ]; }

wait_for "start-up sync" at_least A1 1
wait_for "status at start" has_line "Keyboard connected"
before80=$(queries 80); beforeA1=$(queries A1)

# Two events one second apart: one scan, 2048 ms after the second.
simctl unplug >/dev/null
sleep 1
t0=$(now_ms)
simctl plug >/dev/null
wait_for "a scan after the replug" at_least 80 $((before80 + 1))
elapsed=$(( $(now_ms) - t0 ))
[ "$elapsed" -ge 2048 ] || fail "scanned ${elapsed} ms after the last event, before 2048 ms"
wait_for "profile query after the replug" at_least A1 $((beforeA1 + 1))
sleep 1
[ "$(queries 80)" -eq $((before80 + 1)) ] || fail "$(queries 80) firmware queries, not $((before80 + 1))"
[ "$(lines 'Device removed')" -eq 1 ] || fail "'Device removed' logged $(lines 'Device removed') times"
[ "$(lines 'Keyboard not found')" -eq 0 ] || fail "a scan ran between the two events"

# The new listener works: a lighting change made on the keyboard lands in the profile.
simctl notify 1 2 3 4 5 6 7 >/dev/null
profile_has() { grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$work/app/modules/setting/p1.bin" 2>/dev/null; }
wait_for "notification after the replug" profile_has

# What the user reads, in each state.
shot() { [ -z "$shots" ] || { sleep 3; import -window root "$shots/$1.png"; }; }
simctl unplug >/dev/null
wait_for "not found" has_line "Keyboard not found"
shot unplugged
simctl fault open-error >/dev/null
simctl plug >/dev/null
wait_for "not accessible" has_line "Keyboard found but not accessible (.*Permission denied.*udev rule.*replug"
shot no-permission
simctl clear-faults >/dev/null
simctl unplug >/dev/null
simctl plug >/dev/null
wait_for "connected again" has_line "Keyboard connected" 2
shot connected
sleep 2.5   # a further scan that changes nothing logs nothing
for text in "Keyboard connected" "Keyboard not found" "Keyboard found but not accessible"; do
  want=1; [ "$text" = "Keyboard connected" ] && want=2
  [ "$(lines "$text")" -eq "$want" ] || fail "'$text' logged $(lines "$text") times, not $want"
done
echo "replug and status: ok"
