/*
 * Presents two on-disk switches to the settings panel as Qt properties: the autostart entry and
 * the guide's dismissed mark. Each getter reads its file anew, and each setter writes, then reads
 * again. A change signal comes from comparing the reads before and after the write, not from the
 * value that was asked for.
 */
#include "StartupChoices.h"

#include "Autostart.h"
#include "RuntimeFiles.h"

#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

AutostartSetting::AutostartSetting(QString path, QString program, QObject *parent)
    : QObject(parent), path(std::move(path)), program(std::move(program))
{
}

bool AutostartSetting::enabled() const
{
    return autostartEnabled(path);
}

void AutostartSetting::setEnabled(bool on)
{
    const bool before = enabled();
    setAutostartEnabled(path, on, program);
    // Told even when the write failed: the box shows what the file holds.
    if (enabled() != before || enabled() != on)
        emit enabledChanged();
}

GuideMarker::GuideMarker(const QString &userRoot, QObject *parent)
    : QObject(parent), path(userRoot + QStringLiteral("/setting/guide.bin"))
{
}

bool GuideMarker::dismissed() const
{
    if (!QFileInfo::exists(path) || !settingsReadable(path, "not dismissed"))
        return false;
    const QSettings marker(path, QSettings::IniFormat);
    // Only the exact text "true" counts, so any other value or a missing key keeps the guide
    // shown.
    return marker.value(QStringLiteral("guide/dismissed")).toString() == QLatin1String("true");
}

void GuideMarker::dismiss()
{
    const bool before = dismissed();
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a failed write leaves the earlier file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write("[guide]\ndismissed=true\n") < 0 || !file.commit())
        qWarning().noquote() << QStringLiteral("the guide's state cannot be written: %1").arg(file.errorString());
    // A failed write leaves dismissed() unchanged, so no signal is sent.
    if (dismissed() != before)
        emit dismissedChanged();
}
