#!/usr/bin/env bash
# korvan-config started as at login (--background) on the simulated keyboard,
# under Xvfb with a session bus and a system tray (tray_host): resident memory
# and threads after 10 s, wakeups per second over 20 s while nothing happens
# (every thread's context switches, listed by thread name), then the time
# from D-Bus "Activate" to the window's first drawn frame. Prints the figures against their targets.
set -euo pipefail
build=$(cd "$(dirname "$0")" && pwd)
settle=${KORVAN_BENCH_SETTLE:-10}
span=${KORVAN_BENCH_SECONDS:-20}

if [ -z "${KORVAN_BENCH_IN_X:-}" ]; then
  KORVAN_BENCH_IN_X=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" \
    dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pid=""
tray=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$tray" ] && kill "$tray" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/sim"
source "$build/bench_app.sh"
copy_program "$work"

# A desktop at login has a tray: the window waits hidden, never mapped.
"$build/tray_host" >"$work/tray.log" 2>&1 &
tray=$!
for _ in $(seq 1 50); do grep -q ready "$work/tray.log" && break; sleep 0.1; done
grep -q ready "$work/tray.log" || { echo "bench_background: no tray: $(cat "$work/tray.log")" >&2; exit 1; }

KORVAN_SIM_DIR="$work/sim" LD_PRELOAD="$build/libkorvan-sim.so" QT_QPA_PLATFORM=xcb \
  "$work/app/korvan-config" --background >"$work/app.log" 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "bench_background: the program ended" >&2; cat "$work/app.log" >&2; exit 1; }

rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")

# Context switches of every thread: "tid name count".
switches() {
  local t
  for t in /proc/"$pid"/task/*; do
    [ -r "$t/status" ] || continue
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" \
      "$(awk '/ctxt_switches/ {n += $2} END {print n}' "$t/status")"
  done
}
switches >"$work/before"
sleep "$span"
switches >"$work/after"
total=0
per_thread=""
while read -r tid name n; do
  was=$(awk -v t="$tid" '$1 == t {print $3}' "$work/before")
  d=$((n - ${was:-0}))
  total=$((total + d))
  [ "$d" -gt 0 ] && per_thread+=" $name:$d"
done <"$work/after"
rate=$(awk -v a="$total" -v s="$span" 'BEGIN {printf "%.2f", a / s}')

echo "started with --background on the simulated keyboard, Xvfb, session bus, a tray (hidden in it)"
echo "  resident memory   $((rss / 1024)) MB after ${settle} s, target 30 MB, ratio $(awk -v a="$rss" 'BEGIN {printf "%.2f", a / 1024 / 30}')"
echo "  threads           ${threads}"
echo "  wakeups           ${rate} per second over ${span} s hidden, target 0 (per thread:${per_thread:- none})"

# Shown through the bus, as a desktop's launcher does with a running copy.
read -r _ _ d < <("$build/first_frame" 'Korvan Gaming Keyboard' 10000 \
  busctl --user call org.korvan.Config /org/korvan/Config org.freedesktop.Application Activate \
  'a{sv}' 0 2>/dev/null) || true
if [ -z "${d:-}" ] || [ "$d" = "-1" ]; then
  echo "  first frame after Activate: no frame within 10 s"
else
  echo "  first frame drawn ${d} ms after D-Bus Activate, target 150 ms, ratio $(awk -v a="$d" 'BEGIN {printf "%.2f", a / 150}')"
fi
sleep 4
echo "  resident memory   $(( $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status") / 1024 )) MB shown, threads $(awk '/^Threads/ {print $2}' "/proc/$pid/status")"
