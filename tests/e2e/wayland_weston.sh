#!/usr/bin/env bash
# The program on a real Wayland compositor (a headless Weston) with Qt's own
# Wayland back-end and no X server at all: it starts, connects to the
# simulated keyboard, reads keys from the keyboard's input nodes (the evdev
# source, chosen because this is a Wayland session), shows its scene in the
# compositor's screenshot, and quits cleanly on Ctrl+C.
# Set KORVAN_E2E_SHOT to a folder to keep the screenshot.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps test)"

socket="korvan-e2e-$$"
weston_pid=""
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; cleanup' EXIT
# --debug lets weston-screenshooter take the output; pixman draws it in memory.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 --idle-time=0 \
  --socket="$socket" --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log"; fail "weston ended at start"; }
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston opened no socket"

cd /
# A headless Weston's seat has no keyboard, and Qt 6.4's Wayland text-input
# context then dereferences the missing keyboard device as the first text
# field is made (a desktop session always has one): no input method here.
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none \
  LD_PRELOAD="$sim_preload" \
  "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
want="Key capture: the keyboard's own input nodes ($KORVAN_SIM_DIR/event-ksim0, $KORVAN_SIM_DIR/event-ksim1), as this is a Wayland session (WAYLAND_DISPLAY is set)."
for _ in $(seq 1 200); do
  grep -qF "$want" "$work/app.log" && grep -q ' host-to-device feature 00 A1 ' "$KORVAN_SIM_DIR/traffic.log" 2>/dev/null && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "the program ended at start"; }
  sleep 0.1
done
grep -qF "$want" "$work/app.log" || fail "the evdev source is not reading the keyboard's nodes"
grep -q '^Keyboard connected\.' "$work/app.log" || fail "the keyboard is not connected"
grep -q ' host-to-device feature 00 A1 ' "$KORVAN_SIM_DIR/traffic.log" || fail "no start-up sync"
grep -qi 'xcb\|could not load the Qt platform' "$work/app.log" && fail "not running on Qt's Wayland back-end"

# The scene, drawn: the screenshot holds the window's dark teal frame.
sleep 5                                        # opening animation
shots="$work/shots"; mkdir -p "$shots"
(cd "$shots" && WAYLAND_DISPLAY="$socket" timeout 20 weston-screenshooter) \
  || fail "weston-screenshooter failed"
shot=$(ls "$shots"/*.png 2>/dev/null | head -1)
[ -n "$shot" ] || fail "no screenshot written"
[ -n "${KORVAN_E2E_SHOT:-}" ] && cp "$shot" "$KORVAN_E2E_SHOT/weston.png"
# Shares of the output near the scene's dark ground and its cyan accents
# (per hundred thousand): a 1000 x 600 window covers 58 % of 1280 x 800.
share() { convert "$shot" -fuzz 12% -fill white -opaque "$1" -fill black +opaque white \
            -format '%[fx:int(mean * 100000)]' info:; }
dark=$(share 'rgb(12,20,26)'); cyan=$(share 'rgb(0,229,255)')
[ "$dark" -ge 40000 ] && [ "$cyan" -ge 50 ] \
  || fail "the screenshot shows no scene (dark $dark, cyan $cyan per 100000)"

# Quits as the tray's Quit does: exit code 0, the lock given back.
kill -INT "$app_pid"
status=0
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not quit"
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with $status"
grep -qi 'segmentation\|abort\|The Wayland connection broke' "$work/app.log" && fail "unclean end"
echo "e2e on Weston: ok"
