#pragma once

#include <QtGlobal>

#include <array>
#include <map>
#include <memory>

class InputHooks;

// A platform feed of global key and button events. It turns what the system
// delivers into the Windows-shaped calls of InputHooks::keyboardProc and
// InputHooks::mouseProc, on the thread that started it.
class InputSource
{
public:
    virtual ~InputSource() = default;
    // Starts delivering; false when the platform offers no global capture.
    virtual bool start() = 0;
    // False once the feed is gone for good (its display connection died).
    virtual bool isActive() const = 0;
};

// Global key and mouse-button capture. Keys are reported as USB HID keyboard
// usages (page 0x07) and buttons as the scene's mouse codes 0xF0..0xF2, to the
// two registered callbacks, on the thread that called installHooks().
//
// One instance serves the process (instance()); tests make their own.
class InputHooks
{
public:
    using KeyboardCallback = void *(*)(unsigned char usage, unsigned char isDown, void *context);
    using MouseCallback = void *(*)(unsigned char button, unsigned char isDown, int x, int y,
                                    void *context);

    // Message ids and flags the procedures take, with the values Windows gives them.
    static constexpr int HcAction = 0;
    static constexpr quint32 MsgKeyDown = 0x100;
    static constexpr quint32 MsgKeyUp = 0x101;
    static constexpr quint32 MsgSysKeyDown = 0x104;
    static constexpr quint32 MsgSysKeyUp = 0x105;
    static constexpr quint32 MsgLButtonDown = 0x201;
    static constexpr quint32 MsgLButtonUp = 0x202;
    static constexpr quint32 MsgLButtonDblClk = 0x203;
    static constexpr quint32 MsgRButtonDown = 0x204;
    static constexpr quint32 MsgRButtonUp = 0x205;
    static constexpr quint32 MsgRButtonDblClk = 0x206;
    static constexpr quint32 MsgMButtonDown = 0x207;
    static constexpr quint32 MsgMButtonUp = 0x208;
    static constexpr quint32 FlagExtended = 0x01; // LLKHF_EXTENDED
    static constexpr quint32 FlagAltDown = 0x20;  // LLKHF_ALTDOWN

    static constexpr unsigned char ButtonLeft = 0xF0;
    static constexpr unsigned char ButtonRight = 0xF1;
    static constexpr unsigned char ButtonMiddle = 0xF2;

    InputHooks();
    ~InputHooks();
    InputHooks(const InputHooks &) = delete;
    InputHooks &operator=(const InputHooks &) = delete;

    static InputHooks &instance();

    // Rebuilds both maps for the layout, then (re)starts capture. False when
    // no global capture is possible here; the maps are built either way.
    bool installHooks(bool layoutFlag);
    void removeHooks();
    bool isInstalled() const { return m_source && m_source->isActive(); }

    void setKeyboardCallback(KeyboardCallback callback, void *context);
    void setMouseCallback(MouseCallback callback, void *context);

    // Low-level keyboard procedure: wParam is the key message, scanCode the
    // set-1 scan code and flags the LLKHF_* bits of the event.
    void keyboardProc(int code, quintptr wParam, quint32 scanCode, quint32 flags);
    // Low-level mouse procedure: wParam is the button message, x/y the
    // pointer position on the screen.
    void mouseProc(int code, quintptr wParam, int x, int y);

    bool layoutFlag() const { return m_layoutFlag; }
    const std::map<quint16, quint8> &scanToVirtualKey() const { return m_scanToVirtualKey; }
    const std::map<quint8, quint8> &virtualKeyToUsage() const { return m_virtualKeyToUsage; }
    const std::array<quint8, 256> &keyDownState() const { return m_keyDownState; }

private:
    void buildMaps();

    std::unique_ptr<InputSource> m_source;
    bool m_layoutFlag = true;

    KeyboardCallback m_keyboardCallback = nullptr;
    void *m_keyboardContext = nullptr;
    MouseCallback m_mouseCallback = nullptr;
    void *m_mouseContext = nullptr;

    std::map<quint16, quint8> m_scanToVirtualKey;
    std::map<quint8, quint8> m_virtualKeyToUsage;
    std::array<quint8, 256> m_keyDownState{};
};
