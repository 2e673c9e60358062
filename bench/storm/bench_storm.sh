#!/usr/bin/env bash
# A storm of lighting notifications: korvan-config under Xvfb on the simulated
# keyboard while the keyboard sends 1,000 notifications a second. Prints the
# CPU share of one core (from /proc/<pid>/stat) against the 20 % target, and
# the resident memory after each of two storm spans: flat memory means the
# second span adds nothing to the first.
set -euo pipefail
build=$(cd "$(dirname "$0")" && pwd)
span=${KORVAN_BENCH_SECONDS:-10}
rate=1000

if [ -z "${KORVAN_BENCH_IN_X:-}" ]; then
  KORVAN_BENCH_IN_X=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" "$0" "$@"
fi

work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/sim"
source "$build/bench_app.sh"
copy_program "$work"

KORVAN_SIM_DIR="$work/sim" LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb \
  "$work/app/korvan-config" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 5   # the opening

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
share() {   # share of one core over the span, in per cent
  awk -v a="$1" -v b="$2" -v t="$ticks" -v s="$span" 'BEGIN {printf "%.1f", (b - a) / t / s * 100}'
}

a=$(cpu); sleep "$span"; b=$(cpu)
idle=$(share "$a" "$b")
"$build/korvan-simctl" --dir "$work/sim" storm $((2 * span * rate + rate)) "$rate" >/dev/null
sleep 1
a=$(cpu); sleep "$span"; b=$(cpu); rss1=$(rss)
first=$(share "$a" "$b")
a=$(cpu); sleep "$span"; b=$(cpu); rss2=$(rss)
second=$(share "$a" "$b")
received=$(grep -c ' notify ' "$work/sim/traffic.log" || true)
kill -0 "$pid" || { echo "bench_storm: the program ended" >&2; exit 1; }

echo "idle: ${idle} % of one core"
echo "storm ${rate}/s: ${first} % then ${second} % of one core (target 20 %): ratio $(awk -v c="$second" 'BEGIN {printf "%.2f", c / 20}')"
echo "storm memory: ${rss1} kB after ${span} s, ${rss2} kB after $((2 * span)) s ($((rss2 - rss1)) kB more)"
echo "notifications read by the program: ${received}"
