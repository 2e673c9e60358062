#!/usr/bin/env python3
"""Evaluates the udev rule file as udev does for the keys it uses, against
device chains that must and must not get the seat's access (the uaccess tag).

udev's matching, as far as the rule needs it: KERNEL and SUBSYSTEM look at the
device itself; every ATTRS of one rule must match on one and the same device
of the chain (the device or one of its parents); values are shell globs. A key
this checker does not know fails the test, so the rule cannot grow past it."""
import fnmatch
import re
import sys

TOKEN = re.compile(r'\s*([A-Z]+)(?:\{([^}]*)\})?\s*(==|!=|\+=|=)\s*"([^"]*)"\s*(?:,|$)')


def parse(path):
    rules = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            pos, tokens = 0, []
            while pos < len(line):
                m = TOKEN.match(line, pos)
                if not m:
                    sys.exit(f"{path}:{number}: cannot read from column {pos + 1}")
                tokens.append(m.groups())
                pos = m.end()
            rules.append((number, tokens))
    return rules


def glob(value, pattern):
    return value is not None and any(fnmatch.fnmatchcase(value, p) for p in pattern.split("|"))


def tags(rules, chain):
    """chain[0] is the device, then its parents; each a dict with kernel,
    subsystem and attrs."""
    got = set()
    for number, tokens in rules:
        device, attrs, ok = chain[0], [], True
        for key, attr, op, value in tokens:
            if key == "KERNEL" and op in ("==", "!="):
                ok &= glob(device["kernel"], value) == (op == "==")
            elif key == "SUBSYSTEM" and op in ("==", "!="):
                ok &= glob(device["subsystem"], value) == (op == "==")
            elif key == "ATTRS" and op == "==":
                attrs.append((attr, value))
            elif key == "TAG" and op == "+=":
                pass
            else:
                sys.exit(f"rule line {number}: {key}{{{attr}}}{op} is not checked here")
        if ok and attrs:
            ok = any(all(glob(d["attrs"].get(a), v) for a, v in attrs) for d in chain)
        if ok:
            got |= {v for k, _, op, v in tokens if k == "TAG" and op == "+="}
    return got


def usb(vendor, product):
    return {"kernel": "1-2", "subsystem": "usb", "attrs": {"idVendor": vendor, "idProduct": product}}


def interface(n):
    return {"kernel": f"1-2:1.{n}", "subsystem": "usb", "attrs": {"bInterfaceNumber": f"0{n}"}}


def hid(n):
    return {"kernel": f"0003:04D9:A1CD.000{n}", "subsystem": "hid", "attrs": {}}


def node(kernel, subsystem, n, parents):
    chain = [{"kernel": kernel, "subsystem": subsystem, "attrs": {"dev": "13:70"}}]
    if subsystem == "input":
        chain.append({"kernel": f"input{20 + n}", "subsystem": "input",
                      "attrs": {"name": "keyboard", "phys": f"usb-0000:00:14.0-2/input{n}"}})
    return chain + [hid(n), interface(n)] + parents


KORVAN = [usb("04d9", "a1cd")]
# Same vendor (a common controller maker), other product; another keyboard.
SAME_VENDOR = [usb("04d9", "1702")]
OTHER = [usb("046d", "c31c")]
# A device of another bus whose own attributes happen to read like the ids
# must still be matched on one device: vendor on one, product on another is no match.
SPLIT = [{"kernel": "x", "subsystem": "usb", "attrs": {"idVendor": "04d9", "idProduct": "0001"}},
         {"kernel": "y", "subsystem": "usb", "attrs": {"idVendor": "0001", "idProduct": "a1cd"}}]

CASES = [
    # (what, chain, gets uaccess)
    ("its hidraw node, interface 0", node("hidraw3", "hidraw", 0, KORVAN), True),
    ("its hidraw node, interface 1", node("hidraw4", "hidraw", 1, KORVAN), True),
    ("its keyboard event node", node("event7", "input", 0, KORVAN), True),
    ("its media-key event node", node("event8", "input", 1, KORVAN), True),
    ("its legacy mouse node", node("mouse2", "input", 1, KORVAN), False),
    ("its input device itself (no node)", node("input20", "input", 0, KORVAN)[1:], False),
    ("another keyboard's event node", node("event3", "input", 0, OTHER), False),
    ("another keyboard's hidraw node", node("hidraw0", "hidraw", 0, OTHER), False),
    ("same vendor, other product", node("event5", "input", 0, SAME_VENDOR), False),
    ("ids split over two devices", node("event6", "input", 0, SPLIT), False),
    ("a built-in keyboard (no USB parent)",
     [{"kernel": "event0", "subsystem": "input", "attrs": {}},
      {"kernel": "serio0", "subsystem": "serio", "attrs": {}}], False),
]


def main():
    rules = parse(sys.argv[1])
    failures = 0
    for what, chain, want in CASES:
        got = "uaccess" in tags(rules, chain)
        if got != want:
            failures += 1
            print(f"FAIL: {what}: uaccess {'given' if got else 'not given'}")
    if failures:
        sys.exit(1)
    print("udev rule: ok")


if __name__ == "__main__":
    main()
