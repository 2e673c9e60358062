/*
 * Keeps the rules that map the window in front to a keyboard profile: matching, editing and the
 * JSON file they are stored in. profileFor takes the first matching rule in list order, so a
 * rule's position is its precedence, and setRule keeps that position when it replaces a rule.
 * fromJson checks every field against the header's limits and fills *out only once the whole
 * document has passed. load builds on it and moves a file that fails aside so the defaults apply;
 * save writes through QSaveFile.
 */
#include "FocusRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace focusrules {

namespace {

// Other_Control covers control characters such as newline or tab; a single one rejects the text.
bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// A rule's identity for setRule and removeRule: app and title both compared without case, so
// "Firefox" and "firefox" are one rule; the profile takes no part.
bool sameRule(const FocusRule &a, const QString &app, const QString &title)
{
    return a.app.compare(app, Qt::CaseInsensitive) == 0 && a.title.compare(title, Qt::CaseInsensitive) == 0;
}

// A number in the file: JSON has only doubles; 3.5 or "3" is no profile.
bool wholeNumber(const QJsonValue &v, int low, int high, int *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // The qint64 round trip drops any fraction: 3.5 becomes 3, differs from 3.5 and fails, while
    // 3.0 passes; both limits are inclusive.
    if (d != double(qint64(d)) || d < low || d > high)
        return false;
    *out = int(d);
    return true;
}

} // namespace

bool matches(const FocusRule &rule, const FocusedWindow &window)
{
    // An empty appId or instance never matches, so an empty rule.app cannot match a window that
    // lacks one of them.
    const bool app = (!window.appId.isEmpty() && rule.app.compare(window.appId, Qt::CaseInsensitive) == 0)
                     || (!window.instance.isEmpty() && rule.app.compare(window.instance, Qt::CaseInsensitive) == 0);
    // An empty filter matches any title; otherwise a substring without case, so "docs" matches "My
    // Docs - Editor".
    return app && (rule.title.isEmpty() || window.title.contains(rule.title, Qt::CaseInsensitive));
}

int profileFor(const FocusRules &rules, const FocusedWindow &window)
{
    for (const FocusRule &rule : rules.rules) {
        if (matches(rule, window))
            return rule.profile;
    }
    return rules.defaultProfile;
}

QString appProblem(const QString &app)
{
    if (app.trimmed().isEmpty())
        return QStringLiteral("an application id is needed");
    if (app.size() > kMaxTextLength)
        return QStringLiteral("an application id has at most %1 characters").arg(kMaxTextLength);
    if (hasControl(app))
        return QStringLiteral("an application id holds no control characters");
    return QString();
}

// Unlike the app id, an empty title is accepted and means no filter.
QString titleProblem(const QString &title)
{
    if (title.size() > kMaxTextLength)
        return QStringLiteral("a title filter has at most %1 characters").arg(kMaxTextLength);
    if (hasControl(title))
        return QStringLiteral("a title filter holds no control characters");
    return QString();
}

void setRule(FocusRules *rules, const FocusRule &rule)
{
    for (FocusRule &r : rules->rules) {
        if (sameRule(r, rule.app, rule.title)) {
            r = rule;
            return;
        }
    }
    rules->rules << rule;
}

bool removeRule(FocusRules *rules, const QString &app, const QString *title)
{
    const qsizetype before = rules->rules.size();
    // Without a title every rule of app goes, whatever its title; with one, only the rule of that
    // exact pair, in any case.
    rules->rules.removeIf([&](const FocusRule &r) {
        return title ? sameRule(r, app, *title) : r.app.compare(app, Qt::CaseInsensitive) == 0;
    });
    return rules->rules.size() != before;
}

QByteArray toJson(const FocusRules &rules)
{
    QJsonArray list;
    for (const FocusRule &r : rules.rules) {
        QJsonObject o{{QStringLiteral("app"), r.app}, {QStringLiteral("profile"), r.profile}};
        // title is written only when set, and fromJson reads a missing title as empty, so a round
        // trip gives the same rules.
        if (!r.title.isEmpty())
            o.insert(QStringLiteral("title"), r.title);
        list.append(o);
    }
    const QJsonObject root{{QStringLiteral("automatic"), rules.automatic},
                           {QStringLiteral("default"), rules.defaultProfile},
                           {QStringLiteral("rules"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool fromJson(const QByteArray &text, FocusRules *out, QString *problem)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem = QStringLiteral("not JSON at byte %1 (%2)").arg(error.offset).arg(error.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *problem = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject root = doc.object();
    FocusRules read;
    const QJsonValue automatic = root.value(QStringLiteral("automatic"));
    if (!automatic.isUndefined()) {
        if (!automatic.isBool()) {
            *problem = QStringLiteral("\"automatic\" is not true or false");
            return false;
        }
        read.automatic = automatic.toBool();
    }
    const QJsonValue def = root.value(QStringLiteral("default"));
    // The default may be 0 (keep the current profile), while a rule's profile must be at least 1.
    if (!def.isUndefined() && !wholeNumber(def, 0, kMaxProfileNumber, &read.defaultProfile)) {
        *problem = QStringLiteral("\"default\" is no profile number");
        return false;
    }
    const QJsonValue list = root.value(QStringLiteral("rules"));
    if (!list.isUndefined() && !list.isArray()) {
        *problem = QStringLiteral("\"rules\" is not a list");
        return false;
    }
    // A missing "rules" key gives an empty array here, so a file with only "automatic" reads as
    // having no rules.
    const QJsonArray rules = list.toArray();
    if (rules.size() > kMaxRules) {
        *problem = QStringLiteral("more than %1 rules").arg(kMaxRules);
        return false;
    }
    for (qsizetype i = 0; i < rules.size(); ++i) {
        // Values are taken before the checks; an entry that is not an object reads as empty and is
        // rejected by the first check.
        const QJsonObject o = rules.at(i).toObject();
        FocusRule rule;
        const QJsonValue app = o.value(QStringLiteral("app"));
        const QJsonValue title = o.value(QStringLiteral("title"));
        rule.app = app.toString();
        rule.title = title.toString();
        QString why;
        if (!rules.at(i).isObject() || !app.isString())
            why = QStringLiteral("has no application");
        else if (!title.isUndefined() && !title.isString())
            why = QStringLiteral("has a title that is not text");
        else if (!wholeNumber(o.value(QStringLiteral("profile")), 1, kMaxProfileNumber, &rule.profile))
            why = QStringLiteral("has no profile number");
        else if (QString p = appProblem(rule.app); !p.isEmpty())
            why = p;
        else if (QString p = titleProblem(rule.title); !p.isEmpty())
            why = p;
        if (!why.isEmpty()) {
            *problem = QStringLiteral("rule %1 %2").arg(i + 1).arg(why);
            return false;
        }
        read.rules << rule;
    }
    *out = read;
    return true;
}

LoadResult load(const QString &path, FocusRules *out)
{
    LoadResult result;
    *out = FocusRules();
    QFile file(path);
    // A missing file leaves the state Missing, with *out already reset to defaults, and nothing is
    // moved.
    if (!file.exists())
        return result;
    FocusRules read;
    if (!file.open(QIODevice::ReadOnly))
        result.problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
    else if (file.size() > kMaxFileBytes)
        result.problem = QStringLiteral("is larger than %1 bytes").arg(kMaxFileBytes);
    else if (fromJson(file.readAll(), &read, &result.problem)) {
        result.state = LoadResult::State::Read;
        *out = read;
        return result;
    }
    file.close();
    result.state = LoadResult::State::Damaged;
    // Kept for the user to look at or mend; never overwritten by the next one.
    QString aside = path + QStringLiteral(".damaged");
    // Takes the first free name: path.damaged, then path.damaged.2, .3 and so on; the last name
    // tried is .damaged.999.
    for (int n = 2; QFileInfo::exists(aside) && n < 1000; ++n)
        aside = path + QStringLiteral(".damaged.%1").arg(n);
    // QFile::rename does not replace an existing file, so when that last name is taken the file
    // stays in place and keptAs stays empty.
    if (QFile::rename(path, aside))
        result.keptAs = aside;
    return result;
}

bool save(const QString &path, const FocusRules &rules, QString *error)
{
    // QSaveFile does not create the folder, so it is made first; a failure here shows up as open()
    // failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // commit() replaces path with the temporary file only after every write succeeded; an
    // uncommitted QSaveFile is discarded, leaving the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson(rules)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace focusrules
