#pragma once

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
// and the face the settings panel binds to (context property "appProfiles").
// The D-Bus interface calls the same operations.
class AppProfiles : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomaticFromWindow NOTIFY rulesChanged)
    Q_PROPERTY(int defaultProfile READ defaultProfile WRITE setDefaultFromWindow NOTIFY rulesChanged)
    // [{app, title, profile}], first match wins.
    Q_PROPERTY(QVariantList rules READ rulesList NOTIFY rulesChanged)
    // The applications seen in front since the start, for Add.
    Q_PROPERTY(QStringList seenApps READ seenApps NOTIFY seenAppsChanged)
    // "Firefox → P03 after you apply or discard", or empty.
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY waitingTextChanged)
    Q_PROPERTY(QString sourceText READ sourceText NOTIFY sourceTextChanged)
    // Why the rules started empty (a damaged file), or empty.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(int profileCount READ profileCount CONSTANT)

public:
    static constexpr const char *kFileName = "profile-rules.json";

    AppProfiles(Widget *widget, ConfigService *service, QObject *parent = nullptr);
    ~AppProfiles() override;

    bool automatic() const { return rules.automatic; }
    int defaultProfile() const { return rules.defaultProfile; }
    const FocusRules &currentRules() const { return rules; }
    QVariantList rulesList() const;
    QStringList seenApps() const { return seen; }
    QString waitingText() const;
    QString sourceText() const;
    QString notice() const;
    int profileCount() const;
    QString filePath() const { return path; }

    // The operations of the window and the bus; a named error when refused.
    CtlError setRule(const QString &app, const QString &title, uint profile);
    CtlError removeRule(const QString &app);
    CtlError setDefaultProfile(uint profile);
    CtlError setAutomatic(bool on);
    // The D-Bus feed: *profile is the profile the rules pick (0: none, the
    // current one stays).
    CtlError feed(const QString &app, const QString &title, uint *profile);

    Q_INVOKABLE QString addRuleFromWindow(const QString &app, const QString &title, int profile);
    Q_INVOKABLE void removeRuleAt(int index);
    void setAutomaticFromWindow(bool on) { setAutomatic(on); }
    void setDefaultFromWindow(int profile) { setDefaultProfile(uint(qMax(0, profile))); }

signals:
    void rulesChanged();
    void seenAppsChanged();
    void waitingTextChanged();
    void sourceTextChanged();
    void noticeChanged();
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
