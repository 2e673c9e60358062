#!/usr/bin/env bash
# Profiles by application on a real wlroots compositor: a headless sway with
# two foot terminals of different app ids. Focusing each (swaymsg) makes the
# program, running natively on that sway, send its rule's 21H; focusing the
# program's own window sends nothing.
#   focus_sway.sh BUILD_DIR   (no X server)
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"
for tool in sway swaymsg foot; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps test)"
done
unset DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE

# sway refuses to run as root (it could not drop the rights for good): as
# root the compositor runs as nobody, in a runtime folder of its own that
# root (this test and the program) can still reach.
sway_rt="$work/sway-run"
mkdir -m 700 "$sway_rt"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$sway_rt"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
printf 'xwayland disable\noutput HEADLESS-1 resolution 1280x800\n' >"$work/sway.cfg"
chmod 644 "$work/sway.cfg"; chmod 755 "$work"
others=()
trap 'kill "${others[@]}" 2>/dev/null; cleanup' EXIT
env -i PATH="$PATH" HOME="$sway_rt" XDG_RUNTIME_DIR="$sway_rt" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman "${as_user[@]}" sway -c "$work/sway.cfg" >"$work/sway.log" 2>&1 &
others+=($!)
sway_socket() { ls "$sway_rt"/wayland-* 2>/dev/null | grep -v '\.lock$' | head -1; }
has_socket() { [ -n "$(sway_socket)" ] && [ -n "$(ls "$sway_rt"/sway-ipc.*.sock 2>/dev/null)" ]; }
for _ in $(seq 1 100); do has_socket && break; sleep 0.1; done
has_socket || { cat "$work/sway.log"; fail "sway opened no socket"; }
# An absolute WAYLAND_DISPLAY: the program keeps its own runtime folder.
export WAYLAND_DISPLAY
WAYLAND_DISPLAY=$(sway_socket)
export SWAYSOCK
SWAYSOCK=$(ls "$sway_rt"/sway-ipc.*.sock | head -1)

printf '{"rules": [{"app": "alpha", "profile": 2}, {"app": "beta", "profile": 3}]}\n' \
  >"$work/app/modules/setting/profile-rules.json"
cd /
QT_QPA_PLATFORM=wayland QT_IM_MODULE=none LD_PRELOAD="$sim_preload" "$app_exe" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for "the wlr focus source" grep -qF "Application in front: the compositor's window list (wlr foreign toplevel), as the Wayland compositor lists its windows (wlr protocol)." "$work/app.log"
wait_for "the keyboard connected" grep -q '^Keyboard connected\.' "$work/app.log"
grep -qi 'xcb' "$work/app.log" && fail "not running on Qt's Wayland back-end"

foot --app-id=alpha --title "first" sh -c 'sleep 120' >/dev/null 2>&1 &
others+=($!)
foot --app-id=beta --title "second" sh -c 'sleep 120' >/dev/null 2>&1 &
others+=($!)
has_view() { swaymsg -t get_tree 2>/dev/null | grep -q "\"app_id\": \"$1\""; }
wait_for "alpha's window" has_view alpha
wait_for "beta's window" has_view beta
wait_for "the program's window" has_view org.korvan.Config

mark() { wc -l <"$log"; }
focus() { swaymsg "[app_id=\"$1\"] focus" >/dev/null || fail "swaymsg could not focus $1"; }
active_is() { simctl state | grep -q "^active profile: $1$"; }
focus beta
wait_for "the keyboard on beta's P03" active_is 2
m=$(mark); focus alpha
wait_for "21H to P02 for alpha" sent_after "$m" "21 01"
m=$(mark); focus beta
wait_for "21H to P03 for beta" sent_after "$m" "21 02"
m=$(mark); focus org.korvan.Config
sleep 1.5
sent_after "$m" "21" && fail "focusing korvan-config's own window sent 21H"
m=$(mark); focus alpha
wait_for "21H to P02 for alpha again" sent_after "$m" "21 01"
kill -0 "$app_pid" || fail "the program ended"
[ -n "${KORVAN_E2E_DEBUG:-}" ] && { cat "$work/app.log"; grep " 21 " "$log"; }
echo "e2e focus on sway: ok"
