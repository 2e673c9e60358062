#!/usr/bin/env bash
# The command line is answered without a window system: no display is given,
# so a program that tried to open its window would fail instead. The profile
# range is the shipped hardware definition's (five profiles).
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1"

# arguments | exit code | stream that carries the answer | text it holds
cases=(
  "--help|0|out|Usage:"
  "-h|0|out|--version"
  "--help-all|0|out|--help-all"
  "--version|0|out|korvan-config [0-9]"
  "-v|0|out|korvan-config [0-9]"
  "--no-such-option|2|err|Unknown option 'no-such-option'"
  "-x|2|err|Usage:"
  "stray-argument|2|err|Unexpected argument 'stray-argument'"
  "--profile 0|2|err|--profile takes a number from 1 to 5, not '0'"
  "--profile two|2|err|--profile takes a number from 1 to 5"
  "--profile 6|2|err|--profile takes a number from 1 to 5, not '6'"
  "--help|0|out|profile N (1 to 5) the active one"
  "--profile|2|err|Missing value after '--profile'"
  "--help|0|out|--background"
  "--help|0|out|--input-source <x11|evdev>"
  "--input-source=wayland|2|err|Unknown input source 'wayland': use x11 or evdev."
  "--input-source|2|err|Missing value after '--input-source'"
)
for row in "${cases[@]}"; do
  IFS='|' read -r args want stream text <<<"$row"
  rc=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app_exe" $args \
    >"$work/out" 2>"$work/err" </dev/null || rc=$?
  [ "$rc" -eq "$want" ] || { cat "$work/err"; fail "$args: exit $rc, not $want"; }
  grep -q -- "$text" "$work/$stream" || fail "$args: no '$text' on std$stream"
  other=out; [ "$stream" = out ] && other=err
  [ ! -s "$work/$other" ] || { cat "$work/$other"; fail "$args: output on std$other"; }
done
echo "command line: ok"
