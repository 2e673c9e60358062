#!/usr/bin/env bash
# Start-up figures of korvan-config under Xvfb on the simulated keyboard: time
# from launch until the window is mapped, and resident memory once it has
# settled. Prints each figure against its target.
set -euo pipefail
build=$(cd "$(dirname "$0")" && pwd)
runs=${KORVAN_BENCH_RUNS:-5}

if [ -z "${KORVAN_BENCH_IN_X:-}" ]; then
  KORVAN_BENCH_IN_X=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app"
# Its own runtime folder: a copy of the program already running elsewhere
# would otherwise take each start as a second one.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$build/korvan-config" "$work/app/"
cp -r "$build/modules" "$work/app/modules"

times=()
rss=()
for i in $(seq 1 "$runs"); do
  mkdir -p "$work/sim$i"
  start=$(date +%s%N)
  KORVAN_SIM_DIR="$work/sim$i" LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb \
    "$work/app/korvan-config" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Korvan Gaming Keyboard$' >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "korvan-config ended at start" >&2; exit 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  sleep 3   # opening animation over, settled
  rss+=($(awk '/^VmRSS/ {print $2}' "/proc/$pid/status"))
  kill "$pid"; wait "$pid" 2>/dev/null || true
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
t=$(median "${times[@]}")
m=$(( $(median "${rss[@]}") / 1024 ))
echo "start-up on the simulated keyboard, $runs runs under Xvfb"
echo "  window mapped   median ${t} ms (runs: ${times[*]}), target 250 ms, ratio $(awk -v a="$t" 'BEGIN {printf "%.2f", a/250}')"
echo "  resident memory median ${m} MB, target 100 MB, ratio $(awk -v a="$m" 'BEGIN {printf "%.2f", a/100}')"
