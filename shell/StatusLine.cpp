/*
 * Composes the window's status line and the tray tool tip. The keyboard's texts start both, and
 * the input source's texts follow. Each file trouble then adds its sentence, translated where the
 * pack has it and English otherwise, to the line and to the tip.
 */
#include "StatusLine.h"

#include "Placeholders.h"

namespace {
const char kInstallationDamaged[] =
    "The installation is damaged (modules/setting/HWDef.bin cannot be read): settings are not "
    "stored until the program is installed again.";
const char kFilesReadOnly[] =
    "Changes cannot be kept: %1 is read-only. They reach the keyboard, but not the profile files.";
const char kUnsentSetAside[] =
    "Changes stored while the keyboard was away could not be read back (%1): none of them was sent, "
    "and the record is kept as %2.";

// Sentences in one line; either may be empty.
QString joined(const QString &first, const QString &second)
{
    // A space only between two non-empty parts, so an empty side leaves no stray space.
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QLatin1Char(' ') + second;
}
} // namespace

StatusLines composeStatus(const KeyboardStatus &keyboard, const InputSourceStatus &input,
                          const FileTrouble &files, const QHash<QString, QString> &translated)
{
    StatusLines out{keyboard.windowText(translated), keyboard.toolTip(translated)};
    QString &line = out.line;
    QString &tip = out.toolTip;
    // The capture's line follows the keyboard's: both may need the udev rule.
    line = joined(line, input.windowText(translated));
    // The capture's tip text gets its own line only when it says something.
    if (const QString capture = input.text(translated); !capture.isEmpty())
        tip += QLatin1Char('\n') + capture;
    // Nothing set can be stored without the hardware definition: said first.
    if (files.installationDamaged) {
        const QString damaged = packSentence(translated, QStringLiteral("installationDamaged"),
                                             QString::fromLatin1(kInstallationDamaged));
        // Prepended, so the damage sentence leads the line.
        line = joined(damaged, line);
        tip += QLatin1Char('\n') + damaged;
    }
    if (!files.unwritableFolder.isEmpty()) {
        const QString readOnly = packSentence(translated, QStringLiteral("filesReadOnly"),
                                              QString::fromLatin1(kFilesReadOnly), {files.unwritableFolder});
        // Prepended after the damage sentence, so when both apply the line reads read-only, then
        // damaged, then the keyboard's text.
        line = joined(readOnly, line);
        tip += QLatin1Char('\n') + readOnly;
    }
    if (!files.unsentSetAside.isEmpty()) {
        const QString kept = packSentence(translated, QStringLiteral("unsentSetAside"),
                                          QString::fromLatin1(kUnsentSetAside),
                                          {files.unsentSetAside, QStringLiteral("setting/unsent.bin.damaged")});
        // Appended instead: the set-aside record ends the line.
        line = joined(line, kept);
        tip += QLatin1Char('\n') + kept;
    }
    return out;
}
