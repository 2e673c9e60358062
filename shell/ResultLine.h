#pragma once

#include "KeyboardStatus.h"

#include <QObject>
#include <QTimer>

class myQQuickView;
struct WriteOutcome;

// The line under the pages that says how an apply, a load, a reset or an
// undo ended; it stays shownMs, then the scene hides it.
class ResultLine : public QObject
{
public:
    ResultLine(myQQuickView *view, int shownMs, QObject *parent);

    void show(const QString &text);
    // An operation of the profile writer, in the scene's language (the log
    // keeps it English); nothing for what the window does not report.
    void showOutcome(const WriteOutcome &outcome, KeyboardStatus::State keyboard);

private:
    void setText(const QString &text);

    myQQuickView *view;
    QTimer timer;
};
