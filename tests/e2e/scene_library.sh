#!/usr/bin/env bash
# The scene's library is loaded at the window's first show, not before: started
# hidden, the program maps neither Qt Quick, QML nor Qt Multimedia; a second
# start shows the window, which then loads them and draws the scene. Without
# the library beside the program, the window is not shown, the user is told
# why, and the program keeps running.
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

start() { LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" "$@" >>"$work/app.log" 2>&1 & app_pid=$!; }
maps_scene() { grep -qE 'libQt6(Quick|Qml|Multimedia)\.so|libkorvan-scene\.so' "/proc/$app_pid/maps"; }

start --background
wait_for "the keyboard's link" grep -q 'Keyboard connected' "$work/app.log"
sleep 1
! maps_scene || fail "started hidden, the program loaded the scene's libraries: $(grep -oE '[^/ ]*(Quick|Qml|Multimedia|korvan-scene)[^/ ]*\.so[.0-9]*' "/proc/$app_pid/maps" | sort -u | tr '\n' ' ')"

QT_QPA_PLATFORM=xcb timeout 30 "$app_exe" >"$work/second.log" 2>&1 || fail "the second start failed: $(cat "$work/second.log")"
wid=$(program_window) || fail "the window did not show"
maps_scene || fail "the window showed without the scene's libraries"
grep -q 'cannot be shown' "$work/app.log" && fail "the first show could not load the scene"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""

# An install without its library (a build tree's program would find the
# build's): a clear message, no window, still running.
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
installed="$prefix/lib/korvan-config"
[ -f "$installed/libkorvan-scene.so" ] || fail "the install has no scene library"
rm "$installed/libkorvan-scene.so"
export XDG_DATA_HOME="$work/data"
: >"$work/app.log"
app_exe="$installed/korvan-config"
start
wait_for "the message about the missing library" grep -q 'The window cannot be shown: .*libkorvan-scene.so.*Install the program again.' "$work/app.log"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
# The message box carries the program's name too: only it may be shown.
for id in $(xdotool search --onlyvisible --name '^Korvan Gaming Keyboard$' 2>/dev/null || true); do
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$WIDTH" -lt 1000 ] || fail "an empty window was shown"
done
[ "$(grep -c 'cannot be shown' "$work/app.log")" -eq 1 ] || fail "the message was not given once"
echo "ok"
