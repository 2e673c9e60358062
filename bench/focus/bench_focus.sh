#!/usr/bin/env bash
# Profiles by application: the delay from a focus change to the 21H the
# keyboard receives, and the program's wakeups while the focus stays put.
# Under its own Xvfb with openbox, xterm (rule: P02) and xlogo (rule: P03) on
# the simulated keyboard. The delay is measured from just before xdotool is
# started to the 21H in the simulator's record, so it includes xdotool's own
# start: an upper bound (target 100 ms). Wakeups are the context switches of
# all the program's threads, in the tray (--background), with the rules on
# and with them off: the difference is this feature's (target 0 per second).
set -euo pipefail
build=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KORVAN_BENCH_IN_X:-}" ]; then
  KORVAN_BENCH_IN_X=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$0" "$@"
fi
for tool in openbox xterm xlogo xdotool python3; do
  command -v "$tool" >/dev/null || { echo "bench_focus: $tool is missing (scripts/install-deps test)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/sim"
source "$build/bench_app.sh"
copy_program "$work"
export KORVAN_SIM_DIR="$work/sim"
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY XDG_SESSION_TYPE
log="$KORVAN_SIM_DIR/traffic.log"
rules="$work/app/modules/setting/profile-rules.json"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xterm >/dev/null 2>&1 &
pids+=($!)
xlogo >/dev/null 2>&1 &
pids+=($!)
window_of() { xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1; }
for _ in $(seq 1 100); do [ -n "$(window_of xterm)" ] && [ -n "$(window_of xlogo)" ] && break; sleep 0.1; done

start() {   # start AUTOMATIC: the program in the tray, with the rules on or off
  printf '{"automatic": %s, "rules": [{"app": "xterm", "profile": 2}, {"app": "xlogo", "profile": 3}]}\n' "$1" >"$rules"
  LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb "$work/app/korvan-config" --background >"$work/app.log" 2>&1 &
  app=$!
  for _ in $(seq 1 100); do grep -q "Application in front" "$work/app.log" && break; sleep 0.1; done
  # The opening (animations, the trim after 5 s) is over before anything is counted.
  sleep 8
}
stop() { kill -INT "$app"; wait "$app" 2>/dev/null || true; }
switches() {   # the program's context switches, all threads
  cat /proc/"$app"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n}'
}
idle_rate() {   # context switches per second over 10 s of unchanged focus
  local a b
  a=$(switches); sleep 10; b=$(switches)
  awk -v a="$a" -v b="$b" 'BEGIN {printf "%.1f", (b - a) / 10}'
}

start true
on=$(idle_rate)
delays=$(python3 - "$log" "$(window_of xterm)" "$(window_of xlogo)" <<'PY'
import os, subprocess, sys, time
log, xterm, xlogo = sys.argv[1:4]
def switches():
    with open(log) as f:
        return sum(1 for l in f if " host-to-device feature 00 21 " in l)
# From xlogo's profile on, so the first change to xterm switches.
subprocess.run(["xdotool", "windowactivate", xlogo], check=True)
time.sleep(1)
out = []
for i in range(20):
    window = xterm if i % 2 == 0 else xlogo
    before = switches()
    t0 = time.monotonic()
    subprocess.run(["xdotool", "windowactivate", window], check=True)
    while switches() == before:
        if time.monotonic() - t0 > 5:
            sys.exit("no 21H within 5 s")
        time.sleep(0.0005)
    out.append((time.monotonic() - t0) * 1000)
    time.sleep(0.3)
out.sort()
print("%.1f %.1f %.1f" % (out[len(out) // 2], out[int(len(out) * 0.9)], out[-1]))
PY
)
stop
start false
off=$(idle_rate)
stop

read -r median p90 worst <<<"$delays"
echo "focus -> 21H: median ${median} ms, 90th ${p90} ms, worst ${worst} ms (target 100 ms; xdotool's start included): ratio $(awk -v d="$worst" 'BEGIN {printf "%.2f", d / 100}')"
echo "idle wakeups with the rules on: ${on}/s, off: ${off}/s; this feature's: $(awk -v a="$on" -v b="$off" 'BEGIN {d = a - b; printf "%.1f", d < 0 ? 0 : d}')/s (target 0)"
