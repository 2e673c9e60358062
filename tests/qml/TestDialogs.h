#pragma once

#include "DialogSeam.h"

#include <QObject>
#include <QStringList>

// Answers the bridge's file and message dialogs for the scene tests
// ("testDialogs"): each dialog takes the next queued answer, an empty string
// (cancel) when none is queued.
class TestDialogs : public QObject, public DialogSeam
{
    Q_OBJECT
    Q_PROPERTY(int asked READ askedCount)
    Q_PROPERTY(QStringList warnings READ warningTexts)
public:
    using QObject::QObject;

    Q_INVOKABLE void answer(const QString &path) { answers << path; }
    Q_INVOKABLE void reset()
    {
        answers.clear();
        shownWarnings.clear();
        asked = 0;
    }
    int askedCount() const { return asked; }
    QStringList warningTexts() const { return shownWarnings; }

    QString openFile(QWidget *, const QString &, const QString &, const QString &) override { return next(); }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return next(); }
    void warning(const QString &, const QString &text) override { shownWarnings << text; }

private:
    QString next()
    {
        ++asked;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QStringList shownWarnings;
    int asked = 0;
};
