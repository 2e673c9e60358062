#pragma once

#include <QObject>
#include <QVariantList>

// The 16-bit key code a key carries: the kind in the top four bits (0 a
// standard key with its usage in the low byte, 3 a media function, 4 a macro
// with its play mode in bits 8-11 and its slot in the low byte). The profile
// and the keyboard keep it as two bytes, low first.
class KeyCode : public QObject
{
    Q_OBJECT
public:
    enum Kind { Standard = 0x0, Media = 0x3, Macro = 0x4 };
    Q_ENUM(Kind)
    // How a macro key plays its macro.
    enum MacroMode { PlayOnce = 1, PlayWhileHeld = 2 };
    Q_ENUM(MacroMode)

    using QObject::QObject;

    Q_INVOKABLE static int kind(int code) { return (code >> 12) & 0xF; }
    Q_INVOKABLE static int usage(int code) { return code & 0xFF; }
    Q_INVOKABLE static int macroMode(int code) { return (code >> 8) & 0xF; }
    Q_INVOKABLE static int macroSlot(int code) { return code & 0xFF; }
    Q_INVOKABLE static int word(int code) { return code & 0xFFFF; }
    // A standard key: nothing above the usage byte.
    Q_INVOKABLE static bool isStandard(int code) { return (code & ~0xFF) == 0; }
    // Mode 1 plays a given number of times, 2 while the key is held.
    Q_INVOKABLE static int macro(int mode, int slot) { return 0x4000 + mode * 256 + (slot & 0xFF); }

    // The code stored as the pair [low, high]; missing or bad bytes read as 0.
    Q_INVOKABLE static int fromPair(const QVariant &pair);
    // Codes in slot order to their bytes, low byte first.
    Q_INVOKABLE static QVariantList toBytes(const QVariantList &codes);
    // A combination's two partner usages, [first, second], from its stored word.
    Q_INVOKABLE static QVariantList comboPartners(int combo);
    // The media functions a key can take, in the key page's order (its
    // texts 56 to 73 name them).
    static const QList<int> &mediaCodeTable();
    Q_INVOKABLE static QVariantList mediaCodes();
};
