#!/usr/bin/env bash
# The keyboard's input nodes exist but may not be opened (no udev rule): the
# program runs on, says "not accessible" with the command that installs the
# rule, and reads the nodes once they are allowed and the keyboard replugged.
#
# Root opens a file of mode 000 all the same, through CAP_DAC_OVERRIDE. So as
# root the program runs with that capability (and CAP_DAC_READ_SEARCH) taken
# out of its bounding set: still uid 0, owner of its files, but held to the
# file modes like any user. Without root the modes hold anyway.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

for n in 0 1; do mkfifo -m 000 "$KORVAN_SIM_DIR/event-ksim$n"; done
confine=()
if [ "$(id -u)" -eq 0 ]; then
  confine=(setpriv --inh-caps=-dac_override,-dac_read_search
           --bounding-set=-dac_override,-dac_read_search --)
  # The confinement must really deny: a reader of the node under it fails.
  if "${confine[@]}" sh -c "exec 3<>'$KORVAN_SIM_DIR/event-ksim0'" 2>/dev/null; then
    fail "a confined root still opens a mode-000 node"
  fi
fi

cd /
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LD_PRELOAD="$sim_preload" \
  "${confine[@]}" "$app_exe" --input-source=evdev >"$work/app.log" 2>&1 &
app_pid=$!

denied="Key capture: the keyboard's own input nodes, as --input-source=evdev was given; they are not accessible ($KORVAN_SIM_DIR/event-ksim"
# The command this system needs (never a path of the source tree).
rule="install the udev rule ("
for _ in $(seq 1 100); do
  grep -qF "$denied" "$work/app.log" && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start"
  sleep 0.1
done
grep -qF "$denied" "$work/app.log" || fail "no \"not accessible\" status"
grep -F "$denied" "$work/app.log" | grep -qF "Permission denied): $rule" || fail "the status lacks the reason or the rule command"
grep -F "$denied" "$work/app.log" | grep -q "udevadm trigger.*then replug the keyboard" || fail "the rule command is not whole"
grep -F "$denied" "$work/app.log" | grep -qF "dist/linux" && fail "the rule command names the source tree"
grep -q '^Keyboard connected\.' "$work/app.log" || fail "the keyboard itself is not connected"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the denied open"

# The rule's effect, then a replug: the nodes are read.
chmod 600 "$KORVAN_SIM_DIR"/event-ksim0 "$KORVAN_SIM_DIR"/event-ksim1
simctl unplug
sleep 0.5
simctl plug
reading="Key capture: the keyboard's own input nodes ($KORVAN_SIM_DIR/event-ksim0, $KORVAN_SIM_DIR/event-ksim1), as --input-source=evdev was given."
for _ in $(seq 1 100); do
  grep -qF "$reading" "$work/app.log" && break
  sleep 0.1
done
grep -qF "$reading" "$work/app.log" || fail "the nodes are not read after the replug"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "e2e evdev not accessible: ok"
