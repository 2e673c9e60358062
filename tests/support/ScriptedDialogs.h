#pragma once

#include "DialogSeam.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

// Answers the bridge's file and message dialogs in tests, and records them.
// Each file dialog takes the next queued answer, else the standing one
// (empty: the user cancels). Published to the scene tests as "testDialogs".
class ScriptedDialogs : public QObject, public DialogSeam
{
    Q_OBJECT
    Q_PROPERTY(int asked READ askedCount)
    Q_PROPERTY(QStringList warnings READ warningTexts)
    Q_PROPERTY(bool confirmAnswer MEMBER confirmAnswer)
public:
    using QObject::QObject;

    struct Call {
        QString kind;   // "open" or "save"
        QString caption, dir, filter;
    };

    QString standing;                            // answer when none is queued
    QList<Call> calls;
    QList<QPair<QString, QString>> warnings;     // title, text

    Q_INVOKABLE void answer(const QString &path) { queued << path; }
    Q_INVOKABLE void reset()
    {
        queued.clear();
        standing.clear();
        calls.clear();
        warnings.clear();
        questions.clear();
        confirmAnswer = true;
    }
    int askedCount() const { return int(calls.size()); }
    QStringList warningTexts() const
    {
        QStringList texts;
        for (const auto &w : warnings)
            texts << w.second;
        return texts;
    }

    QString openFile(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        return next({QStringLiteral("open"), caption, dir, filter});
    }
    QString saveFile(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        return next({QStringLiteral("save"), caption, dir, filter});
    }
    void warning(const QString &title, const QString &text) override { warnings.append({title, text}); }
    // Questions are answered with confirmAnswer (yes unless a test says no).
    bool confirmAnswer = true;
    QStringList questions;   // title, then text, of each question asked
    bool confirm(QWidget *, const QString &title, const QString &text, const QString &,
                 const QString &) override
    {
        questions << title << text;
        return confirmAnswer;
    }

private:
    QString next(const Call &call)
    {
        calls.append(call);
        return queued.isEmpty() ? standing : queued.takeFirst();
    }

    QStringList queued;
};
