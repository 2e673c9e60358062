#!/usr/bin/env bash
# The Debian package as a user gets it: built by scripts/make-deb, checked by
# lintian, appstreamcli, desktop-file-validate and man, installed with
# apt-get, started from /usr/bin on the simulated keyboard (preloaded from the
# build: the package has none), then removed and purged.
#   deb.sh BUILD_DIR VERSION   (under Xvfb)
set -euo pipefail
if [ "${KORVAN_TEST_PACKAGE:-}" != 1 ]; then
  echo "skipped: installs and purges korvan-config; set KORVAN_TEST_PACKAGE=1 to run it"
  exit 77
fi
source "$(dirname "$0")/../e2e/common.sh" "$1"
version=$2
src=$(cd "$(dirname "$0")/../.." && pwd)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

status() { dpkg-query -W -f='${db:Status-Status}' korvan-config 2>/dev/null || true; }
case "$(status)" in
  "" | not-installed) ;;
  *) fail "korvan-config is on this machine already ($(status)); the test installs and purges its own, remove it first" ;;
esac
trap '[ -z "$(status)" ] || [ "$(status)" = not-installed ] || $SUDO apt-get purge -y -qq korvan-config >/dev/null 2>&1; cleanup' EXIT

# ---- build -------------------------------------------------------------------
out="$build/package"
bash "$src/scripts/make-deb" "$out" >"$work/make-deb.log" 2>&1 \
  || { tail -40 "$work/make-deb.log"; fail "make-deb failed"; }
deb="$out/korvan-config_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; built: $(ls "$out")"

# The package's dependency lists are install-deps' lists: the build set in
# Build-Depends (build-essential is implied), the run-time set in Depends.
field_has() {   # FIELD_TEXT PACKAGE
  grep -qE "(^|[ ,])$2( |,|\(|$)" <<<"$1"
}
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$src/debian/control" | tr '\n' ' ')
depends=$(dpkg-deb -f "$deb" Depends)
for p in $(bash "$src/scripts/install-deps" --list build); do
  [ "$p" = build-essential ] || field_has "$build_depends" "$p" || fail "Build-Depends lacks $p"
done
for p in $(bash "$src/scripts/install-deps" --list runtime); do
  field_has "$depends" "$p" || fail "Depends lacks $p: $depends"
done

# ---- checks ------------------------------------------------------------------
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 \
  || { cat "$work/lintian.txt"; fail "lintian"; }
sed 's/^/lintian: /' "$work/lintian.txt"

root="$work/root"
dpkg-deb -x "$deb" "$root"
metainfo="$root/usr/share/metainfo/org.korvan.Config.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 \
  || { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
! grep -q '^[EW]:' "$work/appstream.txt" || { cat "$work/appstream.txt"; fail "appstreamcli warns"; }
# The metadata, the desktop entry and the icon it names, as a software
# centre reads them together from the installed tree.
appstreamcli validate-tree --no-net "$root" >>"$work/appstream.txt" 2>&1 \
  || { cat "$work/appstream.txt"; fail "appstreamcli validate-tree"; }
! grep -q '^[EW]:' "$work/appstream.txt" || { cat "$work/appstream.txt"; fail "appstreamcli warns on the tree"; }
desktop-file-validate "$root/usr/share/applications/org.korvan.Config.desktop" >"$work/desktop.txt" 2>&1 \
  && [ ! -s "$work/desktop.txt" ] || { cat "$work/desktop.txt"; fail "desktop-file-validate"; }
for page in korvan-config korvanctl; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns on $page.1: $warnings"
done

# ---- install -----------------------------------------------------------------
$SUDO apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get install"; }
[ "$(status)" = installed ] || fail "korvan-config is $(status) after apt-get install"
dpkg -L korvan-config >"$work/files"
for f in /usr/bin/korvan-config /usr/bin/korvanctl /usr/lib/korvan-config/korvan-config \
         /usr/lib/korvan-config/modules/setting/HWDef.bin /usr/lib/udev/rules.d/70-korvan-keyboard.rules \
         /usr/share/bash-completion/completions/korvanctl; do
  grep -qx "$f" "$work/files" && [ -e "$f" ] || fail "$f is not installed"
done

[ "$(korvan-config --version)" = "korvan-config $version" ] || fail "--version says '$(korvan-config --version)'"
korvanctl --help >"$work/ctl-help" || fail "korvanctl --help failed"

# The manual pages document what --help lists: every option, korvanctl's
# commands and its exit codes.
manual() { LC_ALL=C.UTF-8 MANWIDTH=300 man "$1" 2>/dev/null; }
manual korvan-config >"$work/man-config" || fail "man korvan-config"
manual korvanctl >"$work/man-ctl" || fail "man korvanctl"
for o in $(korvan-config --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qE -- "^ +(-[a-z], )?$o( |$)" "$work/man-config" || fail "korvan-config.1 lacks $o"
done
for o in $(grep -oE -- '(^|[[ ])--?[a-z][a-z-]*' "$work/ctl-help" | tr -d '[ ' | sort -u); do
  grep -qF -- "$o" "$work/man-ctl" || fail "korvanctl.1 lacks $o"
done
sed -n '/^Commands:/,/^$/p' "$work/ctl-help" | awk '$1 ~ /^[a-z]+$/ {print $1 ($2 ~ /^(get|set)$/ ? " " $2 : "")}' \
  >"$work/commands"
[ -s "$work/commands" ] || fail "no commands read from korvanctl --help"
while read -r c; do
  grep -qE "^ {7}$c( |$)" "$work/man-ctl" || fail "korvanctl.1 lacks the command '$c'"
done <"$work/commands"
for code in $(sed -n '/^Exit codes:/,$p' "$work/ctl-help" | grep -oE '(^| )[0-9] ' | tr -d ' '); do
  sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$work/man-ctl" | grep -qE "^ {7}$code " || fail "korvanctl.1 lacks exit code $code"
done

# ---- the installed program on the simulated keyboard ---------------------------
# root may write anywhere, /usr/lib too: the program runs as nobody, with a
# home of its own. The simulator is copied where nobody may read it.
cp "$build/libkorvan-sim.so" "$work/"
chmod 755 "$work"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$HOME" "$XDG_RUNTIME_DIR" "$KORVAN_SIM_DIR"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
touch "$work/installed"
app_pid=""
"${as_user[@]}" env LD_PRELOAD="$work/libkorvan-sim.so" QT_QPA_PLATFORM=xcb \
  korvan-config >>"$work/app.log" 2>&1 &
app_pid=$!
wait_for "the start-up sync with the keyboard" grep -qs ' host-to-device feature 00 A1 ' "$log"
program_window >/dev/null || fail "no window titled 'Korvan Gaming Keyboard'"

user="$XDG_DATA_HOME/korvan-config/modules"
for f in setting/apConfig.bin setting/p1.bin "macro/Macro. 001.bin"; do
  wait_for "first-run file $f in $user" test -f "$user/$f"
done
simctl notify 1 2 3 4 5 6 7 >/dev/null
wait_for "the keyboard's lighting change in $user/setting/p1.bin" \
  grep -q '^ledType=1, 2, 3, 4, 5, 6, 7' "$user/setting/p1.bin"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""

# korvanctl from /usr/bin finds the run-time tree and opens the keyboard itself.
"${as_user[@]}" env LD_PRELOAD="$work/libkorvan-sim.so" korvanctl --json status >"$work/status" \
  || { cat "$work/status"; fail "korvanctl status"; }
grep -q '"connected":true' "$work/status" && grep -q '"via":"direct"' "$work/status" \
  || fail "korvanctl status: $(cat "$work/status")"
changed=$(find /usr/lib/korvan-config -newer "$work/installed" | head -3)
[ -z "$changed" ] || fail "the install was written: $changed"

# ---- postinst: udev is told only where it runs, and only of this keyboard ------
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$work/fakebin"
  printf '#!/bin/sh\necho "$*" >>%s\n' "$work/udevadm.log" >"$work/fakebin/udevadm"
  chmod 755 "$work/fakebin/udevadm"
  # In a mount namespace of its own: a udev control socket (or none) and two
  # USB devices, the keyboard and another.
  run_postinst() {   # with-udev|without-udev
    : >"$work/udevadm.log"
    unshare -m bash -c '
      set -e
      mode=$1 fakebin=$2
      mount -t tmpfs none /run && mkdir /run/udev
      if [ "$mode" = with-udev ]; then
        python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" /run/udev/control
      fi
      mount -t tmpfs none /sys/bus
      for d in "1-2 04d9 a1cd" "1-3 046d c52b"; do
        read -r port vendor product <<<"$d"
        mkdir -p "/sys/bus/usb/devices/$port"
        echo "$vendor" >"/sys/bus/usb/devices/$port/idVendor"
        echo "$product" >"/sys/bus/usb/devices/$port/idProduct"
      done
      PATH="$fakebin:$PATH" /var/lib/dpkg/info/korvan-config.postinst configure' _ "$1" "$work/fakebin" \
      || fail "postinst configure ($1) failed"
  }
  run_postinst with-udev
  printf 'control --reload\ntrigger --action=change --parent-match=/sys/bus/usb/devices/1-2\n' >"$work/expected"
  diff "$work/expected" "$work/udevadm.log" || fail "postinst with udev: the calls above"
  run_postinst without-udev
  [ ! -s "$work/udevadm.log" ] || fail "postinst without udev called: $(cat "$work/udevadm.log")"
fi

# ---- remove, then purge: the user's files stay, nothing of the package does ----
( cd "$HOME" && find . -type f -exec sha256sum {} + | sort ) >"$work/user-files"
gone() {   # after WHAT: no file of the package is left, the user's files are as they were
  case "$(status)" in
    "" | not-installed) ;;
    *) fail "korvan-config is $(status) after $1" ;;
  esac
  while read -r f; do
    [ -e "$f" ] && [ "$f" != /. ] || continue
    [ -d "$f" ] && dpkg -S "$f" >/dev/null 2>&1 && continue   # a folder of other packages
    fail "$f is left after $1"
  done <"$work/files"
  left=$(ls /var/lib/dpkg/info/korvan-config.* 2>/dev/null || true)
  [ -z "$left" ] || fail "dpkg keeps $left after $1"
  ( cd "$HOME" && find . -type f -exec sha256sum {} + | sort ) | diff "$work/user-files" - \
    || fail "$1 changed the user's files"
}
# The package has no configuration files: removing it leaves nothing to purge.
$SUDO apt-get remove -y -q korvan-config >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
gone "apt-get remove"
$SUDO apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get install, again"; }
$SUDO apt-get purge -y -q korvan-config >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
gone "apt-get purge"
echo "package: ok"
