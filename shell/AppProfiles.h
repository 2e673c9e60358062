#pragma once

#include "AppProfilesFace.h"
#include "CtlErrors.h"
#include "FocusRules.h"
#include "FocusSource.h"

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>

class ConfigService;
class ProfileFollower;
class Widget;

// Profiles by application, as the program runs it: the rules and their file,
// the focus source chosen for this desktop, the follower, the tray's switch,
// and the face the settings panel binds to (Seam.appProfiles).
// The D-Bus interface calls the same operations.
class AppProfiles : public AppProfilesFace
{
    Q_OBJECT
public:
    static constexpr const char *kFileName = "profile-rules.json";

    AppProfiles(Widget *widget, ConfigService *service, QObject *parent = nullptr);
    ~AppProfiles() override;

    bool automatic() const override { return rules.automatic; }
    int defaultProfile() const override { return rules.defaultProfile; }
    const FocusRules &currentRules() const { return rules; }
    QVariantList rulesList() const override;
    QStringList seenApps() const override { return seen; }
    QString waitingText() const override;
    QString sourceText() const override;
    QString notice() const override;
    int profileCount() const override;
    QString filePath() const { return path; }

    // The operations of the window and the bus; a named error when refused.
    CtlError setRule(const QString &app, const QString &title, uint profile);
    CtlError removeRule(const QString &app);
    CtlError setDefaultProfile(uint profile);
    CtlError setAutomatic(bool on);
    // The D-Bus feed: *profile is the profile the rules pick (0: none, the
    // current one stays).
    CtlError feed(const QString &app, const QString &title, uint *profile);

    QString addRuleFromWindow(const QString &app, const QString &title, int profile) override;
    void removeRuleAt(int index) override;
    void setAutomaticFromWindow(bool on) override { setAutomatic(on); }
    void setDefaultFromWindow(int profile) override { setDefaultProfile(uint(qMax(0, profile))); }

signals:
    // A rule switched the keyboard.
    void profileFollowed(const QString &app, uint profile);

private:
    void startSource();
    void focused(const FocusedWindow &window);
    CtlError store(const FocusRules &changed);
    void setSourceStatus(const FocusSourceStatus &status);

    Widget *widget;
    ConfigService *service;
    QString path;
    FocusRules rules;
    // A damaged file that could not be moved aside is never written over.
    bool fileHeld = false;
    focusrules::LoadResult loaded;
    QStringList seen;
    std::unique_ptr<FocusSource> source;
    ProfileFollower *follower = nullptr;
    QPointer<QAction> trayToggle;
    QString lastFailure;
};
