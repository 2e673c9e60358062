#!/usr/bin/env bash
# A lighting change applied on the colour page while the keyboard is
# unplugged is stored, recorded as unsent, and sent on the next connection
# before the lighting is read back; the same holds when the program is closed
# in between and the keyboard is found at the next start. With P03 shown, the
# change lands in P03 and the keyboard's profile 2, and the keyboard stays
# there: P01 is never touched.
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
  # Esc puts away the notice of the missing keyboard over the page.
  xdotool key Escape; sleep 0.3
  list_pick 23 12 1                    # EFFECTS
  list_pick 186 12 "$1"
  click $((page_x + 650 + 63)) $((page_y + 392 + 20)) 2.5
}
# The line number of the first request $2 after the traffic log's line $1.
first_after() { tail -n +$(($1 + 1)) "$log" | grep -n " host-to-device feature 00 $2 " | head -1 | cut -d: -f1 || true; }
# The stored lighting delivered after line $1 comes before any read of the
# keyboard's own (88H), which would store its old record over it.
sent_before_read() {
  local at08 at88
  at08=$(first_after "$1" 08); at88=$(first_after "$1" 88)
  [ -n "$at08" ] || fail "the stored lighting was not sent"
  [ -z "$at88" ] || [ "$at08" -lt "$at88" ] || fail "the lighting was read (line $at88) before it was sent ($at08)"
}
as_hex() { echo "$1" | tr -d ' ' | awk -F, '{ printf "%02X %02X %02X %02X %02X %02X %02X", $1, $2, $3, $4, $5, $6, $7 }'; }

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
wait_for "the profile query after the plug" sent_after "$mark" A1
wait_for "the owed lighting" sent_after "$mark" 08
sleep 1
sent_before_read "$mark"
[ "$(tail -n +$((mark + 1)) "$log" | grep -c ' host-to-device feature 00 08 ')" -eq 1 ] || fail "08H sent more than once"
wait_for "record cleared" test ! -e "$unsent"
[ "$(grep '^ledType=' "$profile" | cut -d= -f2)" = "$led" ] || fail "the profile lost the offline change: $(grep '^ledType=' "$profile")"
tail -n +$((mark + 1)) "$log" | grep -q " host-to-device feature 00 08 $(as_hex "$led")" \
  || fail "08H does not carry the stored lighting $led"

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
wait_for "the owed lighting at the start" sent_after "$mark" 08
sent_before_read "$mark"
tail -n +$((mark + 1)) "$log" | grep -q " host-to-device feature 00 08 $(as_hex "$led")" \
  || fail "08H at the start does not carry $led"
wait_for "record cleared after the start" test ! -e "$unsent"

# ---- P03 shown: unplugged, applied, plugged in (and the same across a restart) ----
p1="$work/app/modules/setting/p1.bin"
p3="$work/app/modules/setting/p3.bin"
keyboard_on() { simctl state | grep -qx "active profile: $1"; }
lighting_of() { simctl state | awk -v p="profile $1" 'index($0, p) == 1 { f = 1; next } f && /lighting:/ { print $2, $3, $4, $5, $6, $7, $8; exit }'; }
click 961 $((204 + 2 * 26)) 1.5                # P03 in the profile menu
wait_for "the keyboard on profile 2" keyboard_on 2
colour_page
sleep 1
p1_before=$(md5sum <"$p1")
for round in live restarted; do
  simctl unplug >/dev/null
  wait_for "keyboard away ($round)" logged "Keyboard not found" $(( $(lines "Keyboard not found" "$work/app.log") + 1 ))
  apply_colour_effect $([ "$round" = live ] && echo 2 || echo 3)
  grep -q '^p3=.*lighting' "$unsent" 2>/dev/null || fail "$round: the change is not owed to P03: $(cat "$unsent" 2>&1)"
  [ "$(md5sum <"$p1")" = "$p1_before" ] || fail "$round: P01 changed by an apply shown on P03"
  led=$(grep '^ledType=' "$p3" | cut -d= -f2)
  if [ "$round" = restarted ]; then
    kill -INT "$app_pid"; wait "$app_pid" 2>/dev/null || true
    app_pid=""
  fi
  mark=$(wc -l <"$log")
  # The simulated keyboard is plugged in for a new process.
  if [ "$round" = restarted ]; then start; colour_page; else simctl plug >/dev/null; fi
  wait_for "$round: the owed record cleared" test ! -e "$unsent"
  sleep 1
  tail -n +$((mark + 1)) "$log" | grep -q " host-to-device feature 00 21 00 " \
    && fail "$round: the keyboard was switched to profile 0 after the plug"
  keyboard_on 2 || fail "$round: the keyboard left profile 2: $(simctl state | grep '^active')"
  [ "$(lighting_of 2)" = "$(as_hex "$led")" ] || fail "$round: the keyboard's profile 2 holds $(lighting_of 2), not $led"
  [ "$(md5sum <"$p1")" = "$p1_before" ] || fail "$round: P01 changed after the plug"
done

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e offline apply: ok"
