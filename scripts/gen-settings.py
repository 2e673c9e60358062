#!/usr/bin/env python3
"""Generates the shipped setting files and the first-run state of modules/.

  modules/setting/HWDef.bin      keyboard picture, matrix slots, default words
  modules/setting/KeyCodeDef.bin key names of every usage the pickers can meet
  modules/setting/apConfigD.bin  default application settings
  modules/setting/pD.bin         default profile
  modules/setting/apConfig.bin, p1.bin .. p5.bin   first-run copies
  modules/macro/Macro. 001.bin .. Macro. 017.bin   one file per sendable slot
  tests/data/keycaps.ini         pixel size of every key-cap shape

Run from anywhere: python3 scripts/gen-settings.py
"""

import colorsys
import os
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from korvan_ini import render, write_file  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTING = os.path.join(ROOT, 'modules', 'setting')
MACRO = os.path.join(ROOT, 'modules', 'macro')

LAYOUT_TYPE = 0
MAX_PROFILE = 5
TOTAL_FW = 128
FN_SLOT = 89

# ---------------------------------------------------------------- key names
# HID keyboard page usages with the names the key pickers and macro steps show.
KEY_NAMES = []
KEY_NAMES += [(chr(ord('A') + i), 0x04 + i) for i in range(26)]
KEY_NAMES += [(str((i + 1) % 10), 0x1E + i) for i in range(10)]
KEY_NAMES += [
    ('ENTER', 0x28), ('ESC', 0x29), ('BACKSPACE', 0x2A), ('TAB', 0x2B),
    ('SPACE', 0x2C), ('-', 0x2D), ('=', 0x2E), ('[', 0x2F), (']', 0x30),
    # The layout-0 keyboard sends 0x32 from the key above Enter, and the hooks
    # report that key as 0x32 too, so 0x32 carries the plain name.
    ('ANSI \\', 0x31), ('\\', 0x32),
    (';', 0x33), ("'", 0x34), ('`', 0x35), (',', 0x36), ('.', 0x37),
    ('/', 0x38), ('CAPS LOCK', 0x39),
]
KEY_NAMES += [('F%d' % (i + 1), 0x3A + i) for i in range(12)]
KEY_NAMES += [
    ('PRTSC', 0x46), ('SCROLL LOCK', 0x47), ('PAUSE', 0x48), ('INSERT', 0x49),
    ('HOME', 0x4A), ('PGUP', 0x4B), ('DELETE', 0x4C), ('END', 0x4D),
    ('PGDN', 0x4E), ('RIGHT', 0x4F), ('LEFT', 0x50), ('DOWN', 0x51),
    ('UP', 0x52), ('NUM LOCK', 0x53), ('NUM /', 0x54), ('NUM *', 0x55),
    ('NUM -', 0x56), ('NUM +', 0x57), ('NUM ENTER', 0x58),
]
KEY_NAMES += [('NUM %d' % (i + 1), 0x59 + i) for i in range(9)]
KEY_NAMES += [
    ('NUM 0', 0x62), ('NUM .', 0x63), ('ISO \\', 0x64), ('MENU', 0x65),
    ('POWER', 0x66), ('NUM =', 0x67),
]
KEY_NAMES += [('F%d' % (13 + i), 0x68 + i) for i in range(12)]
KEY_NAMES += [
    ('NUM ,', 0x85), ('RO', 0x87), ('KANA', 0x88), ('YEN', 0x89),
    ('HENKAN', 0x8A), ('MUHENKAN', 0x8B), ('HANGUL', 0x90), ('HANJA', 0x91),
    ('L-CTRL', 0xE0), ('L-SHIFT', 0xE1), ('L-ALT', 0xE2), ('L-WIN', 0xE3),
    ('R-CTRL', 0xE4), ('R-SHIFT', 0xE5), ('R-ALT', 0xE6), ('R-WIN', 0xE7),
    ('MS-L', 0xF0), ('MS-R', 0xF1), ('MS-M', 0xF2), ('MS-B4', 0xF3),
    ('MS-B5', 0xF4),
]
USAGE_BY_NAME = dict(KEY_NAMES)

# ---------------------------------------------------------------- layout
# One unit (a letter key) is PITCH pixels; caps leave a GAP between them.
PITCH = 32
GAP = 2
X0 = 2            # left margin of the 720 x 250 picture
Y0 = 22           # top margin
ROW_Y = {0: 0.0, 1: 1.5, 2: 2.5, 3: 3.5, 4: 4.5, 5: 5.5}   # in units

# Key-cap shapes: number -> (width, height) in units. One shape per key size;
# the skin draws model_kb/k<N>-0.png and -1.png at these pixel sizes.
SHAPES = {
    1: (1.0, 1.0), 2: (1.25, 1.0), 3: (1.5, 1.0), 4: (1.75, 1.0),
    5: (2.0, 1.0), 6: (2.25, 1.0), 7: (2.75, 1.0), 8: (6.25, 1.0),
    9: (1.0, 2.0),
}
SHAPE_BY_SIZE = {size: n for n, size in SHAPES.items()}


def shape_px(n):
    w, h = SHAPES[n]
    return round(w * PITCH) - GAP, round(h * PITCH) - GAP


# (row, x in units, width in units, printed name, matrix slot, key name or None)
# Slots: a 16 x 8 matrix, mostly row by row. The lighting preview's vortex
# runs two spirals through fixed slots; they are placed so that spiral one
# goes along the function row and down the right of the centre block
# (P [ ; '), spiral two along the bottom row and up its left.
KEYS = [
    # function row
    (0, 0.0, 1, 'Esc', 0, 'ESC'),
    (0, 2.0, 1, 'F1', 1, 'F1'), (0, 3.0, 1, 'F2', 2, 'F2'),
    (0, 4.0, 1, 'F3', 3, 'F3'), (0, 5.0, 1, 'F4', 4, 'F4'),
    (0, 6.5, 1, 'F5', 5, 'F5'), (0, 7.5, 1, 'F6', 6, 'F6'),
    (0, 8.5, 1, 'F7', 7, 'F7'), (0, 9.5, 1, 'F8', 8, 'F8'),
    (0, 11.0, 1, 'F9', 9, 'F9'), (0, 12.0, 1, 'F10', 10, 'F10'),
    (0, 13.0, 1, 'F11', 11, 'F11'), (0, 14.0, 1, 'F12', 12, 'F12'),
    (0, 15.25, 1, 'PrtSc', 13, 'PRTSC'), (0, 16.25, 1, 'ScrLk', 14, 'SCROLL LOCK'),
    (0, 17.25, 1, 'Pause', 15, 'PAUSE'),
    # number row
    (1, 0.0, 1, '`', 96, '`'),
    (1, 1.0, 1, '1', 16, '1'), (1, 2.0, 1, '2', 17, '2'), (1, 3.0, 1, '3', 18, '3'),
    (1, 4.0, 1, '4', 19, '4'), (1, 5.0, 1, '5', 20, '5'), (1, 6.0, 1, '6', 21, '6'),
    (1, 7.0, 1, '7', 22, '7'), (1, 8.0, 1, '8', 23, '8'), (1, 9.0, 1, '9', 24, '9'),
    (1, 10.0, 1, '0', 25, '0'), (1, 11.0, 1, '-', 26, '-'), (1, 12.0, 1, '=', 27, '='),
    (1, 13.0, 2, 'Backspace', 28, 'BACKSPACE'),
    (1, 15.25, 1, 'Ins', 29, 'INSERT'), (1, 16.25, 1, 'Home', 30, 'HOME'),
    (1, 17.25, 1, 'PgUp', 31, 'PGUP'),
    (1, 18.5, 1, 'Num', 101, 'NUM LOCK'), (1, 19.5, 1, '/', 102, 'NUM /'),
    (1, 20.5, 1, '*', 103, 'NUM *'), (1, 21.5, 1, '-', 104, 'NUM -'),
    # upper letter row
    (2, 0.0, 1.5, 'Tab', 97, 'TAB'),
    (2, 1.5, 1, 'Q', 32, 'Q'), (2, 2.5, 1, 'W', 33, 'W'), (2, 3.5, 1, 'E', 34, 'E'),
    (2, 4.5, 1, 'R', 35, 'R'), (2, 5.5, 1, 'T', 36, 'T'), (2, 6.5, 1, 'Y', 37, 'Y'),
    (2, 7.5, 1, 'U', 38, 'U'), (2, 8.5, 1, 'I', 39, 'I'), (2, 9.5, 1, 'O', 40, 'O'),
    (2, 10.5, 1, 'P', 41, 'P'), (2, 11.5, 1, '[', 42, '['), (2, 12.5, 1, ']', 43, ']'),
    (2, 13.5, 1.5, '\\', 44, '\\'),
    (2, 15.25, 1, 'Del', 45, 'DELETE'), (2, 16.25, 1, 'End', 46, 'END'),
    (2, 17.25, 1, 'PgDn', 47, 'PGDN'),
    (2, 18.5, 1, '7', 105, 'NUM 7'), (2, 19.5, 1, '8', 106, 'NUM 8'),
    (2, 20.5, 1, '9', 107, 'NUM 9'), (2, 21.5, (1, 2), '+', 63, 'NUM +'),
    # home row
    (3, 0.0, 1.75, 'Caps', 98, 'CAPS LOCK'),
    (3, 1.75, 1, 'A', 48, 'A'), (3, 2.75, 1, 'S', 49, 'S'), (3, 3.75, 1, 'D', 50, 'D'),
    (3, 4.75, 1, 'F', 51, 'F'), (3, 5.75, 1, 'G', 52, 'G'), (3, 6.75, 1, 'H', 53, 'H'),
    (3, 7.75, 1, 'J', 54, 'J'), (3, 8.75, 1, 'K', 55, 'K'), (3, 9.75, 1, 'L', 56, 'L'),
    (3, 10.75, 1, ';', 57, ';'), (3, 11.75, 1, "'", 58, "'"),
    (3, 12.75, 2.25, 'Enter', 59, 'ENTER'),
    (3, 18.5, 1, '4', 60, 'NUM 4'), (3, 19.5, 1, '5', 61, 'NUM 5'),
    (3, 20.5, 1, '6', 62, 'NUM 6'),
    # lower letter row
    (4, 0.0, 2.25, 'Shift', 99, 'L-SHIFT'),
    (4, 2.25, 1, 'Z', 64, 'Z'), (4, 3.25, 1, 'X', 65, 'X'), (4, 4.25, 1, 'C', 66, 'C'),
    (4, 5.25, 1, 'V', 67, 'V'), (4, 6.25, 1, 'B', 68, 'B'), (4, 7.25, 1, 'N', 69, 'N'),
    (4, 8.25, 1, 'M', 70, 'M'), (4, 9.25, 1, ',', 71, ','), (4, 10.25, 1, '.', 72, '.'),
    (4, 11.25, 1, '/', 73, '/'), (4, 12.25, 2.75, 'Shift', 74, 'R-SHIFT'),
    (4, 16.25, 1, 'Up', 75, 'UP'),
    (4, 18.5, 1, '1', 76, 'NUM 1'), (4, 19.5, 1, '2', 77, 'NUM 2'),
    (4, 20.5, 1, '3', 78, 'NUM 3'), (4, 21.5, (1, 2), 'Enter', 108, 'NUM ENTER'),
    # bottom row
    (5, 0.0, 1.25, 'Ctrl', 80, 'L-CTRL'), (5, 1.25, 1.25, 'Win', 81, 'L-WIN'),
    (5, 2.5, 1.25, 'Alt', 82, 'L-ALT'), (5, 3.75, 6.25, 'Space', 83, 'SPACE'),
    (5, 10.0, 1, 'Alt', 88, 'R-ALT'), (5, 11.0, 1, 'Fn', FN_SLOT, None),
    (5, 12.0, 1, 'Win', 90, 'R-WIN'), (5, 13.0, 1, 'Menu', 91, 'MENU'),
    (5, 14.0, 1, 'Ctrl', 94, 'R-CTRL'),
    (5, 15.25, 1, 'Left', 95, 'LEFT'), (5, 16.25, 1, 'Down', 79, 'DOWN'),
    (5, 17.25, 1, 'Right', 100, 'RIGHT'),
    (5, 18.5, 2, '0', 109, 'NUM 0'), (5, 20.5, 1, '.', 115, 'NUM .'),
]


def layout_entries():
    """[(x, y, shape, name, matrix, word)] in file order."""
    entries = []
    for row, xu, size, printed, slot, keyname in KEYS:
        w, h = size if isinstance(size, tuple) else (size, 1.0)
        shape = SHAPE_BY_SIZE[(float(w), float(h))]
        x = X0 + round(xu * PITCH)
        y = Y0 + round(ROW_Y[row] * PITCH)
        word = 0 if keyname is None else USAGE_BY_NAME[keyname]
        entries.append((x, y, shape, printed, slot, word))
    return entries


def check_layout(entries):
    slots = [e[4] for e in entries]
    assert len(set(slots)) == len(slots), 'slot used twice'
    assert len(entries) == 105
    rects = []
    for x, y, shape, _, _, _ in entries:
        w, h = shape_px(shape)
        assert 0 <= x and x + w <= 738 and 0 <= y and y + h <= 250, (x, y)
        rects.append((x, y, x + w, y + h))
    for i, a in enumerate(rects):
        for b in rects[i + 1:]:
            assert a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1], (a, b)


def hwdef(entries):
    keys = [('total_HW', len(entries)), ('total_FW', TOTAL_FW)]
    keys += [(str(i + 1), list(e)) for i, e in enumerate(entries)]
    header = ['Korvan Gaming Keyboard: layout %d, a full-size keyboard with Fn.' % LAYOUT_TYPE,
              'Entry: x, y, key-cap shape, printed name, matrix slot, default key-code word.',
              'Key-cap shapes in pixels (width x height):']
    header += ['  k%d: %d x %d' % ((n,) + shape_px(n)) for n in sorted(SHAPES)]
    return render([('common', [('kbLayoutType', LAYOUT_TYPE), ('maxProfile', MAX_PROFILE)]),
                   (str(LAYOUT_TYPE), keys)], header)


def keycodedef():
    return render([('common', [('usbStr', [n for n, _ in KEY_NAMES]),
                               ('usbCode', [c for _, c in KEY_NAMES])])])


# ---------------------------------------------------------------- defaults
SWATCHES = [(0, 255, 255), (255, 200, 150), (255, 180, 0), (200, 200, 100),
            (200, 170, 255), (255, 180, 180), (160, 190, 160)]
# Sorted display names of the shipped language packs; English's position is
# what the settings list stores as its language.
LANGUAGE_DISPLAY = sorted(['CHINESE (Simp)', 'CHINESE (Trad)', 'ENGLISH', 'FRENCH',
                           'GERMAN', 'JAPANESE', 'KOREAN', 'RUSSIAN', 'SPANISH'])


def apconfig():
    values = [1, 1, 0, 0, LANGUAGE_DISPLAY.index('ENGLISH'), False, '', 0]
    for rgb in SWATCHES:
        values += list(rgb)
    values += [0, 7, 'https://www.korvan.example/']
    assert len(values) == 32
    entries = [('name', 'Korvan Gaming Keyboard'),
               ('product_name', ['Korvan Gaming Keyboard']),
               ('total', len(values))]
    entries += [(str(i), v) for i, v in enumerate(values)]
    return render([('common', entries)])


# Neon (0x07), brightness 60 of 63, speed 3, direction right, cycling colours;
# backlight: twinkling at full brightness, speed index 4, cycling colours.
LED_TYPE = [0x07, 60, 3, 0, 7, (7 << 5) | 0, ((8 - 4) & 7) | (7 << 3)]
PALETTE = [255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 255,
           255, 255, 255]

STATIC, BREATHING, NEON, CYCLE = 0x10, 0x20, 0x30, 0x07


def user_pictures(entries):
    xs = [e[0] for e in entries]
    x_min, x_max = min(xs), max(xs)
    by_slot = {e[4]: e for e in entries}
    gaming = {'W', 'A', 'S', 'D', 'Up', 'Down', 'Left', 'Right'}
    row_colours = {22: (255, 60, 60), 70: (255, 160, 0), 102: (255, 255, 60),
                   134: (60, 255, 120), 166: (60, 160, 255), 198: (180, 90, 255)}

    def picture(paint):
        values = []
        for slot in range(TOTAL_FW):
            e = by_slot.get(slot)
            values += [0, 0, 0, 0] if e is None else list(paint(e))
        return values

    def rainbow(e):
        t = (e[0] - x_min) / (x_max - x_min)
        r, g, b = colorsys.hsv_to_rgb(t * 0.83, 1.0, 1.0)
        return STATIC, round(r * 255), round(g * 255), round(b * 255)

    def game(e):
        if e[3] in gaming:
            return STATIC, 255, 30, 0
        if e[4] == 0:
            return STATIC | CYCLE, 255, 255, 255
        return STATIC, 0, 70, 255

    def rows(e):
        return (BREATHING,) + row_colours[e[1]]

    def ocean(e):
        t = (e[0] - x_min) / (x_max - x_min)
        return STATIC, 0, round(255 - 155 * t), round(160 + 95 * t)

    def neon(e):
        return NEON, 255, 255, 255

    return [picture(p) for p in (rainbow, game, rows, ocean, neon)]


def profile(entries):
    by_slot = {e[4]: e[5] for e in entries}
    keydefine = [(str(s), [by_slot.get(s, 0) & 0xFF, (by_slot.get(s, 0) >> 8) & 0xFF])
                 for s in range(TOTAL_FW)]
    groups = [('color', [('ledType', LED_TYPE), ('color', PALETTE)]),
              ('combokey', [(str(s), [0, 0]) for s in range(TOTAL_FW)]),
              ('keydefine%d' % LAYOUT_TYPE, keydefine),
              ('userPicture', [(str(i), p) for i, p in enumerate(user_pictures(entries))])]
    return render(groups)


# ---------------------------------------------------------------- macros
SENDABLE_SLOTS = 17    # slots 0..16 go to the keyboard as soon as they are saved


def step(value, command):
    return value + ('[%s]' % command).rjust(10)


EXAMPLES = {
    0: [step('L-CTRL', 'Down'), step('C', 'Down'), step('C', 'Up'), step('L-CTRL', 'Up')],
    1: [step('MS-L', 'Down'), step('MS-L', 'Up'), step('40', 'Delay'),
        step('MS-L', 'Down'), step('MS-L', 'Up')],
    2: [step('G', 'Down'), step('G', 'Up'), step('30', 'Delay'), step('G', 'Down'),
        step('G', 'Up'), step('30', 'Delay'), step('ENTER', 'Down'), step('ENTER', 'Up')],
}


def macro(slot):
    lines = EXAMPLES.get(slot, [])
    for line in lines:
        value, command = line[:-10], line[-10:]
        assert command in ('    [Down]', '      [Up]', '   [Delay]')
        assert command == '   [Delay]' or value in USAGE_BY_NAME, value
    groups = [('config', [('did', -1), ('index', slot), ('repeat', 1), ('total', len(lines))])]
    if lines:
        groups.append(('macro', [(str(i), l) for i, l in enumerate(lines)]))
    return render(groups)


def keycaps():
    return render([('shapes', [('pitch', PITCH)] +
                    [('k%d' % n, list(shape_px(n))) for n in sorted(SHAPES)])],
                  ['Pixel size of every key-cap shape that HWDef.bin uses.'])


def main():
    assert len({n for n, _ in KEY_NAMES}) == len(KEY_NAMES)
    assert len({c for _, c in KEY_NAMES}) == len(KEY_NAMES)
    entries = layout_entries()
    check_layout(entries)
    write_file(os.path.join(SETTING, 'HWDef.bin'), hwdef(entries))
    write_file(os.path.join(SETTING, 'KeyCodeDef.bin'), keycodedef())
    ap = apconfig()
    write_file(os.path.join(SETTING, 'apConfigD.bin'), ap)
    write_file(os.path.join(SETTING, 'apConfig.bin'), ap)
    pd = profile(entries)
    write_file(os.path.join(SETTING, 'pD.bin'), pd)
    for n in range(1, MAX_PROFILE + 1):
        write_file(os.path.join(SETTING, 'p%d.bin' % n), pd)
    for slot in range(SENDABLE_SLOTS):
        write_file(os.path.join(MACRO, 'Macro. %03d.bin' % (slot + 1)), macro(slot))
    write_file(os.path.join(ROOT, 'tests', 'data', 'keycaps.ini'), keycaps())


if __name__ == '__main__':
    main()
