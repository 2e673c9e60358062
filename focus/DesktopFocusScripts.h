#pragma once

#include "FocusSource.h"

// KDE Plasma: KWin runs a script of ours that calls SetFocusedApplication on
// every activation. It is loaded over D-Bus (org.kde.KWin /Scripting) at
// start and unloaded at the end.
class KWinFocusScript : public FocusSource
{
    Q_OBJECT
public:
    explicit KWinFocusScript(const QString &scriptPath, QObject *parent = nullptr);
    ~KWinFocusScript() override;

    bool start() override;
    QString error() const override { return problem; }

    static constexpr const char *kPluginName = "korvan-focus";

private:
    QString scriptPath;
    QString problem;
    bool loaded = false;
};

// GNOME: the Shell extension shipped with the program calls
// SetFocusedApplication; here we only ask the Shell whether it is enabled,
// without waiting for the answer (missing() follows when it is not).
class GnomeFocusExtension : public FocusSource
{
    Q_OBJECT
public:
    using FocusSource::FocusSource;
    static constexpr const char *kUuid = "korvan-focus@korvan.example";

    bool start() override;

signals:
    // The extension is not installed or not enabled.
    void missing(const QString &uuid);
};
