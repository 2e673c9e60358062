#!/usr/bin/env bash
# What a kill, a foreign file, a pipe for a target, a burst of calls or a
# flooding input node can do: the keyboard keeps its keys, no file is lost,
# and the window answers the X server within 100 ms (korvan-xping).
#   reliability.sh BUILD_DIR   (under Xvfb, as root for the mount namespace)
set -euo pipefail
source "$(dirname "$0")/with_bus.sh" "$@"
modules="$work/app/modules"
ctl() { LD_PRELOAD="$sim_preload" "$work/app/korvanctl" "$@"; }
now_ms() { date +%s%3N; }
close_app() {
  xdotool mousemove --window "$wid" 963 30 click 1
  for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after close"
  wait "$app_pid" || fail "exit code $?"
  app_pid=""
}

# ---- a foreign owed-changes file: nothing of it reaches the keyboard ----
printf '[unsent]\np1=keys3\np2=keys999\n' >"$modules/setting/unsent.bin"
: >"$work/app.log"
start_program
grep -qi ' host-to-device feature 00 0c ' "$log" && fail "0CH sent from a foreign unsent.bin"
grep -qi ' host-to-device feature 00 0d ' "$log" && fail "0DH sent from a foreign unsent.bin"
[ -f "$modules/setting/unsent.bin.damaged" ] && [ ! -e "$modules/setting/unsent.bin" ] \
  || fail "unsent.bin not set aside"
grep -q "unsent.bin was set aside" "$work/app.log" || fail "no log line for the set-aside file"
close_app
echo "foreign unsent.bin: set aside, no 0CH/0DH"

# ---- locks a kill left empty: the next command works at once ----
: >"$XDG_RUNTIME_DIR/korvan-config.lock"
: >"$modules/setting/p1.bin.lock"
sleep 0.2
t0=$(now_ms)
ctl lighting set --brightness 2 >/dev/null 2>"$work/err" || fail "korvanctl after empty locks: $(cat "$work/err")"
took=$(( $(now_ms) - t0 ))
[ "$took" -lt 5000 ] || fail "korvanctl took $took ms over empty locks"
[ ! -e "$modules/setting/p1.bin.lock" ] || fail "p1.bin.lock left"
echo "empty locks: korvanctl done in $took ms"

# ---- export to what is no regular file: refused, left alone ----
scratch="$work/scratch"
mkdir "$scratch"
mkfifo "$scratch/pipe"
ln -s "$scratch/loop" "$scratch/loop"
for target in pipe loop; do
  rc=0; ctl export 1 "$scratch/$target" >/dev/null 2>"$work/err" || rc=$?
  [ "$rc" -eq 6 ] || fail "export to a $target: exit $rc ($(cat "$work/err"))"
done
[ -p "$scratch/pipe" ] && [ -L "$scratch/loop" ] || fail "export replaced the pipe or the link"
# A device node, in a mount namespace of its own over a tmpfs.
unshare -m bash -c '
  set -e
  mount -t tmpfs scratch "$1"
  mknod "$1/null" c 1 3
  rc=0; LD_PRELOAD="$2" "$3" export 1 "$1/null" >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 6 ] || { echo "exit $rc"; exit 1; }
  [ -c "$1/null" ] || { echo "the node was replaced"; exit 1; }
' _ "$scratch" "$sim_preload" "$work/app/korvanctl" >"$work/out" 2>&1 || fail "export to a device node: $(cat "$work/out")"
echo "export to a pipe, a link loop and a device node: refused (6), left alone"

# ---- a start while korvanctl holds the keyboard ----
LD_PRELOAD="$sim_preload" "$work/app/korvanctl" watch >/dev/null 2>&1 &
watch_pid=$!
for _ in $(seq 1 50); do [ -s "$XDG_RUNTIME_DIR/korvan-config.lock" ] && break; sleep 0.1; done
rc=0
LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb timeout 20 "$app_exe" >"$work/start.out" 2>&1 || rc=$?
kill "$watch_pid"; wait "$watch_pid" 2>/dev/null || true
[ "$rc" -eq 1 ] || fail "a start during korvanctl watch: exit $rc"
grep -q "korvanctl (pid $watch_pid) is using the keyboard; stop it or wait" "$work/start.out" \
  || fail "the start does not name korvanctl: $(cat "$work/start.out")"
echo "start during korvanctl watch: names korvanctl (pid $watch_pid)"

# ---- 2000 pipelined GetKey: the window keeps answering ----
: >"$work/app.log"
start_program
"$build/korvan-xping" "$wid" 8 100 >"$work/ping.out" 2>&1 &
ping_pid=$!
sleep 0.5
"$build/korvan-getkeys" 2000 >"$work/keys.out" 2>&1 || fail "GetKey: $(cat "$work/keys.out")"
wait "$ping_pid" || fail "the window did not answer within 100 ms during 2000 GetKey: $(cat "$work/ping.out")"
echo "2000 pipelined GetKey: $(cat "$work/keys.out"); X $(cat "$work/ping.out")"
# D-Bus ExportProfile names the refusal too.
busctl --user call org.korvan.Config /org/korvan/Config org.korvan.Config1 ExportProfile us 1 "$scratch/pipe" \
  >"$work/out" 2>&1 && fail "ExportProfile to a pipe succeeded"
grep -q "BadFile\|no regular file" "$work/out" || fail "ExportProfile: $(cat "$work/out")"
close_app
echo "ExportProfile to a pipe: BadFile"

# ---- a flooding input node while a macro records ----
: >"$work/app.log"
LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" --input-source=evdev >>"$work/app.log" 2>&1 &
app_pid=$!
wid=$(program_window) || fail "no window with the evdev source"
sleep 4
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "${3:-0.4}"; }
click 83 $((180 + 47 + 18)) 1.2            # function menu: macros
click $((171 + 115)) $((96 + 77))           # first file
click $((171 + 678)) $((96 + 48))           # Record
rss_before=$(awk '/^VmRSS/ {print $2}' "/proc/$app_pid/status")
"$build/korvan-xping" "$wid" 11 100 >"$work/ping.out" 2>&1 &
ping_pid=$!
node=$(ls "$KORVAN_SIM_DIR"/event-ksim* | head -1)
# 10,000 key events a second for 10 s: A down and up, each with its SYN.
python3 - "$node" <<'PY'
import struct, sys, time
ev = lambda t, c, v: struct.pack("llHHi", 0, 0, t, c, v)
burst = b"".join(ev(1, 30, v) + ev(0, 0, 0) for v in (1, 0)) * 25   # 100 events
with open(sys.argv[1], "wb", buffering=0) as out:
    start = time.monotonic()
    for i in range(1000):
        out.write(burst)
        delay = start + (i + 1) / 100 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
PY
wait "$ping_pid" || fail "the window did not answer within 100 ms during the flood: $(cat "$work/ping.out")"
rss_after=$(awk '/^VmRSS/ {print $2}' "/proc/$app_pid/status")
grew=$(( (rss_after - rss_before) / 1024 ))
[ "$grew" -lt 64 ] || fail "memory grew by $grew MB during the flood"
grep -q "Macro recording stopped at its limit of 1000 steps" "$work/app.log" || fail "the recording was not capped"
total=$(sed -n 's/^total=//p' "$modules/macro/Macro. 001.bin")
[ "${total:-0}" -le 1000 ] || fail "the macro holds $total steps"
# A recording that long does not fit the keyboard's slot: the warning says so.
for _ in $(seq 1 50); do
  warning=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    [ "$w" != "$wid" ] && xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q window && echo "$w"; done | head -1)
  [ -n "$warning" ] && break
  sleep 0.1
done
[ -n "$warning" ] && { xdotool windowactivate --sync "$warning" 2>/dev/null || true; xdotool key Return; sleep 0.5; }
close_app
echo "evdev flood: X $(cat "$work/ping.out"); memory $((rss_before / 1024)) -> $((rss_after / 1024)) MB; macro $total steps"
