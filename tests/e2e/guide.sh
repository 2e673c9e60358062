#!/usr/bin/env bash
# The first-start guide: shown after the opening on a first start, it walks
# three steps and, once dismissed, is not shown at the next start.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

rm -f "$work/app/modules/setting/guide.bin"
probe="$work/probe.json"
export KORVAN_SCENE_PROBE="$probe"
start() { rm -f "$probe"; start_program; }
start
wait_for "the guide on a first start" is firstStartGuide.visible true
[ -n "${KORVAN_E2E_SHOT:-}" ] && import -window root "$KORVAN_E2E_SHOT/guide.png"
# Clicks beside the card reach nothing under it: the profile menu stays.
xdotool mousemove --window "$wid" 961 230 click 1; sleep 0.5
is _Menu_Prof.currentIndex 0 || fail "a click went through the guide"
xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.3
is firstStartGuide.visible true || fail "the guide ended before its last step"
xdotool key Return
wait_for "the guide closed after its last step" is firstStartGuide.visible false
wait_for "the guide's dismissal stored" test -s "$work/app/modules/setting/guide.bin"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
start
wait_for "the opening" is main_T8.curID 0
sleep 2
is firstStartGuide.visible false || fail "the guide came back after it was dismissed"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e guide: ok"
