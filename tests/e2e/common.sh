# Sourced by the end-to-end scripts: a copy of the built program beside a fresh
# run-time tree in a temporary folder, a fresh simulated keyboard, clean-up.
# Usage: source common.sh BUILD_DIR; then start the program with $app_exe,
# store its pid in app_pid.
build=$(cd "$1" && pwd)
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" | tail -30; exit 1; }

mkdir -p "$work/app" "$work/sim"
cp "$build/korvan-config" "$build/libkorvan-scene.so" "$work/app/"
cp -r "$build/modules" "$work/app/modules"
app_exe="$work/app/korvan-config"
# A returning user: the first-start guide was dismissed (guide.sh starts without).
printf '[guide]\ndismissed=true\n' >"$work/app/modules/setting/guide.bin"
export KORVAN_SIM_DIR="$work/sim"
# A runtime folder of its own: the one-copy lock never meets another test's.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
simctl() { "$build/korvan-simctl" --dir "$KORVAN_SIM_DIR" "$@"; }
# Every report the simulated keyboard saw, one a line.
log="$KORVAN_SIM_DIR/traffic.log"
# A sanitizer's run-time must come first among the preloaded libraries (the
# scripts that preload the simulated keyboard alone are let through as well).
sanitizer_rt=$(ldd "$build/korvan-config" 2>/dev/null | awk '/lib(a|t)san\.so/ && !n++ {print $3}' || true)
sim_preload="${sanitizer_rt:+$sanitizer_rt:}$build/libkorvan-sim.so"
case "$sanitizer_rt" in
  *asan*) export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" ;;
esac

# The program's window id once it is shown (empty when the program ended or
# showed none within 30 s); the program's pid is in app_pid.
program_window() {
  local id=""
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name '^Korvan Gaming Keyboard$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_for DESCRIPTION COMMAND...: runs COMMAND every 0.1 s until it succeeds,
# for up to 20 s; fails the test when it does not, or when the program ended.
wait_for() {
  local what=$1; shift
  for _ in $(seq 1 200); do
    "$@" && return 0
    [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null && fail "the program ended ($what)"
    sleep 0.1
  done
  fail "timed out: $what"
}

# The scene probe's file ($probe, when a script sets KORVAN_SCENE_PROBE to it):
# the value of one key ("name.property" or a root property), and whether a
# key holds exactly a value.
value() { grep -o "\"$1\":\(\"[^\"]*\"\|\[[^]]*\]\|[^,}]*\)" "$probe" 2>/dev/null | head -1 | cut -d: -f2-; }
is() { [ "$(value "$1")" = "$2" ]; }

# Starts the program on the simulated keyboard (app_pid, its window in wid)
# and waits for the opening to end.
start_program() {
  LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" >>"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(program_window) || fail "no window titled 'Korvan Gaming Keyboard'"
  sleep 4
}

# sent_after LINE CMD: the keyboard received the feature report CMD (hex,
# "21" or "21 01" with its first byte) after line LINE of the traffic log.
sent_after() { tail -n +$(($1 + 1)) "$log" | grep -q " host-to-device feature 00 $2 "; }
