#include "ApplyResult.h"

#include "Placeholders.h"
#include "ProfileStore.h"

ApplyResult classifyApply(bool delivered, bool busy, KeyboardStatus::State keyboard)
{
    if (delivered)
        return ApplyResult::Sent;
    if (keyboard == KeyboardStatus::State::NotFound)
        return ApplyResult::NotConnected;
    if (keyboard == KeyboardStatus::State::NotAccessible)
        return ApplyResult::NotAccessible;
    return busy ? ApplyResult::Busy : ApplyResult::NoReply;
}

QString applyResultText(ApplyResult result, int profile, const QHash<QString, QString> &translated)
{
    QString key, english;
    switch (result) {
    case ApplyResult::Sent:
        key = QStringLiteral("applySent");
        english = QStringLiteral("Saved to %1 and sent to the keyboard.");
        break;
    case ApplyResult::NotConnected:
        key = QStringLiteral("applyNotConnected");
        english = QStringLiteral("Saved to %1. The keyboard is not connected: it gets these changes "
                                 "when it is plugged in.");
        break;
    case ApplyResult::NotAccessible:
        key = QStringLiteral("applyNotAccessible");
        english = QStringLiteral("Saved to %1. The keyboard cannot be opened: it gets these changes "
                                 "once it can.");
        break;
    case ApplyResult::Busy:
        key = QStringLiteral("applyBusy");
        english = QStringLiteral("Saved to %1, but the keyboard was busy: it gets these changes at "
                                 "the next connection, or apply again.");
        break;
    case ApplyResult::NoReply:
        key = QStringLiteral("applyNoReply");
        english = QStringLiteral("Saved to %1, but the keyboard did not answer: it gets these "
                                 "changes at the next connection, or apply again.");
        break;
    }
    return packSentence(translated, key, english, {ProfileStore::nameOf(profile)});
}
