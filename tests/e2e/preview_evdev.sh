#!/usr/bin/env bash
# The preview's reactive effect with the evdev source: a key written into the
# simulated keyboard's input nodes lights that key on the colour page's
# keyboard picture, and only that key.
# Set KORVAN_E2E_SHOT to a folder to keep screenshots.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" --input-source=evdev >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
sleep 4   # opening scripts over
grep -q "Key capture: the keyboard's own input nodes ($KORVAN_SIM_DIR/event-ksim0" "$work/app.log" \
  || fail "the evdev source does not read the simulated keyboard's nodes"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
shot() { [ -n "${KORVAN_E2E_SHOT:-}" ] && import -window root "$KORVAN_E2E_SHOT/$1.png" || true; }
page_x=171; page_y=96
menu_entry() { click 83 $((180 + $1 * 47 + 18)) 1.2; }
list_pick() {
  click $((page_x + $1 + 75)) $((page_y + $2 + 11)) 0.8
  click $((page_x + $1 + 75)) $((page_y + $2 + 22 + $3 * 22 + 11)) 0.8
}
menu_entry 2                                   # colour page
list_pick 23 12 1                              # EFFECTS
list_pick 186 12 3                             # the reactive fade: keys light when pressed
sleep 1

# Keyboard picture at (10, 44) on the page; A and L by their places in HWDef.bin.
geom=$(xdotool getwindowgeometry "$wid" | awk '/Position/ {print $2}')
wx=${geom%,*}; wy=${geom#*,}
key_crop() {   # key name: a 20 x 20 square inside its cap
  read -r kx ky < <(awk -F'[=,]' -v k="$1" '
    /^\[0\]/ { g = 1; next } /^\[/ { g = 0 }
    g && $1 ~ /^[0-9]+$/ { n = $5; gsub(/ /, "", n); if (n == k) { print $2 + 0, $3 + 0; exit } }' \
    "$work/app/modules/setting/HWDef.bin")
  echo "20x16+$((wx + page_x + 10 + kx + 6))+$((wy + page_y + 44 + ky + 6))"
}
a=$(key_crop A); l=$(key_crop L)
# The lit key's legend takes the effect's colour (red, the palette's first).
mean() { convert "$1" -format '%[fx:int(1000 * (mean.r - mean.g))]' info:; }
import -window root -crop "$a" "$work/a0.png"
import -window root -crop "$l" "$work/l0.png"
simctl press a
sleep 0.15
import -window root -crop "$a" "$work/a1.png"
import -window root -crop "$l" "$work/l1.png"
shot preview-a-pressed
simctl release a
a0=$(mean "$work/a0.png"); a1=$(mean "$work/a1.png")
l0=$(mean "$work/l0.png"); l1=$(mean "$work/l1.png")
[ "$a1" -gt $((a0 + 20)) ] || fail "A did not light up: redness $a0 -> $a1"
[ "$l1" -le $((l0 + 5)) ] || fail "L lit up too: redness $l0 -> $l1"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e preview lights the key typed on the input nodes: ok"
