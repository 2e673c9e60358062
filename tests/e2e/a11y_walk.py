#!/usr/bin/env python3
"""The running program's accessibility tree, as a screen reader gets it over
AT-SPI: every page is opened through its tab's own action and walked.

    a11y_walk.py PID WINDOW   (on the session's accessibility bus)

Faults: a control that takes focus or an action without a name, a placeholder
for a name ("Colour 1"), an object in the tree that is not shown. Then the
result line and the keyboard's status line: alerts, read out as they appear.
Prints what a screen reader would read on each page; exits 1 on a fault.
"""
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

pid, window = int(sys.argv[1]), sys.argv[2]
faults = []
shown_events = []   # (role, name) of objects that became shown


def on_event(event):
    try:
        if event.detail1:
            shown_events.append((event.source.getRoleName(), event.source.name))
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_event)
listener.register("object:state-changed:showing")


def pump(seconds):
    """Runs the event loop (events arrive through it) for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_until(what, condition, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.1)
        found = condition()
        if found:
            return found
    faults.append("timed out: " + what)
    report_and_exit()


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def states(node):
    return node.getState()


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(node, out, depth=0):
    """Every object below node, with what a screen reader reads of it."""
    for child in node:
        if child is None:
            continue
        # The surface Qt draws the scene on offscreen is a top level of its
        # own, never shown and empty: nothing of the scene is in it.
        if depth == 0 and child.getRoleName() == "frame" and child.childCount == 0 \
                and not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        st = states(child)
        out.append({
            "depth": depth, "node": child, "role": child.getRoleName(), "name": child.name or "",
            "description": child.description or "",
            "shown": st.contains(pyatspi.STATE_VISIBLE) and st.contains(pyatspi.STATE_SHOWING),
            "focusable": st.contains(pyatspi.STATE_FOCUSABLE),
            "checked": st.contains(pyatspi.STATE_CHECKED),
            "actions": [a for a in actions(child) if a != "SetFocus"],
        })
        walk(child, out, depth + 1)
    return out


# A name a program left for later: a generic word and a number ("Colour 1",
# "Farbe 1", "Item 3"), a template or a script's value. (A word and a number
# can be a real name: "SKIN 2", a macro file "Macro. 001".)
PLACEHOLDER = re.compile(r"^((colou?r|farbe|couleur|цвет|颜色|顏色|色|색|swatch|item|button)\s*\d+"
                         r"|.*%\d.*|undefined|null|NaN|\[object .*\]|QQuick.*)$", re.I)


def check(tree, where):
    for entry in tree:
        label = "%s: %s '%s'" % (where, entry["role"], entry["name"])
        if not entry["shown"]:
            faults.append(label + " is in the tree but not shown")
            continue
        if (entry["focusable"] or entry["actions"]) and entry["name"].strip() == "":
            faults.append(label + " takes %s but has no name"
                          % ("the focus" if entry["focusable"] else ", ".join(entry["actions"])))
        if PLACEHOLDER.match(entry["name"].strip()):
            faults.append(label + " is a placeholder name")


def find(tree, role, name=None, pattern=None):
    for entry in tree:
        if entry["role"] != role or not entry["shown"]:
            continue
        if name is not None and entry["name"] != name:
            continue
        if pattern is not None and not re.search(pattern, entry["name"]):
            continue
        return entry
    return None


def press(entry):
    action = entry["node"].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def readout(tree):
    """What a screen reader reads going through the window: the shown objects
    with a name, as "name (role)", and a control's description."""
    lines = []
    for entry in tree:
        if not entry["shown"] or entry["name"] == "":
            continue
        text = "%s (%s%s)" % (entry["name"], entry["role"], ", checked" if entry["checked"] else "")
        if entry["description"]:
            text += " - " + entry["description"]
        lines.append("  " * entry["depth"] + text)
    return lines


report = []


def report_and_exit():
    print("\n".join(report))
    for f in faults:
        print("FAULT: " + f)
    sys.exit(1 if faults else 0)


def key(keys):
    """Typed as a user does, into the focused window."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key"] + keys.split(), check=True)


app = wait_until("the program on the accessibility bus", application)


def current_tree():
    return walk(app, [])


def settle():
    """The scene's animations are short; the tree is read once it is still."""
    pump(1.5)


tabs = wait_until("the four page tabs",
                  lambda: [e for e in current_tree() if e["role"] == "page tab" and e["shown"]] or None)
if len(tabs) != 4:
    faults.append("%d page tabs, not 4" % len(tabs))
    report_and_exit()
tab_names = [t["name"] for t in tabs]

pages = [(tab_names[0], 0, None), (tab_names[0] + " (GAMING MODE on)", 0, "gaming"),
         (tab_names[1], 1, None), (tab_names[2], 2, None), (tab_names[3], 3, None),
         ("settings panel", None, "settings")]
gaming_name = None
for title, index, extra in pages:
    tree = current_tree()
    if index is not None:
        tab = find(tree, "page tab", name=tab_names[index])
        if tab is None:
            faults.append("no page tab " + tab_names[index])
            continue
        # The open page's tab closes it.
        if not tab["checked"]:
            press(tab)
            settle()
            tree = current_tree()
    if extra == "gaming":
        # The key page's lock: the first check box of the page.
        box = next((e for e in tree if e["role"] == "check box" and e["shown"]
                    and e["node"].getState().contains(pyatspi.STATE_SENSITIVE)), None)
        if box is None:
            faults.append("no check box on the key page")
            continue
        gaming_name = box["name"]
        press(box)
        settle()
        tree = current_tree()
    if extra == "settings":
        gear = find(tree, "push button", name="Settings")
        if gear is None:
            faults.append("no Settings button")
            continue
        press(gear)
        settle()
        tree = current_tree()
    check(tree, title)
    report.append("== " + title)
    report.extend(readout(tree))
    if extra == "gaming":
        press(find(tree, "check box", name=gaming_name))
        settle()
    if extra == "settings":
        key("Escape")
        settle()

# Back on the colour page: swatches are named by their colour.
press(find(current_tree(), "page tab", name=tab_names[2]))
settle()
if not find(current_tree(), "page tab", name=tab_names[2])["checked"]:
    faults.append("the colour page's tab is not checked while the page is open")
swatches = [e for e in current_tree() if e["role"] == "radio button" and re.search(r"#[0-9A-F]{6}$", e["name"])]
if len(swatches) < 7:
    faults.append("%d swatches named by their colour on the colour page, not 7" % len(swatches))

# Ctrl+Z with nothing to take back: the result line is an alert that appears.
key("ctrl+z")
nothing = wait_until("the result line after Ctrl+Z",
                     lambda: find(current_tree(), "alert", pattern=r"^Nothing to undo"))
if nothing["description"] != "":
    faults.append("nothing to undo, yet the result line offers Ctrl+Z: " + nothing["description"])
# Said again when said again: pressed twice, it appears twice.
before = sum(1 for role, name in shown_events if role == "alert" and name.startswith("Nothing to undo"))
key("ctrl+z")
wait_until("the result line shown again",
           lambda: sum(1 for role, name in shown_events
                       if role == "alert" and name.startswith("Nothing to undo")) > before)

# An apply: its outcome, with the keyboard's way back in the description.
apply_button = find(current_tree(), "push button", name="APPLY")
if apply_button is None:
    faults.append("no APPLY button on the colour page")
else:
    press(apply_button)
    saved = wait_until("the result line after ✓",
                       lambda: find(current_tree(), "alert", pattern=r"^Saved to P01"))
    if saved["description"] != "Ctrl+Z to undo":
        faults.append("the result line does not tell Ctrl+Z: '%s'" % saved["description"])
    report.append("== after APPLY on the colour page")
    report.append("%s (alert) - %s" % (saved["name"], saved["description"]))

# The keyboard unplugged: the status line appears as an alert.
subprocess.run(os.environ["SIMCTL"].split() + ["unplug"], check=True, stdout=subprocess.DEVNULL)
status = wait_until("the status line",
                    lambda: find(current_tree(), "alert", pattern=r"^Keyboard not found:"), seconds=30)
if not any(role == "alert" and name == status["name"] for role, name in shown_events):
    faults.append("the status line appeared without being shown to the screen reader")
# The notice over the page area says it too, with what to do.
notice = find(current_tree(), "alert", name="Keyboard not found")
if notice is None:
    faults.append("no notice over the page area while the keyboard is missing")
report.append("== keyboard unplugged")
report.append("%s (alert)" % status["name"])
if notice is not None:
    report.append("%s (alert) - %s" % (notice["name"], notice["description"]))
check(current_tree(), "keyboard unplugged")

report_and_exit()
