#!/usr/bin/env bash
# korvanctl on the simulated keyboard, on a private session bus: first with no
# program (it opens the keyboard itself), then with the program running (every
# command goes to it over D-Bus and the window shows the result).
#   scripting.sh BUILD_DIR   (under Xvfb; it starts its own session bus)
set -euo pipefail
source "$(dirname "$0")/with_bus.sh" "$@"

ctl() { LD_PRELOAD="$sim_preload" "$work/app/korvanctl" "$@"; }
# ctl_rc EXPECTED ARGS...: runs korvanctl, output in $work/out and $work/err.
ctl_rc() {
  local want=$1 rc=0; shift
  ctl "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$want" ] || { cat "$work/out" "$work/err"; fail "korvanctl $*: exit $rc, not $want"; }
}
mark() { wc -l <"$log" 2>/dev/null || echo 0; }
since() { tail -n +"$(( $1 + 1 ))" "$log"; }
profile_led() { sed -n 's/^ledType=//p' "$work/app/modules/setting/p$1.bin" | tr -d ' '; }
sim_led() {   # the keyboard's lighting record of profile index $1, as decimal list
  simctl state | python3 -c '
import sys
lines = sys.stdin.read().splitlines()
at = next(i for i, l in enumerate(lines) if l.startswith("profile %s" % sys.argv[1]))
led = next(l for l in lines[at + 1:] if "lighting:" in l).split(":", 1)[1].split()
print(",".join(str(int(b, 16)) for b in led))' "$1"
}
json_get() { python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(eval(sys.argv[2], {}, {"d": d}))' "$@"; }

# ---- no program: the command line opens the keyboard itself -------------------
# A usage error is one line that points at the help.
for bad in "--no-such-option status|unknown option '--no-such-option'" "profile 6|from 1 to 5, not '6'" \
           "frobnicate|unknown command 'frobnicate'"; do
  IFS='|' read -r args said <<<"$bad"
  # shellcheck disable=SC2086
  ctl_rc 2 $args
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "$said.*; see korvanctl --help$" "$work/err" \
    || { cat "$work/err"; fail "korvanctl $args: not one line with '$said' and the help"; }
done
ctl_rc 0 --help
grep -q "N is a profile, 1 to 5 on this keyboard" "$work/out" || fail "--help does not give the keyboard's profiles"
! grep -q "1 to 10" "$work/out" || fail "--help still says 1 to 10"

# Keys by name: the list, and any of a key's names in any case.
ctl_rc 0 keys
grep -qE "^Caps +Caps +CAPS LOCK" "$work/out" || { cat "$work/out"; fail "keys does not list Caps with CAPS LOCK"; }
for name in CapsLock caps "CAPS LOCK"; do
  ctl_rc 0 --json key get "$name"
  [ "$(json_get "$work/out" 'd["key"]')" = Caps ] || fail "key get $name: $(cat "$work/out")"
done

# Without the keyboard (hidapi itself, not the simulated one): status says
# so (exit 3), lighting get answers from the stored profile and says that it does.
bare_rc() {
  local want=$1 rc=0; shift
  "$work/app/korvanctl" "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$want" ] || { cat "$work/out" "$work/err"; fail "korvanctl $* without a keyboard: exit $rc, not $want"; }
}
bare_rc 3 status
grep -q "^keyboard: Keyboard not found" "$work/out" || { cat "$work/out"; fail "status does not say the keyboard is missing"; }
bare_rc 0 --json lighting get
[ "$(json_get "$work/out" 'd["connected"]')" = False ] || fail "lighting get: $(cat "$work/out")"
grep -q "no keyboard connected; this is the lighting stored for profile 1" "$work/err" \
  || { cat "$work/err"; fail "lighting get does not say it reads the stored profile"; }
ctl_rc 0 --json status
[ "$(json_get "$work/out" 'd["via"]')" = direct ] || fail "went elsewhere than the keyboard: $(cat "$work/out")"

# Profile index 1 gets a lighting of its own, profile 1 is made active again,
# and p2.bin forgets its lighting: a switch must bring it back from the keyboard.
ctl_rc 0 profile 2
ctl_rc 0 lighting set --effect neon --speed 4 --brightness 1
ctl_rc 0 profile 1
sed -i 's/^ledType=.*/ledType=0, 0, 0, 0, 0, 0, 0/' "$work/app/modules/setting/p2.bin"
m=$(mark)
ctl_rc 0 profile 2
since "$m" | grep -q "host-to-device feature 00 21 01 00 00 00 55 AA 00" || fail "no 21H(1) sent"
simctl state | grep -q "^active profile: 1$" || fail "the keyboard's active profile is not index 1"
[ "$(profile_led 2)" = "$(sim_led 1)" ] && [ "$(profile_led 2)" != "0,0,0,0,0,0,0" ] \
  || fail "p2.bin lighting $(profile_led 2), the keyboard's $(sim_led 1)"

# A damaged import: exit 6, the file kept, the profile unchanged.
printf '\x89PNG\r\n\x1a\n\x00\x00 not a profile' >"$work/bad.pf"
cp "$work/bad.pf" "$work/bad.copy"
cp "$work/app/modules/setting/p3.bin" "$work/p3.before"
ctl_rc 6 import 3 "$work/bad.pf"
cmp -s "$work/bad.pf" "$work/bad.copy" || fail "the damaged file was changed"
cmp -s "$work/app/modules/setting/p3.bin" "$work/p3.before" || fail "profile 3 changed by a damaged import"

# ---- the program runs: everything goes over D-Bus --------------------------------
export KORVAN_SCENE_PROBE="$work/probe.json"
# Started as at login: hidden (minimised, with no tray here), profile 4 active.
LD_PRELOAD="$sim_preload" QT_QPA_PLATFORM=xcb "$app_exe" --background --profile 4 >"$work/app.log" 2>&1 &
app_pid=$!
window=$(program_window) || fail "no window"
xprop -id "$window" WM_HINTS | grep -q "Initial state is Iconic" || fail "--background did not minimise"
for _ in $(seq 1 100); do busctl --user status org.korvan.Config >/dev/null 2>&1 && break; sleep 0.1; done
busctl --user introspect org.korvan.Config /org/korvan/Config >"$work/introspect" \
  || fail "busctl cannot introspect the service"
for item in "org.korvan.Config1 *interface" "org.freedesktop.Application *interface" \
            ".SetActiveProfile *method" ".SetLighting *method *ua{sv}" ".ActiveProfile *property *u *4" \
            ".LightingChanged *signal"; do
  grep -q "^$item" "$work/introspect" || { cat "$work/introspect"; fail "introspection lacks '$item'"; }
done

ctl_rc 0 --json status
for check in 'd["connected"] is True' 'd["firmware"] == "01.23"' 'd["activeProfile"] == 4' 'd["via"] == "dbus"'; do
  [ "$(json_get "$work/out" "$check")" = True ] || fail "status --json: not $check: $(cat "$work/out")"
done

# Never shown, the program has built no scene; korvanctl works all the same,
# and the scene built at the first show shows what was chosen meanwhile.
shown() { grep -q "\"_Menu_Prof.currentIndex\":$1[,}]" "$work/probe.json" 2>/dev/null; }
[ ! -e "$work/probe.json" ] || fail "the scene was built while the window was minimised"
m=$(mark)
ctl_rc 0 profile 3
since "$m" | grep -q "host-to-device feature 00 21 02 00 00 00 55 AA 00" || fail "no 21H(2) sent"
[ ! -e "$work/probe.json" ] || fail "a profile switch built the scene"
busctl --user call org.korvan.Config /org/korvan/Config org.freedesktop.Application Activate 'a{sv}' 0 \
  || fail "Activate failed"
for _ in $(seq 1 100); do shown 2 && break; sleep 0.1; done
shown 2 || fail "the window does not show P03 once shown: $(cat "$work/probe.json" 2>/dev/null)"

# lighting set: the colour page's Apply, table then record.
m=$(mark)
ctl_rc 0 lighting set --effect wave --color '#0000ff' --brightness 2 --speed 3 --direction left
since "$m" >"$work/apply"
grep -n "host-to-device feature 00 30 00 00 00 00 55 AA 00" "$work/apply" | head -1 | cut -d: -f1 >"$work/l30"
grep -n "host-to-device feature 00 08 " "$work/apply" | head -1 | cut -d: -f1 >"$work/l08"
[ -s "$work/l30" ] && [ -s "$work/l08" ] && [ "$(cat "$work/l30")" -lt "$(cat "$work/l08")" ] \
  || { cat "$work/apply"; fail "no palette before the record"; }
# The table goes out in 6-bit components; blue is already swatch 3 of p3.bin.
grep -A1 "host-to-device feature 00 30 " "$work/apply" | grep -q "output 00 3F 00 00 00 3F 00 3F 3F 00 00 00 3F " \
  || { cat "$work/apply"; fail "the palette block is not the table / 4"; }
grep -q "host-to-device feature 00 08 02 1E 02 01 03 " "$work/apply" \
  || { cat "$work/apply"; fail "the record is not wave, 30, speed 2, left, colour 3"; }

# import into the active profile: the file's own record, table and keys reach
# the keyboard's profile 2 (not the keyboard's old record read back over it),
# and p3.bin keeps what was imported.
cp "$work/app/modules/setting/p3.bin" "$work/import.pf"
sed -i 's/^ledType=.*/ledType=2, 45, 2, 1, 3, 0, 0/' "$work/import.pf"
sed -i 's/^color=.*/color=4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84/' "$work/import.pf"
sed -i '/^\[keydefine0\]/,/^\[/ s/^48=.*/48=5, 0/' "$work/import.pf"
ctl --json watch >"$work/import-watch" 2>/dev/null &
import_watch=$!
sleep 1
m=$(mark)
ctl_rc 0 import 3 "$work/import.pf"
[ "$(profile_led 3)" = "2,45,2,1,3,0,0" ] || fail "p3.bin lost the imported record: $(profile_led 3)"
# Scripts watching the lighting hear of the import.
for _ in $(seq 1 50); do grep -q '"record":\[2,45,2,1,3,0,0\]' "$work/import-watch" && break; sleep 0.1; done
kill "$import_watch" 2>/dev/null || true
grep '"record":\[2,45,2,1,3,0,0\]' "$work/import-watch" | grep -q '"signal":"LightingChanged"' \
  || fail "no LightingChanged for the imported lighting: $(cat "$work/import-watch")"
[ "$(sim_led 2)" = "2,45,2,1,3,0,0" ] || fail "the keyboard's profile 2 holds $(sim_led 2), not the imported record"
since "$m" | grep -q "host-to-device feature 00 88 " && fail "the keyboard's record was read back over the import"
since "$m" | grep -q "host-to-device feature 00 30 " || fail "the imported table was not sent"
since "$m" | grep -q "host-to-device feature 00 0C " || fail "the imported keys were not sent"
since "$m" | grep -q "host-to-device feature 00 21 " && fail "an import of the active profile switched profiles"

# key set A MUTE: the whole matrix in two halves, A (slot 48) = E2 30.
m=$(mark)
ctl_rc 0 key set A MUTE
since "$m" >"$work/keys"
python3 - "$work/keys" "$work/app/modules/setting/p3.bin" <<'PY' || fail "key matrix image wrong"
import re, sys
lines = open(sys.argv[1]).read().splitlines()
image = []
for code in ("0C", "0D"):
    at = next(i for i, l in enumerate(lines) if re.search(r"host-to-device feature 00 %s 00 00 00 00 55 AA 00$" % code, l))
    outs = [l for l in lines[at + 1:] if "host-to-device output" in l][:2]
    for o in outs:
        image += [int(b, 16) for b in o.split("output", 1)[1].split()[1:65]]
assert len(image) == 256, len(image)
assert image[96:98] == [0xE2, 0x30], image[96:98]
stored = dict(re.findall(r"^(\d+)=(\d+, \d+)$", open(sys.argv[2]).read().split("[keydefine0]")[1], re.M))
assert stored["48"] == "226, 48", stored["48"]
for slot in (0, 1, 47, 49):   # the other keys as the profile holds them
    lo, hi = (int(x) for x in stored[str(slot)].split(", "))
    assert image[2 * slot:2 * slot + 2] == [lo, hi], (slot, image[2 * slot:2 * slot + 2])
PY
ctl_rc 0 --json key get a
[ "$(json_get "$work/out" 'd["function"]')" = MUTE ] || fail "key get: $(cat "$work/out")"
ctl_rc 0 --json keys
[ "$(json_get "$work/out" '[k["aliases"] for k in d["keys"] if k["name"] == "Caps"]')" = "[['CAPS LOCK']]" ] \
  || fail "keys over D-Bus: $(cat "$work/out")"

# watch prints a line when the keyboard announces a lighting change.
ctl --json watch >"$work/watch" 2>"$work/watch.err" &
watch_pid=$!
sleep 1
simctl notify 5 45 2 0 1 0 0 >/dev/null
# (The window, shown a moment ago, may still be reading its pages: a line
# for the state before the announcement can come first.)
for _ in $(seq 1 50); do grep -q '"effect":"ripple"' "$work/watch" && break; sleep 0.1; done
kill "$watch_pid" 2>/dev/null || true
grep -q '"signal":"LightingChanged"' "$work/watch" || fail "watch printed nothing: $(cat "$work/watch")"
grep '"effect":"ripple"' "$work/watch" | grep -q '"signal":"LightingChanged"' || fail "watch: $(cat "$work/watch")"

# doctor: every check named, the keyboard and the service found; the exit
# code says whether anything is wrong (here at least the udev rule may be).
doctor_rc=0
ctl --json doctor >"$work/out" 2>"$work/err" || doctor_rc=$?
python3 - "$work/out" "$doctor_rc" <<'PY' || fail "doctor (exit $doctor_rc): $(cat "$work/out")"
import json, sys
d = json.load(open(sys.argv[1]))
checks = {c["name"]: c for c in d["checks"]}
assert sorted(checks) == ["dbus", "files", "key-capture", "keyboard", "permissions", "udev-rule"], sorted(checks)
assert d["ok"] == all(c["ok"] for c in checks.values()) == (sys.argv[2] == "0"), (d["ok"], sys.argv[2])
for name in ("keyboard", "permissions", "dbus", "files", "key-capture"):
    assert checks[name]["ok"] and not checks[name]["fix"], checks[name]
rule = checks["udev-rule"]
assert rule["ok"] or "udevadm" in rule["fix"], rule
# Where it is installed on this machine, or that it is not; never the source tree.
assert rule["found"].startswith("installed: /" if rule["ok"] else "not installed"), rule
assert "dist/linux" not in rule["found"] + rule["fix"], rule
PY

# The keyboard goes: exit 3, and a sentence that says so.
simctl unplug >/dev/null
for _ in $(seq 1 100); do grep -q "Keyboard not found" "$work/app.log" && break; sleep 0.1; done
ctl_rc 3 profile 1
grep -q "Keyboard not found" "$work/err" || fail "no word on the missing keyboard: $(cat "$work/err")"
ctl_rc 3 status
grep -q "^keyboard: Keyboard not found" "$work/out" || { cat "$work/out"; fail "status over D-Bus: $(cat "$work/out")"; }
ctl_rc 0 lighting get
grep -q "no keyboard connected; this is the lighting stored for profile 3" "$work/err" \
  || { cat "$work/err"; fail "lighting get over D-Bus does not say it reads the stored profile"; }
# A reset without the keyboard is refused before the file changes.
cp "$work/app/modules/setting/p1.bin" "$work/p1.before"
ctl_rc 3 reset 1
cmp -s "$work/app/modules/setting/p1.bin" "$work/p1.before" || fail "a refused reset changed p1.bin"
echo "scripting: ok"
