#!/usr/bin/env bash
# Keyboard use of the real program: Tab moves a visible focus ring from control
# to control and a click hides it; Enter on the gear opens the settings panel
# and Esc closes it; while a macro records, Tab and Enter are the user's.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"
LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
sleep 4
value() { grep -o "\"$1\":\(\"[^\"]*\"\|\[[^]]*\]\|[^,}]*\)" "$probe" 2>/dev/null | head -1 | cut -d: -f2-; }
is() { [ "$(value "$1")" = "$2" ]; }
isnt() { [ "$(value "$1")" != "$2" ]; }
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
shot() { sleep 0.4; import -window "$wid" "$work/$1.png"; }
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" != 0 ]; }

click 500 70                                   # the window has the keyboard focus
wait_for "no ring after a click" is focusFromKeyboard false
shot start

xdotool key Tab
wait_for "Tab counted as keyboard focus" is focusFromKeyboard true
first=$(value focus)
shot first
differ start first || fail "Tab drew no focus ring"

xdotool key Tab
wait_for "the second Tab moved the focus" isnt focus "$first"
shot second
differ first second || fail "the second Tab left the picture as it was"

click 500 70
wait_for "a click hides the rings" is focusFromKeyboard false
shot clicked
differ clicked start && fail "the ring stayed after a click"

# Round to the gear, then Enter opens the panel and Esc closes it.
for _ in $(seq 1 80); do
  is focus '"btnSetting"' && break
  xdotool key Tab; sleep 0.15
done
is focus '"btnSetting"' || fail "Tab never reached the gear (last: $(value focus))"
xdotool key Return
wait_for "Enter on the gear opened the settings panel" is upItem.isGlobalSettingSelect true
wait_for "the panel slid in" is globalPanel.contentX 0
xdotool key Escape
wait_for "Esc closed the settings panel" is upItem.isGlobalSettingSelect false

# While a macro records, Tab moves nothing.
click 83 $((180 + 47 + 18)) 1.5                # macro page
click $((171 + 115)) $((96 + 77))              # its first file
click $((171 + 678)) $((96 + 48))              # Record
wait_for "recording" is capturingKeys true
before=$(value focus)
xdotool key Tab; sleep 0.3; xdotool key Tab; sleep 0.8
[ "$(value focus)" = "$before" ] || fail "Tab moved the focus while a macro recorded"
is focusFromKeyboard false || fail "Tab while recording counted as keyboard use"
click $((171 + 708)) $((96 + 48)) 0.8          # Stop
wait_for "recording stopped" is capturingKeys false
xdotool key Tab
wait_for "Tab works again after the recording" is focusFromKeyboard true

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e keyboard_focus: ok"
