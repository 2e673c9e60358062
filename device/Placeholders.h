#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// %1 to %9 of text replaced by values in one pass: a value that holds "%2"
// stays as it is, and a translation may leave a placeholder out or reorder
// them. A placeholder without a value stays as it is.
QString fillPlaceholders(const QString &text, const QStringList &values);

// A language pack's sentence for key, or english where the pack has none,
// with %1.. filled from values: every sentence the native side shows.
QString packSentence(const QHash<QString, QString> &translated, const QString &key, const QString &english,
                     const QStringList &values = {});
