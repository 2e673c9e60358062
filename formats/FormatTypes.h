#pragma once

#include "HardwareList.h"
#include "KeyCode.h"
#include "LightingRecord.h"
#include "SettingsList.h"

#include <QtQml/qqml.h>

// The formats as the scene's module Korvan.Formats names them. The classes
// are the native side's too (korvanctl, the session interface), which runs
// without QML.
struct HardwareListForeign
{
    Q_GADGET
    QML_FOREIGN(HardwareList)
    QML_NAMED_ELEMENT(HardwareList)
    QML_SINGLETON
};

struct KeyCodeForeign
{
    Q_GADGET
    QML_FOREIGN(KeyCode)
    QML_NAMED_ELEMENT(KeyCode)
    QML_SINGLETON
};

struct LightingRecordForeign
{
    Q_GADGET
    QML_FOREIGN(LightingRecord)
    QML_NAMED_ELEMENT(LightingRecord)
};

struct SettingsListForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsList)
    QML_NAMED_ELEMENT(SettingsList)
    QML_SINGLETON
};
