/*
 * Turns the result of a profile write into the one status sentence the window shows. classifyApply
 * reduces three facts to an ApplyResult: whether the packet was delivered, whether the link was
 * busy, and the last keyboard scan. applyResultText and outcomeText then pick a template key and
 * its English text. packSentence fills %1 and %2 with the profile's name and other values, using
 * the translated template when the hash has that key. outcomeText covers every WriteOutcome kind,
 * reusing applyResultText for plain applies and subject() for the first half of the sentence.
 */
#include "ApplyResult.h"

#include "Placeholders.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"

#include <QStringList>

ApplyResult classifyApply(bool delivered, bool busy, KeyboardStatus::State keyboard)
{
    // Delivery wins over everything: a packet that arrived is Sent whatever the last scan says.
    // Only after that does the scan explain the failure, so NotFound gives NotConnected even when
    // busy is set. For example, (false, true, Connected) gives Busy and (false, false, Connected)
    // gives NoReply.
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
    // key names the template looked up in the translation hash and english is its fallback. Every
    // enumerator sets both, and each English text keeps %1 for the profile's name.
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
    // Callers pass the 0-based index and it becomes the displayed name here, so 0 reads as P01.
    return packSentence(translated, key, english, {ProfileStore::nameOf(profile)});
}

namespace {

// What was done, as the first half of a sentence ("P03 replaced by a.pf").
QString subject(const WriteOutcome &o, const QHash<QString, QString> &t, const QHash<QString, QString> &pageNames)
{
    // Every branch returns only the first half with no final stop, so outcomeText can append
    // either "." or a clause about the keyboard.
    const QString profile = ProfileStore::nameOf(o.profile);
    switch (o.kind) {
    case ChangeKind::Replace:
        return packSentence(t, QStringLiteral("replacedSubject"), QStringLiteral("%1 replaced by %2"),
                            {profile, o.source});
    case ChangeKind::Reset:
        return packSentence(t, QStringLiteral("resetSubject"), QStringLiteral("%1 reset to the factory settings"),
                            {profile});
    case ChangeKind::Undo: {
        QStringList pages;
        // A page key missing from pageNames is shown upper-cased. With pageNames {color: Color}
        // and pages {color, keys}, the list reads "Color, KEYS".
        for (const QString &page : o.pages)
            pages << pageNames.value(page, page.toUpper());
        // An undo that names no page gets the shorter template, with no colon and no list.
        if (pages.isEmpty())
            return packSentence(t, QStringLiteral("undoneSubjectPlain"), QStringLiteral("Undone on %1"), {profile});
        return packSentence(t, QStringLiteral("undoneSubject"), QStringLiteral("Undone on %1: %2"),
                            {profile, pages.join(QStringLiteral(", "))});
    }
    // Kinds with no case of their own get "Saved to %1". outcomeText returns before calling
    // subject for Switch, Owed and Apply, so those never arrive here.
    default:
        return packSentence(t, QStringLiteral("savedSubject"), QStringLiteral("Saved to %1"), {profile});
    }
}

// Builds the sentence for a write the writer refused; each one says the profile was left as it
// was. The Replace template puts %2 (the source file) first, yet the values stay in the order
// {profile, source}.
QString refusedText(const WriteOutcome &o, const QHash<QString, QString> &t)
{
    const QString profile = ProfileStore::nameOf(o.profile);
    switch (o.kind) {
    case ChangeKind::Replace:
        return packSentence(t, QStringLiteral("profileLoadFailed"), QStringLiteral("%2 could not be read: %1 is kept as it was."),
                            {profile, o.source});
    case ChangeKind::Reset:
        return packSentence(t, QStringLiteral("resetFailed"),
                            QStringLiteral("The factory settings could not be read: %1 is kept as it was."), {profile});
    // Every kind other than Replace and Reset is reported as a failed undo.
    default:
        return packSentence(t, QStringLiteral("undoFailed"),
                            QStringLiteral("%1 could not be put back: nothing was undone."), {profile});
    }
}

} // namespace

QString outcomeText(const WriteOutcome &o, KeyboardStatus::State keyboard, const QHash<QString, QString> &t,
                    const QHash<QString, QString> &pageNames)
{
    // A refusal is reported before anything about the keyboard, since nothing was written that
    // could have been sent.
    if (o.refused)
        return refusedText(o, t);
    const ApplyResult result = classifyApply(o.delivered, o.busy, keyboard);
    // Refusals have already returned, so only a switch that worked reaches this test.
    if (o.kind == ChangeKind::Switch)
        return QString();   // the profile menu shows it
    // Owed is the catch-up after the keyboard comes back. On Sent it lists each profile in
    // profilesSent, so {0, 2} gives "P01, P03". Any other result gets one generic sentence that
    // names no profile.
    if (o.kind == ChangeKind::Owed) {
        if (result == ApplyResult::Sent) {
            QStringList names;
            for (int profile : o.profilesSent)
                names << ProfileStore::nameOf(profile);
            return packSentence(t, QStringLiteral("owedSentTo"),
                                QStringLiteral("Keyboard connected. The changes made to %1 while it was away were sent."),
                                {names.join(QStringLiteral(", "))});
        }
        return packSentence(t, QStringLiteral("owedNotSent"),
                            QStringLiteral("The changes made while the keyboard was away could not be sent yet: "
                                           "they go out at the next connection."));
    }
    // A failed save takes precedence over the apply wording. notSaved fills %2, and the keyboard
    // part shrinks to "sent" or "not taken".
    if (!o.saved) {
        const QStringList values{ProfileStore::nameOf(o.profile), o.notSaved};
        if (result == ApplyResult::Sent)
            return packSentence(t, QStringLiteral("notSavedSent"),
                                QStringLiteral("Sent to the keyboard, but not saved to %1: %2 cannot be written."), values);
        return packSentence(t, QStringLiteral("notSavedNotSent"),
                            QStringLiteral("Not saved to %1 (%2 cannot be written), and the keyboard did not take it."),
                            values);
    }
    // Plain applies use the per-result sentences, which name the profile directly instead of a
    // subject.
    if (o.kind == ChangeKind::Apply)
        return applyResultText(result, o.profile, t);

    const QString what = subject(o, t, pageNames);
    // An operation that lists no areas gets only its subject and a stop, with nothing said about
    // the keyboard.
    if (o.areas.isEmpty())
        return packSentence(t, QStringLiteral("outcomeDone"), QStringLiteral("%1."), {what});
    switch (result) {
    case ApplyResult::Sent:
        return packSentence(t, QStringLiteral("outcomeSent"), QStringLiteral("%1 and sent to the keyboard."), {what});
    case ApplyResult::NotConnected:
        return packSentence(t, QStringLiteral("outcomeNotConnected"),
                            QStringLiteral("%1. The keyboard is not connected: it gets this when it is plugged in."),
                            {what});
    case ApplyResult::NotAccessible:
        return packSentence(t, QStringLiteral("outcomeNotAccessible"),
                            QStringLiteral("%1. The keyboard cannot be opened: it gets this once it can."), {what});
    case ApplyResult::Busy:
        return packSentence(t, QStringLiteral("outcomeBusy"),
                            QStringLiteral("%1, but the keyboard was busy: it gets this at the next connection."),
                            {what});
    // NoReply leaves the switch, so the final return serves both it and any value the switch does
    // not list.
    case ApplyResult::NoReply:
        break;
    }
    return packSentence(t, QStringLiteral("outcomeNoReply"),
                        QStringLiteral("%1, but the keyboard did not answer: it gets this at the next connection."),
                        {what});
}
