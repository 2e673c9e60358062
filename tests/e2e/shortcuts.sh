#!/usr/bin/env bash
# The window's keyboard shortcuts on the real program: Ctrl+2 makes P02
# active (21H 01), Ctrl+S is "ALL SAVE", Esc closes the settings panel, and
# none of them is taken while a macro records.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"
start_program
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
click 500 70                                   # the window has the keyboard focus

mark=$(wc -l <"$log")
xdotool key ctrl+2
wait_for "21H 01 after Ctrl+2" sent_after "$mark" "21 01"
wait_for "P02 shown in the profile menu" is _Menu_Prof.currentIndex 1

mark=$(wc -l <"$log")
xdotool key ctrl+s
wait_for "ALL SAVE after Ctrl+S" sent_after "$mark" "0C"

sleep 2.5                                      # the busy protection of ALL SAVE ends
click 30 20 1.5                                # the gear opens the settings panel
wait_for "the settings panel open" is upItem.isGlobalSettingSelect true
xdotool key Escape
wait_for "Esc closed the settings panel" is upItem.isGlobalSettingSelect false

# Esc closes an open drop-down list: the colour page's first list. Where its
# entries hang (below its header) the page looks as before it opened.
click 83 $((180 + 2 * 47 + 18)) 1.5            # colour page
entries="151x44+$((171 + 23))+$((96 + 12 + 23))"
xdotool mousemove --window "$wid" $((171 + 23 + 75)) $((96 + 12 + 11)); sleep 0.5
import -window "$wid" -crop "$entries" "$work/list-before.png"
xdotool click 1; sleep 1
import -window "$wid" -crop "$entries" "$work/list-open.png"
xdotool key Escape; sleep 1
import -window "$wid" -crop "$entries" "$work/list-closed.png"
[ "$(compare -metric AE "$work/list-before.png" "$work/list-open.png" null: 2>&1)" = 0 ] \
  && fail "the list did not open"
[ "$(compare -metric AE "$work/list-before.png" "$work/list-closed.png" null: 2>&1)" = 0 ] \
  || fail "Esc did not close the list"

# Esc closes the profile's context menu: LOAD under the pointer then does nothing.
xdotool mousemove --window "$wid" 961 204 click 3; sleep 0.8
xdotool key Escape; sleep 1
xdotool mousemove --window "$wid" 920 201 click 1; sleep 1.5
xdotool search --onlyvisible --name '^Open File$' >/dev/null 2>&1 && fail "the context menu stayed open after Esc"

# While a macro records, Ctrl+1 is the user's: no profile switch.
click 83 $((180 + 47 + 18)) 1.5                # macro page
click $((171 + 115)) $((96 + 77))              # its first file
click $((171 + 678)) $((96 + 48))              # Record
mark=$(wc -l <"$log")
xdotool key ctrl+1
sleep 1.5
sent_after "$mark" "21" && fail "Ctrl+1 switched the profile while a macro recorded"
click $((171 + 708)) $((96 + 48)) 0.8          # Stop

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e shortcuts: ok"
