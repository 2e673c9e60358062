#pragma once

#include <QtGlobal>

#include <optional>

// Turning Linux input events into the Windows-shaped events the hook
// procedures take. Pure functions and a little state; no I/O.

// A PC/AT set-1 scan code as the Windows low-level hook delivers it: the code
// without its E0 prefix, plus the extended-key flag that stands for the prefix.
struct ScanCode
{
    quint8 code = 0;
    bool extended = false;
    friend bool operator==(ScanCode a, ScanCode b)
    {
        return a.code == b.code && a.extended == b.extended;
    }
};

// Evdev key code (X keycode - 8) to scan code; nothing for keys without one.
std::optional<ScanCode> scanCodeForEvdev(int evdevCode);

// One key event for InputSink::keyboardProc.
struct WinKeyEvent
{
    quint32 message = 0; // HookMsg::KeyDown, KeyUp, SysKeyDown or SysKeyUp
    quint32 scanCode = 0;
    quint32 flags = 0; // HookMsg::FlagExtended, FlagAltDown
};

// Follows the Alt keys so that events while an Alt is held become system key
// messages with the Alt-down flag, as on Windows (the Alt press itself counts
// as held, its release no longer does).
class KeyEventTranslator
{
public:
    std::optional<WinKeyEvent> translate(int evdevCode, bool pressed);
    // Seeds the Alt state, for keys already held when capture starts.
    void setHeld(int evdevCode, bool held);
    bool altHeld() const { return m_leftAlt || m_rightAlt; }

private:
    bool m_leftAlt = false;
    bool m_rightAlt = false;
};

// X button number to the button message of the mouse procedure; 0 for the
// wheel and extra buttons, which are not reported.
quint32 mouseMessageForButton(int button, bool pressed);
