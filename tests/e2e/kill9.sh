#!/usr/bin/env bash
# kill -9 at random moments while profiles and macros are being written, 20
# times: half of them the real program (a storm of lighting notifications
# rewriting the current profile), half the
# program's own stores writing as fast as they can. After every kill each file
# is complete and parseable and none is missing; the next start works and
# clears what the killed saves left.
# Run under Xvfb: xvfb-run -a bash kill9.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

modules="$work/app/modules"
checkfiles="$build/korvan-checkfiles"
kills=0
expected=$(cd "$modules" && ls setting/p?.bin macro/*.bin | sort)

start_app() {
  LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >"$work/app.log" 2>&1 &
  app_pid=$!
}

window_up() { program_window >/dev/null; }

# A random pause of 0.2 to 2.2 s.
pause() { sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 0.2 + 2.0 * r / 32767 }')"; }

for round in $(seq 1 20); do
  if [ $((round % 2)) -eq 1 ]; then
    start_app
    for _ in $(seq 1 200); do
      "$build/korvan-simctl" --dir "$KORVAN_SIM_DIR" storm 100000 1000 >/dev/null 2>&1 && break
      sleep 0.01
    done
  else
    "$build/korvan-writer" "$modules" >"$work/writer.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 1 100); do grep -q writing "$work/writer.log" && break; sleep 0.02; done
  fi
  pause
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  kills=$((kills + 1))
  "$checkfiles" --leftovers-ok "$modules" >"$work/check.out" \
    || fail "after kill $kills: $(cat "$work/check.out")"
  now=$(cd "$modules" && ls setting/p?.bin macro/*.bin | sort)
  [ "$now" = "$expected" ] || fail "after kill $kills a file is missing"
done

leftovers=$(find "$modules" -regex '.*\.bin\.[A-Za-z0-9]\{6\}' | wc -l)
start_app
window_up || fail "the program did not start after the kills"
sleep 4   # the opening animation; the close button works after it
kill -0 "$app_pid" || fail "the program ended after its start"
wid=$(xdotool search --onlyvisible --name '^Korvan Gaming Keyboard$' | head -1)
xdotool mousemove --window "$wid" 963 30 click 1
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after close"
wait "$app_pid" && rc=0 || rc=$?
[ "$rc" -eq 0 ] || fail "the program ended with $rc after the kills"
app_pid=""
"$checkfiles" "$modules" >"$work/check.out" || fail "after the next start: $(cat "$work/check.out")"
now=$(cd "$modules" && ls setting/p?.bin macro/*.bin | sort)
[ "$now" = "$expected" ] || fail "files lost: $(diff <(echo "$expected") <(echo "$now") | tr '\n' ' ')"
echo "kill -9: $kills kills, $leftovers leftover temporaries cleared at the next start, files lost 0"
