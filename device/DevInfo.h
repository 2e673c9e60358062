#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One parsed description of the embedded device list (":/DevInfo.ini").
struct DevInfo {
    quint16 vid = 0;
    quint16 pid = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    quint16 usagePage2 = 0;
    quint16 usage2 = 0;
    QString name;
    quint32 reportLength = 0;
};

// One row of the link's device table. An empty path means "not present".
struct DeviceEntry {
    int index = 0;
    QString name;
    QString cmdPath;
    QString inputPath;
    int reportLength = 0;
};

// Reads the description list from an INI file (":/DevInfo.ini" in the program).
// productNames supplies the display name of description i.
QList<DevInfo> readDevInfoList(const QString &iniPath, const QStringList &productNames);
