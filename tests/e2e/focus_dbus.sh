#!/usr/bin/env bash
# Profiles by application fed over D-Bus, on a private session bus: korvanctl
# rules and focus, the calls the KWin script (busctl) and the GNOME extension
# (gdbus) make, ProfileFollowed, bad input refused by name, the rules file
# kept across a restart, and a damaged file kept aside.
#   focus_dbus.sh BUILD_DIR   (under Xvfb without a window manager)
set -euo pipefail
source "$(dirname "$0")/with_bus.sh" "$@"
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY XDG_SESSION_TYPE

ctl() { "$work/app/korvanctl" "$@"; }
ctl_rc() {   # ctl_rc EXPECTED ARGS...: output in $work/out and $work/err
  local want=$1 rc=0; shift
  ctl "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$want" ] || { cat "$work/out" "$work/err"; fail "korvanctl $*: exit $rc, not $want"; }
}
mark() { wc -l <"$log"; }
rules_file="$work/app/modules/setting/profile-rules.json"

# Without the program there is nobody to follow: a clear error.
ctl_rc 1 rules list
grep -q "korvan-config is not running" "$work/err" || fail "rules without the program: $(cat "$work/err")"

# A damaged rules file: kept aside, the rules start empty, the log says so.
printf '{"rules": [{"app": "firefox", "prof' >"$rules_file"
start_program
grep -q "Profiles by application: .*profile-rules.json not JSON.*kept as .*profile-rules.json.damaged, the rules start empty" \
  "$work/app.log" || fail "no log line about the damaged rules file"
[ -f "$rules_file.damaged" ] && [ ! -e "$rules_file" ] || fail "the damaged file was not kept aside"
grep -q '"prof$' "$rules_file.damaged" || fail "the damaged file was changed"
ctl_rc 0 --json rules
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["rules"] == [] and d["automatic"] and d["default"] == 0 and d["source"] == "x11", d' \
  "$work/out" || fail "rules after a damaged file: $(cat "$work/out")"

ctl_rc 0 rules add firefox 3
ctl_rc 0 rules add firefox 5 --title YouTube
ctl_rc 0 rules add steam_app_570 2
grep -q '^  firefox -> P03$' "$work/out" && grep -q '^  firefox (title contains "YouTube") -> P05$' "$work/out" \
  || { cat "$work/out"; fail "rules add does not list the rules"; }

dbus-monitor --session "type='signal',interface='org.korvan.Config1',member='ProfileFollowed'" >"$work/signals" 2>&1 &
monitor_pid=$!
trap 'kill "$monitor_pid" 2>/dev/null; cleanup' EXIT
sleep 0.5

# korvanctl focus: the rule's profile, once; the title rule comes first only
# where the title holds it (P05 after the plain rule's P03... as listed: firefox
# first, so the title rule never wins here; steam picks P02).
m=$(mark)
ctl_rc 0 --json focus firefox "Mozilla Firefox"
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["profile"] == 3' "$work/out" || fail "focus firefox: $(cat "$work/out")"
wait_for "21H to P03" sent_after "$m" "21 02"
m=$(mark)
ctl_rc 0 focus firefox "YouTube - Mozilla Firefox"
sleep 0.5
sent_after "$m" "21" && fail "the first rule should have kept P03 for firefox"

# As the KWin script calls it (callDBus with resourceClass and caption).
m=$(mark)
busctl --user call org.korvan.Config /org/korvan/Config org.korvan.Config1 SetFocusedApplication ss \
  steam_app_570 "Dota 2" >"$work/out" || fail "busctl SetFocusedApplication failed"
grep -q '^u 2$' "$work/out" || fail "busctl answer: $(cat "$work/out")"
wait_for "21H to P02" sent_after "$m" "21 01"
# As the GNOME extension calls it (its WM class and title, in that order).
m=$(mark)
gdbus call --session --dest org.korvan.Config --object-path /org/korvan/Config \
  --method org.korvan.Config1.SetFocusedApplication Firefox "Mozilla Firefox" >"$work/out" \
  || fail "gdbus SetFocusedApplication failed"
grep -q '(uint32 3,)' "$work/out" || fail "gdbus answer: $(cat "$work/out")"
wait_for "21H to P03 again" sent_after "$m" "21 02"
wait_for "ProfileFollowed signals" grep -q 'string "Firefox"' "$work/signals"
grep -A2 'member=ProfileFollowed' "$work/signals" | grep -q 'string "steam_app_570"' \
  || { cat "$work/signals"; fail "no ProfileFollowed(steam_app_570, 2)"; }

# The KWin script itself, under node, with stand-ins for KWin's workspace
# (Plasma 6 and Plasma 5 names) and callDBus going out through busctl.
command -v node >/dev/null || fail "node is not installed (scripts/install-deps test)"
kwin() {   # kwin SIGNAL RESOURCECLASS CAPTION
  node - "$(dirname "$0")/../../dist/kwin/korvan-focus.js" "$@" <<'JS'
const { execFileSync } = require('child_process');
const [script, signal, resourceClass, caption] = process.argv.slice(2);
const handlers = [];
globalThis.workspace = { [signal]: { connect: (f) => handlers.push(f) } };
globalThis.callDBus = (service, path, iface, method, ...args) =>
    execFileSync('busctl', ['--user', 'call', service, path, iface, method, 'ss', ...args]);
eval(require('fs').readFileSync(script, 'utf8'));
if (handlers.length !== 1) throw new Error('the script did not connect to ' + signal);
handlers[0]({ resourceClass, caption });
JS
}
m=$(mark)
kwin windowActivated steam_app_570 "Dota 2" || fail "the KWin script failed (Plasma 6)"
wait_for "21H to P02 from the KWin script" sent_after "$m" "21 01"
m=$(mark)
kwin clientActivated firefox "Mozilla Firefox" || fail "the KWin script failed (Plasma 5)"
wait_for "21H to P03 from the KWin script" sent_after "$m" "21 02"

# Nothing follows our own window, an application without a rule (the
# current profile stays), or the feature turned off.
m=$(mark)
ctl_rc 0 focus korvan-config
ctl_rc 0 focus org.korvan.Config "Korvan Gaming Keyboard"
ctl_rc 0 focus gimp
grep -q "gimp: no rule, the current profile stays" "$work/out" || fail "focus gimp: $(cat "$work/out")"
ctl_rc 0 rules off
ctl_rc 0 focus steam_app_570
sleep 0.5
sent_after "$m" "21" && fail "21H sent for our window, an unknown application or with the rules off"
ctl_rc 0 rules on
# The default profile for applications without a rule, then keep again.
ctl_rc 0 rules default 4
m=$(mark)
ctl_rc 0 focus gimp
wait_for "21H to the default P04" sent_after "$m" "21 03"
ctl_rc 0 rules keep

# Bad input gets a named error and changes nothing.
bad_call() {   # bad_call ERROR METHOD SIGNATURE ARGS...
  local want=$1; shift
  if busctl --user call org.korvan.Config /org/korvan/Config org.korvan.Config1 "$@" >"$work/out" 2>"$work/err"; then
    fail "$1 with bad input was taken"
  fi
  grep -q "$want" "$work/err" || fail "$1: not $want: $(cat "$work/err")"
}
# A megabyte does not fit on a command line: read from a file by a helper.
head -c 1048576 /dev/zero | tr '\0' a >"$work/big"
big_call() {   # big_call ERROR METHOD ARG... ("@$work/big" for the megabyte)
  local want=$1; shift
  "$build/korvan-dbuscall" "$@" >"$work/err" 2>&1 && fail "$1 with 1 MB was taken"
  grep -q "$want" "$work/err" || fail "$1 with 1 MB: not '$want': $(head -c 300 "$work/err")"
}
cp "$rules_file" "$work/rules-before"
bad_call "an application id is needed" SetFocusedApplication ss "" title
big_call "BadValue: an application id has at most 256 characters" SetRule "@$work/big" "" u:1
big_call "BadValue: a title has at most 4096 characters" SetFocusedApplication firefox "@$work/big"
big_call "BadValue: an application id has at most 256 characters" SetFocusedApplication "@$work/big" ""
big_call "BadValue: a title filter has at most 256 characters" SetRule firefox "@$work/big" u:1
bad_call "no rule for 'nothing-here'" RemoveRule s nothing-here
bad_call "no profile 9" SetRule ssu firefox "" 9
bad_call "no profile 7" SetDefaultProfile u 7
ctl_rc 2 focus ""
ctl_rc 2 rules add "" 1
ctl_rc 2 rules remove nothing-here
grep -q "NoSuchRule\|no rule for" "$work/err" || fail "remove of an unknown application: $(cat "$work/err")"
cmp -s "$rules_file" "$work/rules-before" || fail "bad input changed the rules file"
kill -0 "$app_pid" || fail "the program ended on bad input"

# The rules survive a restart (written whole, read back).
ctl_rc 0 rules remove steam_app_570
kill -INT "$app_pid"; wait "$app_pid" || true; app_pid=""
start_program
ctl_rc 0 --json rules
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert [(r["app"], r["title"], r["profile"]) for r in d["rules"]] == [("firefox", "", 3), ("firefox", "YouTube", 5)], d
assert d["automatic"] and d["default"] == 0, d' "$work/out" || fail "rules after a restart: $(cat "$work/out")"
echo "e2e focus over D-Bus: ok"
