#pragma once

#include <QObject>
#include <QString>

// "Start with the desktop" for the settings panel: the autostart entry of
// Autostart.h for this program, read anew on every look.
class AutostartSetting : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    // path: the entry's file; program: what it starts.
    AutostartSetting(QString path, QString program, QObject *parent = nullptr);

    bool enabled() const;
    // Writes or removes the entry; enabled() then says what the file holds.
    void setEnabled(bool on);

signals:
    void enabledChanged();

private:
    QString path;
    QString program;
};

// The first-start guide: shown at start until it has been dismissed once.
// Its state is a file of its own beside the settings (setting/guide.bin), so
// the settings file keeps its designed positions.
class GuideMarker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY dismissedChanged)
public:
    explicit GuideMarker(const QString &userRoot, QObject *parent = nullptr);

    // What the file says, not that it is there: "dismissed=false" shows it.
    bool dismissed() const;
    Q_INVOKABLE void dismiss();

signals:
    void dismissedChanged();

private:
    QString path;
};
