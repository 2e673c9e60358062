#!/usr/bin/env bash
# 300 sound-playing clicks with no sound server: the window answers the X
# server throughout (a click's sound once froze the window's thread inside
# GStreamer, which the players no longer use), and every click still reaches
# the program.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

# No server to reach, whatever the machine has.
export PULSE_SERVER="unix:$work/no-pulse-server"
start_program

count02() { grep -c ' host-to-device feature 00 02 ' "$log" || true; }
before=$(count02)
# A freeze is for good, so a generous limit tells it from a slow machine.
"$build/korvan-xping" "$wid" 20 1000 >"$work/ping.out" 2>&1 &
ping_pid=$!
# GAMING MODE on the key page: each click plays the check box's sound and
# sends the keyboard option (02H).
xdotool mousemove --window "$wid" $((171 + 30)) $((96 + 410))
for _ in $(seq 1 300); do
  xdotool click 1
  sleep 0.03
done
wait "$ping_pid" || fail "the window did not answer within 1 s: $(cat "$work/ping.out")"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
clicks=$(( $(count02) - before ))
# Double clicks may merge two clicks into one; most must arrive.
[ "$clicks" -ge 150 ] || fail "only $clicks of 300 clicks reached the keyboard"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "e2e sound clicks: ok ($clicks option writes; $(cat "$work/ping.out"))"
