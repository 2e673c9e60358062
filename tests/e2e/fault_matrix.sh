#!/usr/bin/env bash
# The fault matrix: the real program on the simulated keyboard under every fault
# the keyboard can show, at start and at run time, and with damaged run-time
# files. Throughout: no crash, the window answers the X server within 2.5 s
# (korvan-xping), every file under modules/ parses afterwards, the link comes
# back once the fault is cleared, and commands reach the keyboard in order.
# Run under Xvfb: xvfb-run -a bash fault_matrix.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

xping="$build/korvan-xping"
checkfiles="$build/korvan-checkfiles"
modules="$work/app/modules"
faults=0
damaged=0
starts=0
ping_pid=""

stop_ping() {
  if [ -n "$ping_pid" ]; then
    wait "$ping_pid" || fail "the window did not answer within 2.5 s: $(cat "$work/ping.out")"
    ping_pid=""
  fi
}

# start [FAULT ARGS...]: starts the program; a fault given is set as soon as the
# simulated keyboard answers, before the program's first scan.
start() {
  : >"$work/app.log"
  LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >>"$work/app.log" 2>&1 &
  app_pid=$!
  starts=$((starts + 1))
  if [ $# -gt 0 ]; then
    for _ in $(seq 1 200); do
      simctl "$@" >/dev/null 2>&1 && break
      sleep 0.01
    done
    faults=$((faults + 1))
  fi
  wid=""
  for _ in $(seq 1 150); do
    wid=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start ($*)"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window at start ($*)"
  "$xping" "$wid" 0.1 >/dev/null 2>&1 || fail "the window does not answer after start ($*)"
  sleep 3   # the opening animation; the close button works after it
}

# watch SECONDS: pings the window in the background for that long.
watch() {
  stop_ping
  "$xping" "$wid" "$1" >"$work/ping.out" 2>&1 &
  ping_pid=$!
}

alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program crashed ($1)"; }

close_app() {
  stop_ping
  alive "before closing"
  xdotool mousemove --window "$wid" 963 30 click 1
  for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end after close"; fi
  wait "$app_pid" && rc=0 || rc=$?
  app_pid=""
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  if [ -n "${before_check:-}" ]; then eval "$before_check"; before_check=""; fi
  "$checkfiles" "$modules" >"$work/check.out" || fail "files damaged: $(cat "$work/check.out")"
}

# The profile menu's entries (P01 at the top), in window coordinates.
click_profile() { xdotool mousemove --window "$wid" 944 $((205 + 26 * $1)) click 1; }

# Lines of the traffic log from line $1 on, as "<dir> <kind> <command byte>".
wire_since() { tail -n +"$1" "$log" | awk '{print $2, $3, $5}'; }
log_lines() { [ -f "$log" ] && wc -l <"$log" || echo 0; }

wait_active() {
  for _ in $(seq 1 50); do
    simctl state | grep -q "active profile: $1\$" && return 0
    sleep 0.1
  done
  return 1
}

# The link works: a profile switch reaches the keyboard as 21H, then the 88H
# query that reads its lighting, and the keyboard's active profile follows.
# Ends on profile 0 again (the scene's own idea of the profile included).
expect_link() {
  local profile=$1 from
  from=$(( $(log_lines) + 1 ))
  click_profile "$profile"
  wait_active "$profile" || fail "link not back after $2: profile $profile not active"
  wire_since "$from" | grep -E '^host-to-device feature (21|88)$' | head -2 | tr '\n' ' ' >"$work/order"
  grep -q '^host-to-device feature 21 host-to-device feature 88 $' "$work/order" \
    || fail "after $2 the wire showed: $(cat "$work/order")"
  click_profile 0
  wait_active 0 || fail "profile 0 not active again after $2"
}

# ---------------------------------------------------------------------------
# Start-up faults.
start
simctl state >/dev/null
close_app
for fault in "fault no-reply 5" "fault delay 3000" "fault short-input 5" "fault open-error on" \
             "fault error-after 0" "unplug"; do
  # shellcheck disable=SC2086
  start $fault
  watch 4
  sleep 4.2
  stop_ping
  simctl clear-faults >/dev/null
  simctl plug >/dev/null
  close_app
  echo "start with $fault: ok"
done

# ---------------------------------------------------------------------------
# Run-time faults, one program.
start
expect_link 1 "start"
runtime() {
  local name=$1
  shift
  faults=$((faults + 1))
  watch 6
  "$@"
  sleep 0.5
  alive "$name"
  stop_ping
  simctl clear-faults >/dev/null
  simctl plug >/dev/null
  sleep 2.5   # a failed open rescans after 2048 ms
  # A keyboard plugged in again is found by the device-change event, which the
  # simulated keyboard does not raise: that recovery is the hot-plug tests'.
  [ "$name" = "unplug mid-transfer" ] || expect_link $(( (faults % 2) + 1 )) "$name"
  echo "run-time $name: ok ($(cat "$work/ping.out"))"
}
no_reply() { simctl fault no-reply 3 >/dev/null; click_profile 2; sleep 1; click_profile 0; sleep 2; }
late_reply() { simctl fault delay 3000 >/dev/null; click_profile 2; click_profile 0; sleep 4; }
short_input() {
  simctl fault short-input 5 >/dev/null; simctl notify 9 9 9 9 9 9 9 >/dev/null; click_profile 2; sleep 2
  click_profile 0; sleep 0.5
}
error_after() { simctl fault error-after 0 >/dev/null; click_profile 2; click_profile 0; sleep 2; }
open_error() {
  simctl fault open-error on >/dev/null; click_profile 2; sleep 1; click_profile 0
  simctl fault open-error off >/dev/null; sleep 2
}
unplug_mid() {
  simctl fault delay 1500 >/dev/null; click_profile 2; sleep 0.5; simctl unplug >/dev/null; sleep 3; click_profile 0
}
storm() { simctl storm 4000 1000 >/dev/null; sleep 5; }
runtime "no reply" no_reply
runtime "late reply" late_reply
runtime "short input reports" short_input
runtime "error mid-transfer" error_after
runtime "open error" open_error
runtime "storm" storm
# The notification listener came back too: a change on the keyboard lands.
simctl notify 1 2 3 4 5 6 7 >/dev/null
for _ in $(seq 1 30); do
  grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$modules"/setting/p*.bin && break
  sleep 0.1
done
grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$modules"/setting/p*.bin || fail "notifications not read after the faults"
runtime "unplug mid-transfer" unplug_mid
close_app

# ---------------------------------------------------------------------------
# Damaged run-time files: each start must come up, keep what it cannot read
# as <name>.damaged before writing, and leave only parseable files.
garbage() { head -c 3000 /dev/urandom | tr -d '\n' >"$1"; }
# damaged_start WHAT COUNT: one start over COUNT damaged files.
damaged_start() {
  local what=$1
  damaged=$((damaged + $2))
  start
  watch 3
  sleep 1
  simctl notify 2 3 4 5 6 7 8 >/dev/null
  click_profile 1
  sleep 2.5
  close_app
  echo "damaged $what: ok"
}
cp "$modules/macro/Macro. 001.bin" "$work/macro.good"
cp "$modules/setting/KeyCodeDef.bin" "$work/KeyCodeDef.good"
cp "$modules/i18n/lang_031000.ini" "$work/lang.good"
garbage "$modules/setting/p1.bin"
cp "$modules/setting/p1.bin" "$work/p1.bad"
garbage "$modules/setting/apConfig.bin"
cp "$modules/setting/apConfig.bin" "$work/apConfig.bad"
printf '[config]\nindex=0\n\xff\xfe=\x80\n' >"$modules/macro/Macro. 001.bin"
{ printf '[common]\nusbStr='; head -c 10000000 /dev/zero | tr '\0' '7'; printf '\n'; } >"$modules/setting/KeyCodeDef.bin"
garbage "$modules/i18n/lang_031000.ini"
cp "$modules/setting/p2.bin" "$modules/setting/p2.bin.Kill9x"
# Afterwards: the damaged files the program writes were kept byte for byte
# before it wrote them; the ones it only reads (and the macro it never wrote)
# are put back, so what is left must all parse.
kept_and_restored() {
  cmp -s "$modules/setting/p1.bin.damaged" "$work/p1.bad" || fail "p1.bin's damaged bytes were not kept"
  cmp -s "$modules/setting/apConfig.bin.damaged" "$work/apConfig.bad" || fail "apConfig.bin's damaged bytes were not kept"
  [ ! -e "$modules/setting/p2.bin.Kill9x" ] || fail "a save's leftover temporary survived the start"
  rm -f "$modules"/setting/*.damaged
  cp "$work/macro.good" "$modules/macro/Macro. 001.bin"
  cp "$work/KeyCodeDef.good" "$modules/setting/KeyCodeDef.bin"
  cp "$work/lang.good" "$modules/i18n/lang_031000.ini"
}
before_check=kept_and_restored
damaged_start "profile, settings, macro, key names, language pack, leftover" 6
cp "$modules/setting/HWDef.bin" "$work/HWDef.good"
garbage "$modules/setting/HWDef.bin"
hwdef_logged_and_restored() {
  grep -q "HWDef.bin is damaged" "$work/app.log" || fail "no log line for a damaged HWDef.bin"
  cp "$work/HWDef.good" "$modules/setting/HWDef.bin"
}
before_check=hwdef_logged_and_restored
damaged_start "hardware definition" 1

# What a kill -9 leaves (an empty one-copy lock, an empty QSettings lock) and
# an owed-changes file of another program: taken over, cleared, set aside.
: >"$XDG_RUNTIME_DIR/korvan-config.lock"
: >"$modules/setting/p1.bin.lock"
printf '[unsent]\np1=keys3\n' >"$modules/setting/unsent.bin"
from_line=$(( $(log_lines) + 1 ))
left_by_a_kill_cleared() {
  [ ! -e "$modules/setting/p1.bin.lock" ] || fail "p1.bin.lock survived the start"
  [ -f "$modules/setting/unsent.bin.damaged" ] || fail "the foreign unsent.bin was not set aside"
  wire_since "$from_line" | grep -qiE '^host-to-device feature 0c$' && fail "0CH sent from a foreign unsent.bin"
  rm -f "$modules/setting/unsent.bin.damaged"
}
before_check=left_by_a_kill_cleared
damaged_start "empty locks left by a kill, foreign unsent.bin" 3

echo "fault matrix: ${faults} device faults and ${damaged} damaged files over ${starts} starts;" \
     "crashes 0, hangs over 2.5 s 0, files lost 0"
