#!/usr/bin/env bash
# Without any X display (offscreen, as under Wayland without XWayland) the
# capture falls to the keyboard's own input nodes; the program must run on
# regardless of what it finds there.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LD_PRELOAD="$sim_preload" \
  "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 1 50); do
  grep -q ' host-to-device feature 00 A1 ' "$KORVAN_SIM_DIR/traffic.log" 2>/dev/null && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start"
  sleep 0.1
done
grep -q ' host-to-device feature 00 A1 ' "$KORVAN_SIM_DIR/traffic.log" || fail "no start-up sync"
sleep 2
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after start"
simctl notify 7 6 5 4 3 2 1
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after a notification"
grep -q '^ledType=7, 6, 5, 4, 3, 2, 1' "$work/app/modules/setting/p1.bin" || fail "notification not stored"
echo "starts without X11: ok"
