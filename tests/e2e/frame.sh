#!/usr/bin/env bash
# The scene's frame on the real executable under Xvfb, driven with xdotool as
# a user would: the opening ends on the key page, the function menu switches
# pages, the settings button opens the panel and dims the rest, a language
# changes the texts, dragging moves the window, close ends the program. The
# scene's state is read from its probe file.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"
cd /
LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!

# Waits up to 10 s until key holds exactly want.
await() {
  local key=$1 want=$2
  for _ in $(seq 1 100); do
    [ "$(value "$key")" = "$want" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  fail "$key is $(value "$key"), not $want"
}

wid=$(program_window) || fail "no window"
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# The opening ends with the key page slid in and both menus in place.
await main_T8.curID 0
await pageContainer.contentX 0
await _Menu_Func.x 8
await upItem.y 0

# Function menu entries: 150 x 37 at (8, 180), 10 pixels apart.
entry() { click 83 $((198 + 47 * $1)); }
entry 1; await main_T8.curID 1
entry 2; await main_T8.curID 2
entry 2; await main_T8.curID -1          # the open page's entry closes it
entry 0; await main_T8.curID 0

# Settings: the panel opens, everything but the top bar is dimmed.
click 28 20
await upItem.isGlobalSettingSelect true
await globalPanel.visible true
await downItem.opacity 0.2
await globalPanel.contentX 0

# A language from the list (panel at (5, 27), its language list at (160, 155)):
# the menus take its texts.
[ "$(value _Menu_Func.labels)" = '["KEY","MACRO","COLOR","SENSOR"]' ] || fail "labels before: $(value _Menu_Func.labels)"
click 240 182
sleep 0.6
click 240 270                             # the fourth language of the list
for _ in $(seq 1 50); do
  labels=$(value _Menu_Func.labels)
  case "$labels" in '["KEY",'*|'') sleep 0.1 ;; *) break ;; esac
done
case "$labels" in '["KEY",'*|'') fail "texts unchanged after choosing a language: $labels" ;; esac

# The second skin, then Apply (lower right of the panel) keeps both and closes it.
click 240 86
sleep 0.6
click 240 132
await skin_No 2
click 301 423
await upItem.isGlobalSettingSelect false
await globalPanel.visible false
await downItem.opacity 1

# Dragging a free part of the window moves it by the pointer's way.
read -r x0 y0 < <(xdotool getwindowgeometry "$wid" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
# Screen coordinates: the window moves under the pointer.
xdotool mousemove $((x0 + 500)) $((y0 + 75)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((x0 + 500 + 8 * step)) $((y0 + 75 + 5 * step)); sleep 0.05
done
xdotool mouseup 1
sleep 0.3
read -r x1 y1 < <(xdotool getwindowgeometry "$wid" | awk -F'[ ,]+' '/Position/ {print $3, $4}')
dx=$((x1 - x0)); dy=$((y1 - y0))
[ "$dx" -ge 30 ] && [ "$dx" -le 50 ] && [ "$dy" -ge 18 ] && [ "$dy" -le 32 ] \
  || fail "dragging by (40, 25) moved the window by ($dx, $dy)"

# Close: the end script, then the program ends by itself.
click 971 20
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end after close"; fi
wait "$app_pid" && rc=0 || rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"

# A restart sees what Apply kept.
rm -f "$probe"
LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
await main_T8.curID 0
await skin_No 2
[ "$(value _Menu_Func.labels)" = "$labels" ] || fail "after a restart the texts are $(value _Menu_Func.labels), not $labels"
kill "$app_pid"
echo "e2e frame: ok"
