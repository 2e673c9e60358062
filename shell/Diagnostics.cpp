/*
 * Builds the doctor report text for the running program: the program's own view of the keyboard
 * goes into the map the checks read, and each check's result is formatted under a version header.
 */
#include "Diagnostics.h"

#include "CtlOutput.h"
#include "Doctor.h"
#include "SingleInstance.h"
#include "UdevRule.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QVariantList>

QString diagnosticsText(const KeyboardStatus &status)
{
    // Any state but NotAccessible counts as accessible: a disconnected keyboard gives connected
    // false, accessible true.
    const QVariantMap programStatus{
        {QStringLiteral("connected"), status.state == KeyboardStatus::State::Connected},
        {QStringLiteral("accessible"), status.state != KeyboardStatus::State::NotAccessible},
        {QStringLiteral("status"), status.text()},
    };
    QVariantList checks;
    for (const doctor::Check &c : doctor::runAll(udevrule::programShippedRoot(), QDBusConnection::sessionBus(),
                                                 SingleInstance(SingleInstance::defaultDirectory()).lockPath(),
                                                 programStatus))
        checks << c.toMap();
    return QStringLiteral("korvan-config %1\n").arg(QCoreApplication::applicationVersion())
           + ctlout::doctorText(checks);
}
