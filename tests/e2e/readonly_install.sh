#!/usr/bin/env bash
# A system-wide install (cmake --install) that the user may not write to: the
# program, started by an ordinary user through the link in bin, keeps the
# user's changes under $XDG_DATA_HOME/korvan-config/ and finds them again at
# the next start; the install is left as it was.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

prefix="$work/prefix"
trap 'chmod -R u+w "$prefix" 2>/dev/null; cleanup' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cp "$build/libkorvan-sim.so" "$work/"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME"

# root may write anywhere: it runs the program as nobody. Anyone else gets a
# read-only install.
as_user=()
chmod -R a-w "$prefix"
chmod 755 "$work"
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$HOME" "$XDG_RUNTIME_DIR" "$KORVAN_SIM_DIR"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
touch "$work/installed"

run() {
  "${as_user[@]}" env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$work/libkorvan-sim.so" \
    "$prefix/bin/korvan-config" >>"$work/app.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 1 100); do
    grep -q ' host-to-device feature 00 A1 ' "$KORVAN_SIM_DIR/traffic.log" 2>/dev/null && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start"
    sleep 0.1
  done
  fail "no start-up sync"
}
stop() { kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""; }

user="$XDG_DATA_HOME/korvan-config/modules"
run
for f in setting/apConfig.bin setting/p1.bin setting/p5.bin "macro/Macro. 001.bin"; do
  [ -f "$user/$f" ] || fail "first-run file $f missing in $user"
done
for f in setting/HWDef.bin setting/pD.bin i18n; do
  [ ! -e "$user/$f" ] || fail "shipped $f copied into $user"
done
simctl notify 1 2 3 4 5 6 7 >/dev/null
stored() { grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$user/setting/p1.bin" 2>/dev/null; }
for _ in $(seq 1 50); do stored && break; sleep 0.1; done
stored || fail "the lighting change did not land in $user/setting/p1.bin"
stop

# Next start: the change is still there, the install untouched.
: >"$KORVAN_SIM_DIR/traffic.log"
run
sleep 1
stored || fail "the next start lost the change"
stop
changed=$(find "$prefix" -newer "$work/installed" | head -3)
[ -z "$changed" ] || fail "the install was written: $changed"
grep -q 'korvan-config: cannot\|not be kept' "$work/app.log" && fail "the program reported a write failure"

# The user's own folders read-only as well: the window says changes cannot be
# kept, a change is reported as sent but not saved, and the session
# interface answers Failed (korvanctl exit 1) while p1.bin stays as it was.
chmod -R a-w "$user/setting" "$user/macro"
p1_before=$(md5sum <"$user/setting/p1.bin")
probe="$HOME/probe.json"
: >"$KORVAN_SIM_DIR/traffic.log"
"${as_user[@]}" env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$work/libkorvan-sim.so" KORVAN_SCENE_PROBE="$probe" \
  dbus-run-session -- sh -c '
    "$1/bin/korvan-config" >"$2/app.log" 2>&1 &
    app=$!
    for _ in $(seq 1 100); do busctl --user status org.korvan.Config >/dev/null 2>&1 && break; sleep 0.1; done
    rc=0
    LD_PRELOAD= "$1/bin/korvanctl" lighting set --brightness 2 >"$2/ctl.out" 2>"$2/ctl.err" || rc=$?
    echo "$rc" >"$2/ctl.rc"
    sleep 1
    kill "$app"; wait "$app" 2>/dev/null || true' sh "$prefix" "$HOME" 2>/dev/null
out="$HOME"
cat "$out/app.log" >>"$work/app.log"
[ "$(cat "$out/ctl.rc")" = 1 ] || fail "korvanctl exit $(cat "$out/ctl.rc") with nowhere to write: $(cat "$out/ctl.out" "$out/ctl.err")"
grep -q "not saved to P01" "$out/ctl.err" || fail "the refusal does not say it was not saved: $(cat "$out/ctl.err")"
grep -q "host-to-device feature 00 08 " "$KORVAN_SIM_DIR/traffic.log" || fail "the change did not reach the keyboard"
grep -q "Sent to the keyboard, but not saved to P01" "$out/app.log" || fail "the log tells no unsaved change"
grep -q '"keyboardStatusText":"Changes cannot be kept: [^"]*setting is read-only' "$probe" \
  || fail "the window does not say changes cannot be kept: $(cat "$probe")"
[ "$(md5sum <"$user/setting/p1.bin")" = "$p1_before" ] || fail "p1.bin changed in a read-only folder"
chmod -R u+w "$user/setting" "$user/macro"
echo "read-only install: ok"
