#include "SceneHost.h"

#include "myQQuickView.h"

#include <QEvent>

SceneHost::SceneHost(myQQuickView *view, QWidget *window) : QQuickWidget(window), view(view)
{
    setObjectName(QStringLiteral("ui_View"));
    // The scene draws its own translucent frame over the desktop.
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setClearColor(Qt::transparent);
    setResizeMode(QQuickWidget::SizeViewToRootObject);
}

bool SceneHost::event(QEvent *event)
{
    const bool handled = QQuickWidget::event(event);
    switch (event->type()) {
    // Whatever a release or a turn of the wheel did is done by now; one count
    // after a burst of them.
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchEnd:
        view->noteUserInput();
        break;
    default:
        break;
    }
    return handled;
}

// Disabling the widget while it holds the focus (a write protects the scene)
// asks it to pass the focus on, which the scene would take as a Tab: the
// focus would jump and its ring show after a click. The scene keeps its focus
// item instead, and the widget takes the focus back once enabled again.
bool SceneHost::focusNextPrevChild(bool next)
{
    if (!isEnabled()) {
        refocusWhenEnabled = true;
        return false;
    }
    return QQuickWidget::focusNextPrevChild(next);
}

void SceneHost::changeEvent(QEvent *event)
{
    QQuickWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && refocusWhenEnabled) {
        refocusWhenEnabled = false;
        setFocus(Qt::OtherFocusReason);
    }
}
