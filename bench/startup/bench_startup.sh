#!/usr/bin/env bash
# Start-up figures of korvan-config under Xvfb on the simulated keyboard: time
# from launch until the window shows its first drawn frame of the scene (and,
# for reference, until it is mapped), and resident memory once the opening has
# ended. Prints each figure against its target.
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
# A returning user: the first-start guide was dismissed.
printf '[guide]\ndismissed=true\n' >"$work/app/modules/setting/guide.bin"

drawn=()
mapped=()
rss=()
for i in $(seq 1 "$runs"); do
  mkdir -p "$work/sim$i"
  read -r pid m d < <(cd "$work/app" && KORVAN_SIM_DIR="$work/sim$i" LD_PRELOAD="$build/libkorvan-sim.so" \
    QT_QPA_PLATFORM=xcb "$build/first_frame" 'Korvan Gaming Keyboard' 10000 ./korvan-config 2>/dev/null) || true
  if [ -z "${d:-}" ] || [ "$d" = "-1" ]; then
    echo "korvan-config showed no frame within 10 s" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
  fi
  mapped+=("$m")
  drawn+=("$d")
  sleep 4   # opening animation (about 3.2 s) over, settled
  rss+=($(awk '/^VmRSS/ {print $2}' "/proc/$pid/status"))
  kill "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
t=$(median "${drawn[@]}")
mt=$(median "${mapped[@]}")
m=$(( $(median "${rss[@]}") / 1024 ))
echo "start-up on the simulated keyboard, $runs runs under Xvfb"
echo "  first frame drawn median ${t} ms (runs: ${drawn[*]}), target 250 ms, ratio $(awk -v a="$t" 'BEGIN {printf "%.2f", a/250}')"
echo "  window mapped     median ${mt} ms (runs: ${mapped[*]})"
echo "  resident memory   median ${m} MB after the opening, target 80 MB, ratio $(awk -v a="$m" 'BEGIN {printf "%.2f", a/80}')"
