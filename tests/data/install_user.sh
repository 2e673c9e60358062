#!/usr/bin/env bash
# scripts/install-user into a temporary home: the program and its tree land in
# the prefix, a reinstall refreshes shipped files and keeps the user's own,
# launcher, desktop entry and udev rule are in place.
#   install_user.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A stand-in build folder: the script only copies the executable.
mkdir -p "$work/build"
printf '#!/bin/sh\necho korvan-config "$PWD" "$@"\n' >"$work/build/korvan-config"
printf '#!/bin/sh\necho korvanctl "$@"\n' >"$work/build/korvanctl"
chmod 755 "$work/build/korvan-config" "$work/build/korvanctl"

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share UDEV_RULES_DIR=$work/udev
mkdir -p "$HOME"
bash "$src/scripts/install-user" "$work/build" >/dev/null

prefix=$XDG_DATA_HOME/korvan-config
[ -x "$prefix/korvan-config" ] || fail "executable not installed"
cmp -s "$src/modules/setting/p1.bin" "$prefix/modules/setting/p1.bin" || fail "first-run profile missing"
[ -f "$prefix/modules/media/00.mp3" ] || fail "sounds missing"
[ ! -e "$prefix/modules/qml" ] || fail "scene copied"
out=$("$HOME/.local/bin/korvan-config" --probe) || fail "launcher does not run"
[ "$out" = "korvan-config $PWD --probe" ] || fail "launcher passes wrong arguments: $out"
[ "$("$HOME/.local/bin/korvanctl" status)" = "korvanctl status" ] || fail "korvanctl not on the PATH"
[ -f "$XDG_DATA_HOME/bash-completion/completions/korvanctl" ] || fail "korvanctl completion missing"
grep -q "^Exec=\"$prefix/korvan-config\"$" "$XDG_DATA_HOME/applications/org.korvan.Config.desktop" \
  || fail "desktop entry does not start the installed program"
[ -f "$XDG_DATA_HOME/icons/hicolor/256x256/apps/korvan-config.png" ] || fail "icon missing"
cmp -s "$src/dist/linux/70-korvan-keyboard.rules" "$UDEV_RULES_DIR/70-korvan-keyboard.rules" \
  || fail "udev rule not installed"

# The user changes a profile and a macro; a shipped file is damaged.
printf '[color]\nledType=1, 2, 3, 4, 5, 6, 7\n' >"$prefix/modules/setting/p1.bin"
printf '[config]\nindex=3\n' >"$prefix/modules/macro/Macro. 004.bin"
echo broken >"$prefix/modules/setting/KeyCodeDef.bin"
printf '#!/bin/sh\necho new\n' >"$work/build/korvan-config"
bash "$src/scripts/install-user" "$work/build" "$prefix" >/dev/null

grep -q '^ledType=1, 2, 3, 4, 5, 6, 7$' "$prefix/modules/setting/p1.bin" || fail "reinstall overwrote p1.bin"
grep -q '^index=3$' "$prefix/modules/macro/Macro. 004.bin" || fail "reinstall overwrote a macro"
cmp -s "$src/modules/setting/KeyCodeDef.bin" "$prefix/modules/setting/KeyCodeDef.bin" \
  || fail "reinstall did not refresh KeyCodeDef.bin"
[ "$("$prefix/korvan-config")" = new ] || fail "reinstall kept the old executable"

# No build yet: refuse, and touch nothing.
if bash "$src/scripts/install-user" "$work/nothing" "$work/other" 2>/dev/null; then
  fail "installed without an executable"
fi
[ ! -e "$work/other" ] || fail "a failed install left a folder behind"
echo "install-user: ok"
