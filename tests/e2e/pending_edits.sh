#!/usr/bin/env bash
# Edits not applied yet are asked about before they would be lost: with a
# painted key pending, a click on P02 sends no 21H until the question is
# answered. Cancel keeps the paint, Discard switches, Apply sends the
# picture's planes and then 21H. Cancel (or Esc) on RESET and LOAD of the
# shown profile changes nothing; korvanctl refuses to switch or change it
# unless told to discard. Closing the settings panel and the × ask the same
# way.
set -euo pipefail
source "$(dirname "$0")/with_bus.sh" "$@"

probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"
start_program
pending() { [ "$(value main_T8.pendingCount)" -gt 0 ] 2>/dev/null; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
question() { xdotool search --onlyvisible --name '^Apply your changes[?]$' 2>/dev/null | head -1; }
asked() { [ -n "$(question)" ]; }
not_asked() { [ -z "$(question)" ]; }

page_x=171; page_y=96
list_pick() {   # list x, list y (page), entry
  click $((page_x + $1 + 75)) $((page_y + $2 + 11)) 0.8
  click $((page_x + $1 + 75)) $((page_y + $2 + 22 + $3 * 22 + 11)) 0.8
}
# Paints A and S of user picture 3 with the spectrum's red, not applied.
paint() {
  list_pick 23 12 0                             # PAINTING
  list_pick 186 12 2                            # USER DEFINE 3
  click $((page_x + 186 + 14 + 12)) $((page_y + 306 + 18 + 11)) 0.4
  local x=$((page_x + 10 + 70)) y=$((page_y + 44 + 140))
  xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove --window "$wid" $((x + step * 6)) $((y + step * 2)); sleep 0.05
  done
  xdotool mouseup 1
  wait_for "the paint counted as pending" pending
}
p1=(961 204); p2=(961 230)

click 83 $((180 + 2 * 47 + 18)) 1.2             # colour page
paint

# Cancel (Esc): nothing switches, the paint stays.
mark=$(wc -l <"$log")
xdotool mousemove --window "$wid" "${p2[@]}" click 1
wait_for "the question on a profile switch" asked
sleep 0.5
sent_after "$mark" "21" && fail "21H was sent before the question was answered"
xdotool key Escape
wait_for "the question closed" not_asked
sleep 1
sent_after "$mark" "21" && fail "Cancel switched the profile"
is _Menu_Prof.currentIndex 0 || fail "Cancel left the menu on $(value _Menu_Prof.currentIndex)"
pending || fail "Cancel dropped the paint"

# Discard: P02 becomes active with nothing pending.
mark=$(wc -l <"$log")
xdotool mousemove --window "$wid" "${p2[@]}" click 1
wait_for "the question again" asked
sleep 0.5
xdotool key Tab space                           # Apply, Discard, Cancel
wait_for "21H 01 after Discard" sent_after "$mark" "21 01"
sent_after "$mark" "12" && fail "Discard sent the picture"
wait_for "P02 shown" is _Menu_Prof.currentIndex 1
wait_for "nothing pending after Discard" is main_T8.pendingCount 0

# Apply: back on P01 (nothing pending, so no question), paint, then P02.
mark=$(wc -l <"$log")
xdotool mousemove --window "$wid" "${p1[@]}" click 1
wait_for "21H 00 without a question" sent_after "$mark" "21 00"
asked && fail "a question with nothing pending"
sleep 1.5
paint
mark=$(wc -l <"$log")
xdotool mousemove --window "$wid" "${p2[@]}" click 1
wait_for "the question before Apply" asked
sleep 0.5
xdotool key Return
wait_for "21H 01 after Apply" sent_after "$mark" "21 01"
python3 - "$log" "$mark" <<'PY' || fail "Apply did not send picture 3's planes before 21H"
import sys
lines = open(sys.argv[1]).read().splitlines()[int(sys.argv[2]):]
kind = lambda l: l.split()[1:5]
planes = [i for i, l in enumerate(lines) if kind(l) == ["host-to-device", "feature", "00", "12"]
          and l.split()[6] == "02"]
switch = [i for i, l in enumerate(lines) if kind(l) == ["host-to-device", "feature", "00", "21"]]
assert len(planes) == 4 and switch, (planes, switch)
assert max(planes) < switch[0], (planes, switch)
PY
wait_for "nothing pending after Apply" is main_T8.pendingCount 0

# The settings panel: a changed setting is asked about when the gear closes
# the panel, and Apply stores it (sound OFF).
sleep 2
click 30 20 1.5
click 240 118 0.8; click 240 162 0.8
xdotool mousemove --window "$wid" 30 20 click 1
wait_for "the question on closing the settings" asked
sleep 0.5
xdotool key Return
wait_for "the panel closed" is upItem.isGlobalSettingSelect false
wait_for "the setting stored" grep -q '^2=1$' "$work/app/modules/setting/apConfig.bin"

# ---- a paint pending on P02: Cancel changes nothing, outside callers wait ----
ctl_rc() {   # EXPECTED ARGS...
  local want=$1 rc=0; shift
  "$work/app/korvanctl" "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$want" ] || fail "korvanctl $*: exit $rc, not $want: $(cat "$work/out" "$work/err")"
}
context() {   # profile (0-based), row: LOAD, SAVE, RESET, CANCEL
  xdotool mousemove --window "$wid" 961 $((204 + $1 * 26)) click 3; sleep 0.8
  xdotool mousemove --window "$wid" 920 $((201 + $1 * 26 + $2 * 20)) click 1
}
window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
sleep 2
paint
p2_file="$work/app/modules/setting/p2.bin"
p2_before=$(md5sum <"$p2_file")
mark=$(wc -l <"$log")
context 1 2                                     # RESET P02, then Cancel
wait_for "the reset question" test -n "$(window_titled 'Reset P02[?]')"
sleep 0.5
xdotool key Escape
wait_for "the reset question closed" test -z "$(window_titled 'Reset P02[?]')"
context 1 0                                     # LOAD P02, then Esc in the dialog
wait_for "the open dialog" test -n "$(window_titled 'Import into P02')"
sleep 0.5
xdotool key Escape
wait_for "the open dialog closed" test -z "$(window_titled 'Import into P02')"
click 689 571                                   # ALL RESET, then Cancel
wait_for "the all-reset question" test -n "$(window_titled 'Reset all pages of P02[?]')"
sleep 0.5
xdotool key Escape
wait_for "the all-reset question closed" test -z "$(window_titled 'Reset all pages of P02[?]')"
sleep 1
[ "$(tail -n +$((mark + 1)) "$log" | grep -c 'host-to-device')" -eq 0 ] \
  || fail "Cancel sent to the keyboard: $(tail -n +$((mark + 1)) "$log" | head -5)"
[ "$(md5sum <"$p2_file")" = "$p2_before" ] || fail "Cancel changed p2.bin"
pending || fail "Cancel dropped the paint"

for _ in $(seq 1 100); do busctl --user status org.korvan.Config >/dev/null 2>&1 && break; sleep 0.1; done
ctl_rc 5 profile 1
grep -q "COLOR" "$work/err" || fail "the refusal does not name the page: $(cat "$work/err")"
ctl_rc 5 lighting set --effect wave
ctl_rc 5 reset 2
sleep 0.5
[ "$(tail -n +$((mark + 1)) "$log" | grep -c 'host-to-device')" -eq 0 ] || fail "a refused call reached the keyboard"
[ "$(md5sum <"$p2_file")" = "$p2_before" ] || fail "a refused call changed p2.bin"
is _Menu_Prof.currentIndex 1 || fail "a refused switch moved the menu"
pending || fail "a refused call dropped the paint"
# A second start with --profile asks in the running window, as a click would.
QT_QPA_PLATFORM=xcb timeout 30 "$app_exe" --profile 1 >"$work/second.log" 2>&1 || fail "second start: $(cat "$work/second.log")"
wait_for "the question after a second start" asked
sleep 0.5
xdotool key Escape
wait_for "the question closed after the second start" not_asked
sleep 1
[ "$(tail -n +$((mark + 1)) "$log" | grep -c 'host-to-device')" -eq 0 ] || fail "the second start reached the keyboard"
is _Menu_Prof.currentIndex 1 || fail "the second start moved the menu"
pending || fail "the second start dropped the paint"
ctl_rc 0 profile 3 --discard
wait_for "21H 02 after --discard" sent_after "$mark" "21 02"
wait_for "P03 shown after --discard" is _Menu_Prof.currentIndex 2
wait_for "nothing pending after --discard" is main_T8.pendingCount 0

# The ×: Cancel keeps the program, Discard lets it end.
sleep 2
paint
xdotool mousemove --window "$wid" 963 30 click 1
wait_for "the question on ×" asked
sleep 0.5
xdotool key Escape
wait_for "the question closed after ×" not_asked
sleep 1.5
kill -0 "$app_pid" 2>/dev/null || fail "Cancel on × ended the program"
xdotool mousemove --window "$wid" 963 30 click 1
wait_for "the question on × again" asked
sleep 0.5
xdotool key Tab space
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
for _ in $(seq 1 100); do ended && break; sleep 0.1; done
ended || fail "Discard on × did not end the program"
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e pending edits: ok"
