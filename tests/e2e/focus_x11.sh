#!/usr/bin/env bash
# Profiles by application under a real window manager: openbox on this test's
# Xvfb, xterm and xlogo with rules of their own. Activating each
# (xdotool windowactivate) sends 21H to its rule's profile; activating
# korvan-config's window sends nothing; an edit not applied yet holds the
# switch, which goes out after Ctrl+S (ALL SAVE).
#   focus_x11.sh BUILD_DIR   (under Xvfb; it starts its own session bus)
set -euo pipefail
source "$(dirname "$0")/with_bus.sh" "$@"
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY XDG_SESSION_TYPE
for tool in openbox xterm xlogo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps test)"
done

others=()
trap 'kill "${others[@]}" 2>/dev/null; cleanup' EXIT
openbox --sm-disable >"$work/openbox.log" 2>&1 &
others+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "openbox manages the display" wm_running

probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"
start_program
grep -qF "Application in front: X11 (_NET_ACTIVE_WINDOW), as this is an X11 session." "$work/app.log" \
  || fail "the X11 focus source was not chosen"
ctl() { "$work/app/korvanctl" "$@" >"$work/out" 2>&1 || fail "korvanctl $*: $(cat "$work/out")"; }
ctl rules add xterm 2
ctl rules add XLogo 3

xterm -title "a shell" >/dev/null 2>&1 &
others+=($!)
xlogo >/dev/null 2>&1 &
others+=($!)
window_of() { xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_of "$1")" ]; }
wait_for "xterm's window" has_window xterm
wait_for "xlogo's window" has_window xlogo
xterm_w=$(window_of xterm); xlogo_w=$(window_of xlogo)

# openbox may refuse an activation it sees as stealing the focus: asked
# again until the window is the active one.
activate() {
  for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.3
  done
  fail "openbox did not make $1 the active window"
}
mark() { wc -l <"$log"; }
# The newest 21H's profile index since line $1.
last_switch() { tail -n +$(($1 + 1)) "$log" | grep " host-to-device feature 00 21 " | tail -1 | awk '{print $6}'; }

# openbox gives each new window the focus, in whichever order they map:
# from xlogo (its profile on the keyboard) on.
active_is() { simctl state | grep -q "^active profile: $1$"; }
sleep 1
activate "$xlogo_w"
wait_for "the keyboard on xlogo's P03" active_is 2
m=$(mark); activate "$xterm_w"
wait_for "21H to P02 for xterm" sent_after "$m" "21 01"
m=$(mark); activate "$xlogo_w"
wait_for "21H to P03 for xlogo" sent_after "$m" "21 02"
m=$(mark); activate "$xterm_w"
wait_for "21H to P02 for xterm again" sent_after "$m" "21 01"
# korvan-config's own window: nothing, the user edits whichever profile.
m=$(mark); activate "$wid"
sleep 1.5
sent_after "$m" "21" && fail "activating korvan-config's window sent 21H"
wait_for "the window shows P02" is _Menu_Prof.currentIndex 1

# An edit not applied yet holds the switch to xlogo's profile.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
page_x=171; page_y=96
list_pick() { click $((page_x + $1 + 75)) $((page_y + $2 + 11)) 0.8; click $((page_x + $1 + 75)) $((page_y + $2 + 22 + $3 * 22 + 11)) 0.8; }
pending() { [ "$(value main_T8.pendingCount)" -gt 0 ] 2>/dev/null; }
click 83 $((180 + 2 * 47 + 18)) 1.2             # colour page
list_pick 23 12 0                               # PAINTING
list_pick 186 12 2                              # USER DEFINE 3
click $((page_x + 186 + 14 + 12)) $((page_y + 306 + 18 + 11)) 0.4
x=$((page_x + 10 + 70)); y=$((page_y + 44 + 140))
xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove --window "$wid" $((x + step * 6)) $((y + step * 2)); sleep 0.05; done
xdotool mouseup 1
wait_for "the paint counted as pending" pending

m=$(mark); activate "$xlogo_w"
wait_for "the waiting switch logged" grep -q "Profiles by application: XLogo → P03 waits for the window's edits" "$work/app.log"
sleep 1
sent_after "$m" "21" && fail "21H went out over edits not applied yet"
pending || fail "the edits were dropped"
# Back in the window, ALL SAVE applies the paint; the switch follows it.
activate "$wid"
sleep 0.5
saved() {   # Ctrl+S until nothing is pending (a key lost while the focus moves)
  for _ in 1 2 3; do
    xdotool key ctrl+s
    for _ in $(seq 1 30); do is main_T8.pendingCount 0 && return 0; sleep 0.1; done
  done
  return 1
}
saved || fail "ALL SAVE left edits pending: $(value main_T8.pendingCount)"
wait_for "21H to P03 once applied" sent_after "$m" "21 02"
python3 - "$log" "$m" <<'PY' || fail "the switch went out before the paint was applied"
import sys
lines = open(sys.argv[1]).read().splitlines()[int(sys.argv[2]):]
kind = lambda l: l.split()[1:5]
planes = [i for i, l in enumerate(lines) if kind(l) == ["host-to-device", "feature", "00", "12"]]
switch = [i for i, l in enumerate(lines) if kind(l) == ["host-to-device", "feature", "00", "21"]]
assert planes and switch and max(planes) < switch[0], (planes, switch)
PY
wait_for "nothing pending" is main_T8.pendingCount 0
echo "e2e focus under openbox: ok"
