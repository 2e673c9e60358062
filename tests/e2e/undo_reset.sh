#!/usr/bin/env bash
# The profile menu's RESET asks first; applied with ALL SAVE it reaches the
# keyboard; "Undo" on the result line and then Ctrl+Z take both back: the
# profile file is byte-equal to what it was and the keyboard holds what it held.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"

# A palette of the user's own, unlike the factory one.
sed -i 's/^color=.*/color=10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210/' \
  "$work/app/modules/setting/p1.bin"
start_program
profile="$work/app/modules/setting/p1.bin"
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.8}"; }

# Something of the user's own first: WAVE applied on the colour page.
page_x=171; page_y=96
click 83 $((180 + 2 * 47 + 18)) 1.2
click $((page_x + 23 + 75)) $((page_y + 12 + 11)); click $((page_x + 23 + 75)) $((page_y + 12 + 22 + 22 + 11))
click $((page_x + 186 + 75)) $((page_y + 12 + 11)); click $((page_x + 186 + 75)) $((page_y + 12 + 22 + 2 * 22 + 11))
click $((page_x + 650 + 63)) $((page_y + 392 + 20)) 2.5
# ALL SAVE: the keyboard holds what the profile holds (the simulator starts
# with an empty key table, a real keyboard with its factory one).
click 855 571 3
cp "$profile" "$work/before.bin"
simctl state >"$work/state-before.txt"

# RESET on P01's context menu (left of the entries), confirmed.
xdotool mousemove --window "$wid" 961 204 click 3; sleep 0.8
xdotool mousemove --window "$wid" 920 241 click 1
qid=""
for _ in $(seq 1 50); do
  qid=$(xdotool search --onlyvisible --name '^Reset P01[?]$' 2>/dev/null | head -1 || true)
  [ -n "$qid" ] && break; sleep 0.1
done
[ -n "$qid" ] || fail "RESET did not ask first"
sleep 0.5
xdotool key shift+Tab space
differs() { ! cmp -s "$profile" "$work/before.bin"; }
wait_for "the reset" differs
sleep 2   # the pages read the profile again
click 855 571 3                                   # ALL SAVE
simctl state >"$work/state-saved.txt"
cmp -s "$work/state-before.txt" "$work/state-saved.txt" && fail "ALL SAVE after the reset changed nothing on the keyboard"

# "Undo" beside the result line for ALL SAVE, then Ctrl+Z for the reset.
wait_for "Undo beside the result line" is undoLink.visible true
click $(($(value undoLink.x | cut -d. -f1) + 12)) 571 2
click 500 70 0.5
xdotool key ctrl+z
same() { cmp -s "$profile" "$work/before.bin"; }
wait_for "the undo" same
sleep 2
simctl state >"$work/state-after.txt"
diff "$work/state-before.txt" "$work/state-after.txt" || fail "the keyboard does not hold what it held before"
grep -q 'Saved to P01 and sent to the keyboard' "$work/app.log" || fail "no result line logged for the undo"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e undo reset: ok"
