#include "KeyTranslation.h"

#include "InputSource.h"

#include <array>

namespace {

constexpr int EvLeftAlt = 56;
constexpr int EvRightAlt = 100;

struct EvdevEntry
{
    quint16 evdev;
    quint8 scan;
    bool extended;
};

// Evdev codes 1..88 mostly equal their set-1 codes; the rest of the keyboard
// was numbered later and must be spelled out. Where the Windows low-level hook
// reports a key differently from the wire, the hook wins, since the maps are
// keyed on what it reports: Num Lock is E0 45, Pause (E1 1D 45 on the wire)
// plain 45, and right Shift (plain 36 on the wire) carries the extended flag.
constexpr EvdevEntry kEvdevTable[] = {
    {1, 0x01, false},   // Esc
    {2, 0x02, false},   {3, 0x03, false},  {4, 0x04, false},  {5, 0x05, false},
    {6, 0x06, false},   {7, 0x07, false},  {8, 0x08, false},  {9, 0x09, false},
    {10, 0x0A, false},  {11, 0x0B, false}, // 1..0
    {12, 0x0C, false},  {13, 0x0D, false}, // - =
    {14, 0x0E, false},  {15, 0x0F, false}, // Backspace, Tab
    {16, 0x10, false},  {17, 0x11, false}, {18, 0x12, false}, {19, 0x13, false},
    {20, 0x14, false},  {21, 0x15, false}, {22, 0x16, false}, {23, 0x17, false},
    {24, 0x18, false},  {25, 0x19, false}, // Q..P
    {26, 0x1A, false},  {27, 0x1B, false}, // [ ]
    {28, 0x1C, false},                     // Enter
    {29, 0x1D, false},                     // left Ctrl
    {30, 0x1E, false},  {31, 0x1F, false}, {32, 0x20, false}, {33, 0x21, false},
    {34, 0x22, false},  {35, 0x23, false}, {36, 0x24, false}, {37, 0x25, false},
    {38, 0x26, false},                     // A..L
    {39, 0x27, false},  {40, 0x28, false}, {41, 0x29, false}, // ; ' `
    {42, 0x2A, false},                     // left Shift
    {43, 0x2B, false},                     // backslash / ISO #
    {44, 0x2C, false},  {45, 0x2D, false}, {46, 0x2E, false}, {47, 0x2F, false},
    {48, 0x30, false},  {49, 0x31, false}, {50, 0x32, false}, // Z..M
    {51, 0x33, false},  {52, 0x34, false}, {53, 0x35, false}, // , . /
    {54, 0x36, true},                      // right Shift: the hook flags it extended
    {55, 0x37, false},                     // keypad *
    {56, 0x38, false},                     // left Alt
    {57, 0x39, false},                     // Space
    {58, 0x3A, false},                     // Caps Lock
    {59, 0x3B, false},  {60, 0x3C, false}, {61, 0x3D, false}, {62, 0x3E, false},
    {63, 0x3F, false},  {64, 0x40, false}, {65, 0x41, false}, {66, 0x42, false},
    {67, 0x43, false},  {68, 0x44, false}, // F1..F10
    {69, 0x45, true},                      // Num Lock
    {70, 0x46, false},                     // Scroll Lock
    {71, 0x47, false},  {72, 0x48, false}, {73, 0x49, false}, // keypad 7 8 9
    {74, 0x4A, false},                     // keypad -
    {75, 0x4B, false},  {76, 0x4C, false}, {77, 0x4D, false}, // keypad 4 5 6
    {78, 0x4E, false},                     // keypad +
    {79, 0x4F, false},  {80, 0x50, false}, {81, 0x51, false}, // keypad 1 2 3
    {82, 0x52, false},  {83, 0x53, false}, // keypad 0 .
    {86, 0x56, false},                     // 102nd key (ISO \ |)
    {87, 0x57, false},  {88, 0x58, false}, // F11, F12
    {89, 0x73, false},                     // Ro
    {92, 0x79, false},                     // Henkan
    {93, 0x70, false},                     // Katakana/Hiragana
    {94, 0x7B, false},                     // Muhenkan
    {96, 0x1C, true},                      // keypad Enter
    {97, 0x1D, true},                      // right Ctrl
    {98, 0x35, true},                      // keypad /
    {99, 0x37, true},                      // Print Screen
    {100, 0x38, true},                     // right Alt
    {102, 0x47, true},  {103, 0x48, true}, {104, 0x49, true}, // Home Up PgUp
    {105, 0x4B, true},  {106, 0x4D, true},                    // Left Right
    {107, 0x4F, true},  {108, 0x50, true}, {109, 0x51, true}, // End Down PgDn
    {110, 0x52, true},  {111, 0x53, true},                    // Insert Delete
    // Media keys reach the Windows hook with these E0 codes too; the maps
    // give them no virtual key, so they are seen and never reported.
    {113, 0x20, true},  {114, 0x2E, true}, {115, 0x30, true}, // Mute, Volume - +
    {117, 0x59, false},                    // keypad =
    {119, 0x45, false},                    // Pause
    {121, 0x7E, false},                    // keypad ,
    {124, 0x7D, false},                    // Yen
    {125, 0x5B, true},  {126, 0x5C, true}, // left, right Windows
    {127, 0x5D, true},                     // Menu
    {163, 0x19, true},  {164, 0x22, true}, {165, 0x10, true}, // Next, Play/Pause, Previous
    {166, 0x24, true},                     // Stop
    {183, 0x64, false}, {184, 0x65, false}, {185, 0x66, false}, {186, 0x67, false},
    {187, 0x68, false}, {188, 0x69, false}, {189, 0x6A, false}, {190, 0x6B, false},
    {191, 0x6C, false}, {192, 0x6D, false}, {193, 0x6E, false}, {194, 0x76, false}, // F13..F24
};

struct Lookup
{
    std::array<std::optional<ScanCode>, 256> byEvdev{};
    Lookup()
    {
        for (const EvdevEntry &e : kEvdevTable)
            byEvdev[e.evdev] = ScanCode{e.scan, e.extended};
    }
};

} // namespace

std::optional<ScanCode> scanCodeForEvdev(int evdevCode)
{
    static const Lookup lookup;
    if (evdevCode < 0 || evdevCode >= int(lookup.byEvdev.size()))
        return std::nullopt;
    return lookup.byEvdev[evdevCode];
}

void KeyEventTranslator::setHeld(int evdevCode, bool held)
{
    if (evdevCode == EvLeftAlt)
        m_leftAlt = held;
    else if (evdevCode == EvRightAlt)
        m_rightAlt = held;
}

std::optional<WinKeyEvent> KeyEventTranslator::translate(int evdevCode, bool pressed)
{
    // Alt state first: Windows flags the Alt press itself as Alt-down and its
    // release as a plain key-up.
    setHeld(evdevCode, pressed);

    const std::optional<ScanCode> scan = scanCodeForEvdev(evdevCode);
    if (!scan)
        return std::nullopt;

    const bool alt = altHeld();
    WinKeyEvent event;
    if (pressed)
        event.message = alt ? HookMsg::SysKeyDown : HookMsg::KeyDown;
    else
        event.message = alt ? HookMsg::SysKeyUp : HookMsg::KeyUp;
    event.scanCode = scan->code;
    event.flags = (scan->extended ? HookMsg::FlagExtended : 0u)
                  | (alt ? HookMsg::FlagAltDown : 0u);
    return event;
}

quint32 mouseMessageForButton(int button, bool pressed)
{
    switch (button) {
    case 1:
        return pressed ? HookMsg::LButtonDown : HookMsg::LButtonUp;
    case 2:
        return pressed ? HookMsg::MButtonDown : HookMsg::MButtonUp;
    case 3:
        return pressed ? HookMsg::RButtonDown : HookMsg::RButtonUp;
    default:
        return 0;
    }
}
