#pragma once

#include "KeyboardStatus.h"

#include <QHash>
#include <QString>

struct WriteOutcome;

// What became of one click's applies, in the words the window shows for a
// few seconds after "LOADING".
enum class ApplyResult { Sent, NotConnected, NotAccessible, Busy, NoReply };

// Not delivered: the last scan says why when it found no keyboard or could
// not open it; otherwise the link was busy or the keyboard did not answer.
ApplyResult classifyApply(bool delivered, bool busy, KeyboardStatus::State keyboard);

// One sentence naming the profile as the window does (P01 for index 0).
// translated holds a language pack's [status] templates ("applySent", ...,
// with %1 for the profile's name); what it lacks stays English.
QString applyResultText(ApplyResult result, int profile, const QHash<QString, QString> &translated = {});

// The sentence for any operation of the profile writer: what changed (an
// apply, a file loaded, a reset, an undo), on which profile, and whether it
// reached the keyboard, is owed to it, or was refused. pageNames gives the
// pages' names as the window shows them ("color", "backlighting", "keys").
// Empty for what the window does not report (a profile switch that worked).
QString outcomeText(const WriteOutcome &outcome, KeyboardStatus::State keyboard,
                    const QHash<QString, QString> &translated = {},
                    const QHash<QString, QString> &pageNames = {});
