#pragma once

#include <QtGlobal>

// The bottom of the capture code: what a platform source delivers and to whom.
// Sources (X11, the keyboard's own evdev nodes, Windows later) include only
// this header, so InputHooks never needs to know which one runs.

// Message ids and flags of the hook procedures, with the values Windows gives
// them: a source on another system translates its events into these.
namespace HookMsg {
constexpr int HcAction = 0;
constexpr quint32 KeyDown = 0x100;
constexpr quint32 KeyUp = 0x101;
constexpr quint32 SysKeyDown = 0x104;
constexpr quint32 SysKeyUp = 0x105;
constexpr quint32 LButtonDown = 0x201;
constexpr quint32 LButtonUp = 0x202;
constexpr quint32 LButtonDblClk = 0x203;
constexpr quint32 RButtonDown = 0x204;
constexpr quint32 RButtonUp = 0x205;
constexpr quint32 RButtonDblClk = 0x206;
constexpr quint32 MButtonDown = 0x207;
constexpr quint32 MButtonUp = 0x208;
constexpr quint32 FlagExtended = 0x01; // LLKHF_EXTENDED
constexpr quint32 FlagAltDown = 0x20;  // LLKHF_ALTDOWN
} // namespace HookMsg

// Where a source delivers: the two low-level procedures.
class InputSink
{
public:
    // wParam is the key message, scanCode the set-1 scan code and flags the
    // LLKHF_* bits of the event.
    virtual void keyboardProc(int code, quintptr wParam, quint32 scanCode, quint32 flags) = 0;
    // wParam is the button message, x/y the pointer position on the screen.
    virtual void mouseProc(int code, quintptr wParam, int x, int y) = 0;

protected:
    ~InputSink() = default;
};

// A platform feed of global key and button events, calling the sink on the
// thread that started it. Started and stopped as often as the hooks are
// installed and removed.
class InputSource
{
public:
    virtual ~InputSource() = default;
    // Starts delivering to sink; false when the platform offers no global
    // capture. A failed start leaves the source stopped.
    virtual bool start(InputSink &sink) = 0;
    // Stops delivering; safe from inside a sink call and when not started.
    virtual void stop() = 0;
    // False once the feed is gone for good (its display connection died).
    virtual bool isActive() const = 0;
};
