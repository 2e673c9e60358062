#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Profiles by application as the settings section sees them (Seam.appProfiles):
// the program's AppProfiles fills it, the scene's lint checks every name.
class AppProfilesFace : public QObject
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
    using QObject::QObject;

    virtual bool automatic() const = 0;
    virtual int defaultProfile() const = 0;
    virtual QVariantList rulesList() const = 0;
    virtual QStringList seenApps() const = 0;
    virtual QString waitingText() const = 0;
    virtual QString sourceText() const = 0;
    virtual QString notice() const = 0;
    virtual int profileCount() const = 0;
    virtual void setAutomaticFromWindow(bool on) = 0;
    virtual void setDefaultFromWindow(int profile) = 0;

    // Adds or replaces the rule for app; the sentence why not, else empty.
    Q_INVOKABLE virtual QString addRuleFromWindow(const QString &app, const QString &title, int profile) = 0;
    Q_INVOKABLE virtual void removeRuleAt(int index) = 0;

signals:
    void rulesChanged();
    void seenAppsChanged();
    void waitingTextChanged();
    void sourceTextChanged();
    void noticeChanged();
};
