#!/usr/bin/env bash
# CPU time of korvan-config under Xvfb on the simulated keyboard while the
# colour page previews each effect at the fastest speed its slider gives,
# full brightness, from /proc/<pid>/stat over a fixed span. Prints each as
# the share of one core against the 2 % target (0.3 % with no effect).
set -euo pipefail
build=$(cd "$(dirname "$0")" && pwd)
span=${KORVAN_BENCH_SECONDS:-10}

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
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --onlyvisible --name '^Korvan Gaming Keyboard$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "bench_preview: no window" >&2; exit 1; }
sleep 4

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.6}"; }
page_x=171; page_y=96
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {   # share of one core over the span, in per cent
  local a b
  a=$(cpu); sleep "$span"; b=$(cpu)
  awk -v a="$a" -v b="$b" -v t="$ticks" -v s="$span" 'BEGIN {printf "%.2f", (b - a) / t / s * 100}'
}

click 83 $((180 + 2 * 47 + 18)) 1.2                        # colour page
click $((page_x + 23 + 75)) $((page_y + 12 + 11)) 0.8        # first level
click $((page_x + 23 + 75)) $((page_y + 12 + 22 + 22 + 11)) 0.8   # EFFECTS
# Sliders at the far right: speed index 4 (level 4), brightness index 4.
click $((page_x + 426 + 138)) $((page_y + 344)) 0.3
click $((page_x + 426 + 138)) $((page_y + 405)) 0.3

# Preview names of the types 0x00 to 0x0B (the list shows them by their labels).
names=(static breathing sweep "reactive fade" "colour cycle" laser wave neon raindrops ripple "wave 2" vortex)
effects=${KORVAN_BENCH_EFFECTS:-$(seq 0 11)}
idle=$(measure)
# The sliders stop at index 4, so level 4 is the fastest the page gives.
echo "lighting preview on the simulated keyboard under Xvfb, ${span} s each, speed index 4 (level 4), brightness index 4"
echo "  page shown, no effect     ${idle} % of one core, target 0.3 %, ratio $(awk -v a="$idle" 'BEGIN {printf "%.2f", a / 0.3}')"
worst=0
for e in $effects; do
  click $((page_x + 186 + 75)) $((page_y + 12 + 11)) 0.8
  click $((page_x + 186 + 75)) $((page_y + 12 + 22 + e * 22 + 11)) 1
  # The reactive effects (reactive fade, laser, ripple) move on key-downs:
  # ten a second while they are measured.
  typist=""
  if [ "$e" = 3 ] || [ "$e" = 5 ] || [ "$e" = 9 ]; then
    ( for _ in $(seq 1 $((span * 10))); do xdotool key a; sleep 0.1; done ) >/dev/null 2>&1 &
    typist=$!
  fi
  share=$(measure)
  [ -n "$typist" ] && { kill "$typist" 2>/dev/null || true; wait "$typist" 2>/dev/null || true; }
  printf '  %-24s %6s %% of one core, target 2 %%, ratio %s\n' "${names[$e]}" "$share" \
    "$(awk -v a="$share" 'BEGIN {printf "%.2f", a / 2}')"
done

# With an effect chosen, no preview runs while its picture cannot be seen:
# another page shown, or the window minimised.
hidden() {
  printf '  %-32s %6s %% of one core, target 0.3 %%, ratio %s\n' "$1" "$2" \
    "$(awk -v a="$2" 'BEGIN {printf "%.2f", a / 0.3}')"
}
click 83 $((180 + 0 * 47 + 18)) 1.2                       # the key page
hidden "effect chosen, key page shown" "$(measure)"
click 83 $((180 + 2 * 47 + 18)) 1.2                       # the colour page again
click 937 20 1                                            # minimise
hidden "effect chosen, window minimised" "$(measure)"
# No preview runs then either; what remains is storing each change in the
# profile (a synced write), which has no target here.
"$build/korvan-simctl" --dir "$work/sim" storm $((span * 10 + 20)) 10 >/dev/null
sleep 1
printf '  %-32s %6s %% of one core, no preview (storing the changes)\n' \
  "minimised, 10 lighting changes/s" "$(measure)"
