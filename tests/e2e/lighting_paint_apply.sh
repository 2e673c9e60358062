#!/usr/bin/env bash
# The colour page on the real executable under Xvfb, driven with xdotool at
# the scene's positions: paint two keys of user picture 3 with a dragged
# rectangle and Apply (the keyboard receives them in picture 3's planes);
# choose an effect and see the preview move; a lighting change reported by
# the keyboard is re-read by both lighting pages.
# Set KORVAN_E2E_SHOT to a folder to keep screenshots (KORVAN_E2E_SKIN=2 for
# the second skin).
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

if [ -n "${KORVAN_E2E_SKIN:-}" ]; then
  sed -i "s/^1=.*/1=${KORVAN_E2E_SKIN}/" "$work/app/modules/setting/apConfig.bin"
fi

LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
sleep 4   # opening scripts over

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
shot() { [ -n "${KORVAN_E2E_SHOT:-}" ] && import -window root "$KORVAN_E2E_SHOT/$1.png" || true; }

# Page container at (171, 96); function menu at (8, 180), entries 150 x 37, 10 apart.
page_x=171; page_y=96
menu_entry() { click 83 $((180 + $1 * 47 + 18)) 1.2; }
# Drop-down lists: header 23 high, entries every 22 pixels below it.
list_pick() {   # list x, list y (page), entry
  click $((page_x + $1 + 75)) $((page_y + $2 + 11)) 0.8
  click $((page_x + $1 + 75)) $((page_y + $2 + 22 + $3 * 22 + 11)) 0.8
}
first_list=(23 12); second_list=(186 12)
apply_btn=($((page_x + 650 + 63)) $((page_y + 392 + 20)))

menu_entry 2                                   # colour page
shot colour-page
list_pick "${first_list[@]}" 0                 # PAINTING
list_pick "${second_list[@]}" 2                # USER DEFINE 3
# Spectrum (palette at (186, 306), strip at (14, 18)): p = 12 is (255, 3, 0);
# then "LOOP" (colour table at (23, 308), its check item 40 below).
click $((page_x + 186 + 14 + 12)) $((page_y + 306 + 18 + 11)) 0.4
click $((page_x + 23 + 7)) $((page_y + 308 + 40 + 10)) 0.4

# Drag over A and S: keyboard picture at (10, 44) on the page; A is at
# (66, 134) and S at (98, 134) in HWDef.bin.
model_x=$((page_x + 10)); model_y=$((page_y + 44))
xdotool mousemove --window "$wid" $((model_x + 70)) $((model_y + 140)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$wid" $((model_x + 70 + step * 6)) $((model_y + 140 + step * 2)); sleep 0.05
done
shot painting-drag
xdotool mouseup 1
sleep 0.4
: >"$log.mark"; before=$(wc -l <"$log")
click "${apply_btn[@]}" 2.5
shot painted-applied

# Picture 3 (index 2): each 12H feature report names the plane; its 128
# bytes follow as two output reports.
python3 - "$log" "$before" <<'PY' || fail "picture 3's planes do not hold the painted keys"
import sys
lines = open(sys.argv[1]).read().splitlines()[int(sys.argv[2]):]
planes = {}
for i, line in enumerate(lines):
    f = line.split()
    if f[1:3] == ["host-to-device", "feature"] and f[3:5] == ["00", "12"]:
        index, plane = int(f[6], 16), int(f[7], 16)
        data = []
        for out in lines[i + 1:]:
            g = out.split()
            if g[1:3] == ["host-to-device", "output"]:
                data += [int(b, 16) for b in g[4:]]   # after the report id
                if len(data) >= 128:
                    break
        planes[(index, plane)] = data[:128]
assert sorted(planes) == [(2, p) for p in range(4)], planes.keys()
expect = {0: 0x17, 1: 255 // 4, 2: 3 // 4, 3: 0}   # static with LOOP
for p, v in expect.items():
    for slot in (48, 49):
        assert planes[(2, p)][slot] == v, (p, slot, planes[(2, p)][slot], v)
print("picture 3 planes ok")
PY

# An effect: the preview moves (two pictures of the keyboard differ).
list_pick "${first_list[@]}" 1                 # EFFECTS
list_pick "${second_list[@]}" 2                # WAVE
geom=$(xdotool getwindowgeometry "$wid" | awk '/Position/ {print $2}')
wx=${geom%,*}; wy=${geom#*,}
crop="700x200+$((wx + model_x + 10))+$((wy + model_y + 30))"
import -window root -crop "$crop" "$work/a.png"
sleep 0.5
import -window root -crop "$crop" "$work/b.png"
shot wave
cmp -s "$work/a.png" "$work/b.png" && fail "the wave preview did not move"

# The keyboard reports a lighting change; both pages re-read it.
simctl notify 0x09 30 2 1 3 0xA1 0x4A
sleep 1.5
before=$(wc -l <"$log")
click "${apply_btn[@]}" 2.5
tail -n +$((before + 1)) "$log" | grep -q ' host-to-device feature 00 08 09 1E 02 01 03 A1 4A' \
  || fail "colour Apply after the report did not send 09 1E 02 01 03 A1 4A"
menu_entry 3                                   # backlighting page
shot backlighting-page
before=$(wc -l <"$log")
click "${apply_btn[@]}" 1.5
tail -n +$((before + 1)) "$log" | grep -q ' host-to-device feature 00 08 09 1E 02 01 03 A1 4C' \
  || fail "backlighting Apply after the report did not send 09 1E 02 01 03 A1 4C"

kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e lighting paint and apply: ok"
