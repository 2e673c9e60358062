#include "ResultLine.h"

#include "ApplyResult.h"
#include "SceneSeam.h"
#include "myQQuickView.h"

#include <QDebug>

ResultLine::ResultLine(myQQuickView *view, int shownMs, QObject *parent) : QObject(parent), view(view)
{
    timer.setSingleShot(true);
    timer.setInterval(shownMs);
    connect(&timer, &QTimer::timeout, this, [this] { setText(QString()); });
}

void ResultLine::show(const QString &text)
{
    // Cleared first: the same sentence twice (two applies, Ctrl+Z twice with
    // nothing to undo) is a change the scene tells screen readers again.
    setText(QString());
    setText(text);
    timer.start();
}

void ResultLine::showOutcome(const WriteOutcome &outcome, KeyboardStatus::State keyboard)
{
    const QString english = outcomeText(outcome, keyboard);
    if (english.isEmpty())
        return;
    qInfo().noquote() << english;
    show(outcomeText(outcome, keyboard, view->statusTexts(), view->pageNames()));
}

void ResultLine::setText(const QString &text)
{
    view->seam()->setApplyResultText(text);
}
