#include "SessionEnd.h"

#include "myQQuickView.h"

#include <QEventLoop>
#include <QQuickItem>
#include <QSessionManager>
#include <QTimer>

void settleForSessionEnd(QSessionManager &manager, myQQuickView *view, int waitMs)
{
    QQuickItem *root = view->rootObject();
    // Without the right to ask, the session ends as it would have anyway.
    if (!root || !manager.allowsInteraction())
        return;
    QVariant mayEnd = true;
    QMetaObject::invokeMethod(root, "settleAll", Q_RETURN_ARG(QVariant, mayEnd));
    manager.release();
    if (!mayEnd.toBool()) {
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
