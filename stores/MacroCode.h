#pragma once

#include "KeyTables.h"

#include <QList>
#include <QStringList>

#include <array>

// A macro's step lines turned into the keyboard's macro code, and the code laid
// into the 128-byte block of one macro slot. No I/O: both are plain functions.

// The command of a step line is its last 10 characters.
inline constexpr int kStepCommandWidth = 10;
inline const QString kStepDown = QStringLiteral("    [Down]");
inline const QString kStepUp = QStringLiteral("      [Up]");
inline const QString kStepDelay = QStringLiteral("   [Delay]");

// One macro slot on the keyboard holds this many bytes.
inline constexpr int kMacroSlotBytes = 128;

// Repeat count (high, low), one record per kept step, end mark 00 00.
// Steps naming unknown keys, and pauses that are not a positive number of
// milliseconds, are dropped.
QList<uchar> encodeMacro(const QStringList &lines, int repeat, const KeyNameMap &keyNames);

struct MacroSlotBlock {
    std::array<quint8, kMacroSlotBytes> bytes{};
    bool cut = false;   // the code was longer than the slot and lost its tail
};

// The code with the two bytes of every pair exchanged, zero-filled to 128 bytes.
MacroSlotBlock macroSlotBlock(const QList<uchar> &code);
