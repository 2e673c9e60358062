#pragma once

#include <QEvent>

// The posted start-up event: lifts the busy protection and starts the opening
// animation once the queued "initUI" has run.
class UserEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::User;   // 1000
    static constexpr qint32 kStartCode = 0x881;

    explicit UserEvent(qint32 eventCode) : QEvent(kType), code(eventCode) {}

    qint32 code;
};
