#pragma once

#include "InputSource.h"

#include <QtGlobal>

#include <array>
#include <map>
#include <memory>

// Global key and mouse-button capture. Keys are reported as USB HID keyboard
// usages (page 0x07) and buttons as the scene's mouse codes 0xF0..0xF2, to the
// two registered callbacks, on the thread that called installHooks().
//
// The events come from an InputSource that main hands over (setSource());
// InputHooks knows no platform. One instance serves the process (instance());
// tests make their own.
class InputHooks final : public InputSink
{
public:
    using KeyboardCallback = void *(*)(unsigned char usage, unsigned char isDown, void *context);
    using MouseCallback = void *(*)(unsigned char button, unsigned char isDown, int x, int y,
                                    void *context);

    static constexpr unsigned char ButtonLeft = 0xF0;
    static constexpr unsigned char ButtonRight = 0xF1;
    static constexpr unsigned char ButtonMiddle = 0xF2;

    InputHooks();
    ~InputHooks();
    InputHooks(const InputHooks &) = delete;
    InputHooks &operator=(const InputHooks &) = delete;

    static InputHooks &instance();

    // The feed that installHooks() starts and removeHooks() stops; replaces
    // (and stops) the one before. Without a source nothing is captured.
    void setSource(std::unique_ptr<InputSource> source);

    // Rebuilds both maps for the layout, then (re)starts capture. False when
    // no global capture is possible here; the maps are built either way.
    bool installHooks(bool layoutFlag);
    void removeHooks();
    bool isInstalled() const { return m_source && m_source->isActive(); }

    void setKeyboardCallback(KeyboardCallback callback, void *context);
    void setMouseCallback(MouseCallback callback, void *context);

    // The low-level procedures (InputSink), with the HookMsg values.
    void keyboardProc(int code, quintptr wParam, quint32 scanCode, quint32 flags) override;
    void mouseProc(int code, quintptr wParam, int x, int y) override;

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
