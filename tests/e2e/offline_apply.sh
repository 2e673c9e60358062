#!/usr/bin/env bash
# A lighting change applied on the colour page while the keyboard is
# unplugged is stored, recorded as unsent, and sent on the next connection
# before the firmware and profile queries that follow it; the same holds when
# the program is closed in between and the keyboard is found at the next start.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

profile="$work/app/modules/setting/p1.bin"
unsent="$work/app/modules/setting/unsent.bin"
lines() { local n; n=$(grep -c -- "$1" "$2" 2>/dev/null) || true; echo "${n:-0}"; }
logged() { [ "$(lines "$1" "$work/app.log")" -ge "${2:-1}" ]; }
start() {
  LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >>"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
  sleep 4
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.8}"; }
page_x=171; page_y=96
list_pick() {   # list x, list y (page), entry
  click $((page_x + $1 + 75)) $((page_y + $2 + 11))
  click $((page_x + $1 + 75)) $((page_y + $2 + 22 + $3 * 22 + 11))
}
colour_page() { click 83 $((180 + 2 * 47 + 18)) 1.2; }
apply_colour_effect() {   # entry of the effect list (2: WAVE, 3: INDUCTION DARKEN)
  list_pick 23 12 1                    # EFFECTS
  list_pick 186 12 "$1"
  click $((page_x + 650 + 63)) $((page_y + 392 + 20)) 2.5
}
# The 08H request sent after the traffic log's line $1, and the line numbers
# of the first 08H and the first 80H after it.
first_after() { tail -n +$(($1 + 1)) "$log" | grep -n " host-to-device feature 00 $2 " | head -1 | cut -d: -f1; }

# ---- unplugged, applied, plugged in again ----
start
wait_for "keyboard connected" logged "Keyboard connected"
simctl unplug >/dev/null
wait_for "keyboard not found" logged "Keyboard not found"
colour_page
apply_colour_effect 2
led=$(grep '^ledType=' "$profile" | cut -d= -f2)
grep -q '^p1=.*lighting' "$unsent" 2>/dev/null || fail "no unsent record after an offline apply: $(cat "$unsent" 2>&1)"
mark=$(wc -l <"$log")
simctl plug >/dev/null
wait_for "queries after the plug" sent_after "$mark" 80
sleep 1
at08=$(first_after "$mark" 08); at80=$(first_after "$mark" 80)
[ -n "$at08" ] && [ "$at08" -lt "$at80" ] || fail "the lighting was not sent before the queries (08H at '${at08}', 80H at $at80)"
[ "$(tail -n +$((mark + 1)) "$log" | grep -c ' host-to-device feature 00 08 ')" -eq 1 ] || fail "08H sent more than once"
wait_for "record cleared" test ! -e "$unsent"
[ "$(grep '^ledType=' "$profile" | cut -d= -f2)" = "$led" ] || fail "the profile lost the offline change: $(grep '^ledType=' "$profile")"
expected=$(echo "$led" | tr -d ' ' | awk -F, '{ printf "%02X %02X %02X %02X %02X %02X %02X", $1, $2, $3, $4, $5, $6, $7 }')
tail -n +$((mark + 1)) "$log" | grep -q " host-to-device feature 00 08 $expected" \
  || fail "08H does not carry the stored lighting $led ($expected)"

# ---- unplugged, applied, closed; the next start sends it ----
simctl unplug >/dev/null
wait_for "keyboard not found again" logged "Keyboard not found" 2
apply_colour_effect 3
led=$(grep '^ledType=' "$profile" | cut -d= -f2)
grep -q '^p1=.*lighting' "$unsent" 2>/dev/null || fail "no unsent record after the second offline apply"
kill -INT "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
[ -e "$unsent" ] || fail "the record did not outlive the program"
# The simulated keyboard is plugged in for the next process.
mark=$(wc -l <"$log")
start
wait_for "queries at the start" sent_after "$mark" 80
at08=$(first_after "$mark" 08); at80=$(first_after "$mark" 80)
[ -n "$at08" ] && [ "$at08" -lt "$at80" ] || fail "the stored lighting was not sent first at the start"
expected=$(echo "$led" | tr -d ' ' | awk -F, '{ printf "%02X %02X %02X %02X %02X %02X %02X", $1, $2, $3, $4, $5, $6, $7 }')
tail -n +$((mark + 1)) "$log" | grep -q " host-to-device feature 00 08 $expected" \
  || fail "08H at the start does not carry $led"
wait_for "record cleared after the start" test ! -e "$unsent"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e offline apply: ok"
