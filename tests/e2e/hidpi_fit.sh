#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 on a 1280x800 screen the 1000x600 design would need
# 2000x1200 pixels: the window is drawn smaller to fit, lies inside the
# screen, and its close button (at its scaled place) still closes it.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
QT_SCALE_FACTOR=2 LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
sleep 4
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "screen ${screen_w}x${screen_h}, window ${WIDTH}x${HEIGHT} at ${X},${Y}"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] && [ $((Y + HEIGHT)) -le "$screen_h" ] \
  || fail "the window (${WIDTH}x${HEIGHT} at ${X},${Y}) does not fit the ${screen_w}x${screen_h} screen"
# The design's proportions hold.
[ $((WIDTH * 600)) -ge $((HEIGHT * 1000 - 1000)) ] && [ $((WIDTH * 600)) -le $((HEIGHT * 1000 + 1000)) ] \
  || fail "the window is ${WIDTH}x${HEIGHT}, not 5:3"
# The close button, at (963, 30) of the design.
xdotool mousemove --window "$wid" $((963 * WIDTH / 1000)) $((30 * HEIGHT / 600)) click 1
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the close button did not close the program"
app_pid=""
echo "e2e hidpi fit: ok"
