#!/usr/bin/env bash
# The profile menu's SAVE and LOAD on the real program: the save dialog is a
# readable standard dialog (not the window's transparent black), named after
# the profile, starts in the documents folder, proposes Korvan-P01.pf, adds
# the missing .pf to a typed name, and what it wrote loads back into another
# profile from a dialog that starts in the folder used last.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

export HOME="$work/home"
mkdir -p "$HOME/Documents/exports" "$HOME/Desktop"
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
did=$(dialog_window "Export P01") || fail "no save dialog titled 'Export P01'"
sleep 1
import -window "$did" "$work/save.png"
# The standard dialog is mostly light; the inherited transparent background
# showed it black with unreadable labels.
mean=$(convert "$work/save.png" -colorspace Gray -format '%[fx:int(mean*100)]' info:)
[ "$mean" -ge 40 ] || fail "save dialog is dark (mean brightness $mean%)"
# The proposed name fills the field, selected: typing replaces it; the name
# is relative to the documents folder the dialog starts in.
xdotool type --delay 30 "exports/myprofile"
xdotool key Return
saved="$HOME/Documents/exports/myprofile.pf"
for _ in $(seq 1 50); do [ -f "$saved" ] && break; sleep 0.1; done
[ -f "$saved" ] || { ls -laR "$HOME"; fail "no myprofile.pf in Documents/exports"; }
[ ! -e "${saved%.pf}" ] || fail "saved without the .pf suffix as well"
cmp -s "$saved" "$work/app/modules/setting/p1.bin" || fail "export differs from p1.bin"

# Load it into P02 through the open dialog, which starts where the export
# went: the bare name finds it. Then confirm.
sed -i 's/^ledType=.*/ledType=1, 2, 3, 4, 5, 6, 7/' "$saved"
context 1 0
did=$(dialog_window "Import into P02") || fail "no open dialog titled 'Import into P02'"
sleep 1
xdotool type --delay 30 "myprofile.pf"
xdotool key Return
# Replacing a profile asks first; Cancel is the default, Replace is before it.
qid=$(dialog_window "Replace P02 with myprofile.pf[?]") || fail "no question before the profile is replaced"
sleep 0.5
import -window "$qid" "$work/question.png"
mean=$(convert "$work/question.png" -colorspace Gray -format '%[fx:int(mean*100)]' info:)
[ "$mean" -ge 40 ] || fail "the question is dark (mean brightness $mean%)"
cmp -s "$saved" "$work/app/modules/setting/p2.bin" && fail "replaced before the answer"
xdotool key shift+Tab space
for _ in $(seq 1 50); do
  cmp -s "$saved" "$work/app/modules/setting/p2.bin" && break; sleep 0.1
done
cmp -s "$saved" "$work/app/modules/setting/p2.bin" || fail "P02 is not the loaded file"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e profile dialogs: ok"
