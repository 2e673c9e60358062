#!/usr/bin/env bash
# A throw-away build of just the modules target: a rebuild refreshes shipped
# files and brings back missing ones, and keeps the user's profiles, settings
# and macros as they are.
#   rebuild_keeps_user_files.sh SOURCE_DIR CMAKE
set -euo pipefail
src=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMK
cmake_minimum_required(VERSION 3.21)
project(modules_only NONE)
add_subdirectory("$src/modules" modules)
CMK
build() {
  "$cmake" --build "$work/build" --target korvan_modules >"$work/log" 2>&1 \
    || { cat "$work/log" >&2; fail "building the modules target"; }
}
"$cmake" -S "$work/project" -B "$work/build" -G Ninja >"$work/log" 2>&1 \
  || { cat "$work/log" >&2; fail "configuring"; }
build

m=$work/build/modules
for f in setting/p1.bin setting/apConfig.bin "macro/Macro. 001.bin" setting/HWDef.bin media/00.mp3; do
  cmp -s "$src/modules/$f" "$m/$f" || fail "$f not copied on the first build"
done
[ ! -e "$m/qml" ] || fail "the scene was copied into the run-time tree"

printf '[color]\nledType=1, 2, 3, 4, 5, 6, 7\n' >"$m/setting/p1.bin"
printf '[common]\ntotal=0\n' >"$m/setting/apConfig.bin"
printf '[config]\nindex=0\ntotal=0\nrepeat=9\ndid=-1\n' >"$m/macro/Macro. 001.bin"
printf '[0]\ntotal_HW=0\n' >"$m/setting/HWDef.bin"
rm "$m/setting/p2.bin" "$m/i18n/lang_031000.ini" "$m/macro/Macro. 017.bin"

build

grep -q '^ledType=1, 2, 3, 4, 5, 6, 7$' "$m/setting/p1.bin" || fail "rebuild overwrote p1.bin"
grep -q '^total=0$' "$m/setting/apConfig.bin" || fail "rebuild overwrote apConfig.bin"
grep -q '^repeat=9$' "$m/macro/Macro. 001.bin" || fail "rebuild overwrote a macro"
cmp -s "$src/modules/setting/HWDef.bin" "$m/setting/HWDef.bin" || fail "HWDef.bin not refreshed"
for f in setting/p2.bin i18n/lang_031000.ini "macro/Macro. 017.bin"; do
  cmp -s "$src/modules/$f" "$m/$f" || fail "missing $f not restored"
done
[ -z "$(find "$m" -name '*.sync-tmp')" ] || fail "temporary copies left behind"
echo "rebuild keeps user files: ok"
