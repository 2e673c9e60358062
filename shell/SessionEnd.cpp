#include "SessionEnd.h"

#include "SceneSeam.h"
#include "myQQuickView.h"

#include <QEventLoop>
#include <QSessionManager>
#include <QTimer>

void settleForSessionEnd(QSessionManager &manager, myQQuickView *view, int waitMs)
{
    // Without the right to ask, the session ends as it would have anyway.
    if (!manager.allowsInteraction())
        return;
    const bool mayEnd = view->seam()->askSessionEnd();
    manager.release();
    if (!mayEnd) {
        manager.cancel();
        return;
    }
    // Until the writer has settled.
    if (!view->applyInProgress())
        return;
    QEventLoop settled;
    QObject::connect(view, &myQQuickView::applyingChanged, &settled, &QEventLoop::quit);
    QTimer::singleShot(waitMs, &settled, &QEventLoop::quit);
    settled.exec();
}
