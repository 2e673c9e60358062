#!/usr/bin/env bash
# One copy at a time: a second start raises the running window, says so and
# ends (0) without touching the keyboard; after the first copy is killed (its lock
# left behind), the next start runs.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

other_pid=""
trap 'cleanup; [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null || true' EXIT

start() { LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$app_exe" >>"$work/app.log" 2>&1 & app_pid=$!; }
window() { program_window; }
# Top-level windows from the bottom of the stack to its top, as decimal ids.
stack() { xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do echo $((id)); done | tac; }
above() {   # above A B: window A is stacked above window B
  local order; order=$(stack)
  local a b; a=$(echo "$order" | grep -nx "$1" | cut -d: -f1); b=$(echo "$order" | grep -nx "$2" | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}
firmware_queries() { grep -c ' host-to-device feature 00 80 ' "$KORVAN_SIM_DIR/traffic.log" || true; }

start
first_pid=$app_pid
wid=$(window) || fail "no window from the first start"
sleep 1
queries=$(firmware_queries)

# Another program's window on top of ours.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xlogo -geometry "1000x600+$X+$Y" 2>/dev/null &
other_pid=$!
for _ in $(seq 1 50); do
  cover=$(xdotool search --onlyvisible --class xlogo 2>/dev/null | head -1 || true)
  [ -n "$cover" ] && above "$cover" "$wid" && break
  sleep 0.1
done
above "$cover" "$wid" || fail "the covering window did not come on top"

rc=0
QT_QPA_PLATFORM=xcb timeout 30 "$app_exe" >"$work/second.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { cat "$work/second.log"; fail "second start ended with $rc"; }
! grep -q 'Keyboard' "$work/second.log" || fail "the second start scanned for the keyboard"
grep -qx "korvan-config is already running; its window was raised." "$work/second.log" \
  || { cat "$work/second.log"; fail "the second start did not say what it did"; }
for _ in $(seq 1 50); do above "$wid" "$cover" && break; sleep 0.1; done
above "$wid" "$cover" || fail "the running window was not raised"
[ "$(xdotool search --onlyvisible --name '^Korvan Gaming Keyboard$' | wc -l)" -eq 1 ] || fail "a second window"
[ "$(firmware_queries)" -eq "$queries" ] || fail "the keyboard was asked again"
kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended"

# A crash leaves the lock behind; the next start takes it over.
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null || true
[ -e "$XDG_RUNTIME_DIR/korvan-config.lock" ] || fail "no lock file left by the crashed copy"
start
window >/dev/null || fail "no window after a crash left its lock"
echo "second start: ok"
