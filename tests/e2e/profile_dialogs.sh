#!/usr/bin/env bash
# The profile menu's SAVE and LOAD on the real program: the save dialog is a
# readable standard dialog (not the window's transparent black), proposes
# Korvan-P01.pf, adds the missing .pf to a typed name, and what it wrote loads
# back into another profile.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

export HOME="$work/home"
mkdir -p "$HOME/Desktop"
LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
sleep 4   # the profile panel has slid in

# Profile entries at (961, 204 + 26 n); the context menu opens left of them,
# its right edge at x 933, rows 20 high: LOAD level with the entry, then SAVE,
# RESET, CANCEL.
context() {   # profile (0-based), row
  xdotool mousemove --window "$wid" 961 $((204 + $1 * 26)) click 3; sleep 0.8
  xdotool mousemove --window "$wid" 920 $((201 + $1 * 26 + $2 * 20)) click 1
}
dialog_window() {   # title
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

context 0 1
did=$(dialog_window "Save File") || fail "no save dialog"
sleep 1
import -window "$did" "$work/save.png"
# The standard dialog is mostly light; the inherited transparent background
# showed it black with unreadable labels.
mean=$(convert "$work/save.png" -colorspace Gray -format '%[fx:int(mean*100)]' info:)
[ "$mean" -ge 40 ] || fail "save dialog is dark (mean brightness $mean%)"
# The proposed name fills the field, selected: typing replaces it.
xdotool type --delay 30 "myprofile"
xdotool key Return
for _ in $(seq 1 50); do [ -f "$HOME/Desktop/myprofile.pf" ] && break; sleep 0.1; done
[ -f "$HOME/Desktop/myprofile.pf" ] || { ls -la "$HOME/Desktop"; fail "no myprofile.pf on the desktop"; }
[ ! -e "$HOME/Desktop/myprofile" ] || fail "saved without the .pf suffix as well"
cmp -s "$HOME/Desktop/myprofile.pf" "$work/app/modules/setting/p1.bin" || fail "export differs from p1.bin"

# Load it into P02 through the open dialog, by name, and confirm.
sed -i 's/^ledType=.*/ledType=1, 2, 3, 4, 5, 6, 7/' "$HOME/Desktop/myprofile.pf"
context 1 0
did=$(dialog_window "Open File") || fail "no open dialog"
sleep 1
xdotool type --delay 30 "myprofile.pf"
xdotool key Return
# Replacing a profile asks first; Cancel is the default, Replace is before it.
qid=$(dialog_window "Replace P02[?]") || fail "no question before the profile is replaced"
sleep 0.5
import -window "$qid" "$work/question.png"
mean=$(convert "$work/question.png" -colorspace Gray -format '%[fx:int(mean*100)]' info:)
[ "$mean" -ge 40 ] || fail "the question is dark (mean brightness $mean%)"
cmp -s "$HOME/Desktop/myprofile.pf" "$work/app/modules/setting/p2.bin" && fail "replaced before the answer"
xdotool key shift+Tab space
for _ in $(seq 1 50); do
  cmp -s "$HOME/Desktop/myprofile.pf" "$work/app/modules/setting/p2.bin" && break; sleep 0.1
done
cmp -s "$HOME/Desktop/myprofile.pf" "$work/app/modules/setting/p2.bin" || fail "P02 is not the loaded file"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e profile dialogs: ok"
