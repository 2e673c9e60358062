#!/usr/bin/env bash
# A macro recorded from keys typed into another window, bound to a key and
# applied: the macro file holds the steps, the keyboard receives the macro
# block (10H) and the key table with the macro's code (0CH/0DH), and
# "ALL SAVE" sends the same table again. Clicks go to the designed positions.
set -euo pipefail
# Usage: macro_to_key.sh BUILD_DIR [x11|evdev] [BLOCK_FILE]: the keys come
# from the X server (xdotool) or from the keyboard's own input nodes
# (korvan-simctl type); the 10H block sent is written to BLOCK_FILE if given.
source "$(dirname "$0")/common.sh" "$1"
src=$(cd "$(dirname "$0")/../.." && pwd)
input_source=${2:-x11}
block_out=${3:-}

cd /
LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" --input-source="$input_source" >"$work/app.log" 2>&1 &
app_pid=$!
xlogo_pid=""
trap '[ -n "$xlogo_pid" ] && kill "$xlogo_pid" 2>/dev/null; cleanup' EXIT

wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
sleep 4                                   # opening, bars, menus; the key page slides in

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.4}"; }
shot() { [ -n "${KORVAN_E2E_SHOT_DIR:-}" ] && import -window root "$KORVAN_E2E_SHOT_DIR/$1.png" || true; }

# Function menu at (8, 180), entries 150 x 37, 10 pixels apart.
menu_entry() { click $((8 + 75)) $((180 + $1 * 47 + 18)) 1.2; }
# The page container lies at (171, 96).
page_click() { click $((171 + $1)) $((96 + $2)) "${3:-0.4}"; }

macro_file="$work/app/modules/macro/Macro. 001.bin"

# ---- macro page: select "Macro. 001" (slot 0), Record, type, Stop ----
menu_entry 1
page_click 115 77                         # first file entry
page_click 678 48                         # Record
xlogo -geometry 200x200+1050+560 &
xlogo_pid=$!
xw=""
for _ in $(seq 1 50); do
  xw=$(xdotool search --onlyvisible --name '^xlogo$' 2>/dev/null | head -1 || true)
  [ -n "$xw" ] && break
  sleep 0.1
done
[ -n "$xw" ] || fail "xlogo did not show"
xdotool windowfocus --sync "$xw" 2>/dev/null || xdotool windowfocus "$xw"
if [ "$input_source" = evdev ]; then
  grep -q "Key capture: the keyboard's own input nodes ($KORVAN_SIM_DIR/event-ksim0" "$work/app.log" \
    || fail "the evdev source does not read the simulated keyboard's nodes"
  simctl type a b
else
  xdotool key --delay 80 a b
fi
sleep 0.6
shot macro_recorded
page_click 708 48 0.8                     # Stop
kill "$xlogo_pid" 2>/dev/null || true; xlogo_pid=""

grep -q '^total=4' "$macro_file" || fail "macro file: $(cat "$macro_file")"
for line in '0=A    \[Down\]' '1=A      \[Up\]' '2=B    \[Down\]' '3=B      \[Up\]'; do
  grep -q "^$line\$" "$macro_file" || fail "macro file lacks '$line': $(cat "$macro_file")"
done

# ---- key page: gaming mode, select F1 by its place in HWDef.bin, bind the macro ----
menu_entry 0
page_click 30 410                         # GAMING MODE, lower left
slot=1
read -r kx ky shape < <(awk -F'[=,]' -v s="$slot" '
  /^\[0\]/ { g = 1; next } /^\[/ { g = 0 }
  g && $1 ~ /^[0-9]+$/ && $6 + 0 == s { print $2 + 0, $3 + 0, $4 + 0; exit }' "$work/app/modules/setting/HWDef.bin")
[ -n "${kx:-}" ] || fail "no key of slot $slot in HWDef.bin"
read -r kw kh < <(awk -F'[=,]' -v k="k$shape" '$1 == k { print $2 + 0, $3 + 0 }' "$src/tests/data/keycaps.ini")
# The keyboard picture lies at (23, 97) on the page.
page_click $((23 + kx + kw / 2)) $((97 + ky + kh / 2))
page_click 98 35 0.6                      # first-level list ...
page_click 98 101 0.6                     # ... MACRO
page_click 265 35 0.9                     # macro list ...
page_click 265 56 0.9                     # ... "Macro. 001"
shot key_bound
start=$(wc -l <"$log")
page_click 682 34 1.5                     # Apply

# The last complete 10H, 0CH and 0DH blocks after line $1 of the log.
blocks() {
  tail -n +"$(($1 + 1))" "$log" | python3 -c '
import sys
last, blocks = None, {}
for line in sys.stdin:
    f = line.split()
    if len(f) < 4 or f[1] != "host-to-device":
        continue
    b = [int(x, 16) for x in f[3:]]
    if f[2] == "feature":
        last = b[1]
        blocks[last] = {"request": b, "data": []}
    elif f[2] == "output" and last is not None:
        blocks[last]["data"] += b[1:]
for cmd in (0x10, 0x0C, 0x0D):
    blk = blocks.get(cmd)
    print("%02X %s %s" % (cmd, " ".join("%02X" % x for x in blk["request"]) if blk else "-",
                          " ".join("%02X" % x for x in blk["data"]) if blk else "-"))
'
}
after_apply=$(blocks "$start")
macro_line=$(grep '^10 ' <<<"$after_apply")
zeros=$(printf ' 00%.0s' $(seq 1 116))
want_block="01 00 04 01 04 81 05 01 05 81 00 00$zeros"
[ "$(cut -d' ' -f2-10 <<<"$macro_line")" = "00 10 00 00 00 00 55 AA 00" ] || fail "10H request: $macro_line"
[ "$(cut -d' ' -f11- <<<"$macro_line")" = "$want_block" ] || fail "10H block: $macro_line"
[ -n "$block_out" ] && echo "$macro_line" >"$block_out"
table=$(grep -E '^0(C|D) ' <<<"$after_apply" | cut -d' ' -f11- | tr '\n' ' ')
[ "$(wc -w <<<"$table")" -eq 256 ] || fail "0CH/0DH after Apply: $after_apply"
word=$(cut -d' ' -f$((2 * slot + 1))-$((2 * slot + 2)) <<<"$table")
[ "$word" = "00 41" ] || fail "slot $slot holds $word, not 00 41 (0x4100 + index 0)"

# ---- "ALL SAVE" on the bottom bar sends the same table again ----
start=$(wc -l <"$log")
click 855 572 3
again=$(blocks "$start" | grep -E '^0(C|D) ' | cut -d' ' -f11- | tr '\n' ' ')
[ "$again" = "$table" ] || fail "ALL SAVE sent another table: $again"
shot all_saved

echo "e2e macro to key ($input_source): ok"
