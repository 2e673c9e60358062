/*
 * Checks how focus rules pick a profile for the window in front, how rules are edited and
 * validated, how they survive a trip through a JSON file, and which focus source a session gets.
 * profileFor takes the first rule, in list order, whose application equals the window's appId or
 * instance regardless of case and whose title, if set, occurs in the window title regardless of
 * case. Without a match the default profile applies, with 0 meaning keep the current one. save and
 * load run against temporary folders, including damaged files that load moves aside and a folder
 * that refuses writes. chooseFocusSource is fed plain session values, so no desktop is needed.
 */
#include "FocusRules.h"
#include "FocusSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFocusRules : public QObject
{
    Q_OBJECT

private:
    static FocusedWindow window(const QString &appId, const QString &instance, const QString &title)
    {
        FocusedWindow w;
        w.appId = appId;
        w.instance = instance;
        w.title = title;
        return w;
    }

    // Order matters here: the firefox rule with a title comes before the plain Firefox rule, so it
    // is tried first. Several applications are written in a case that differs from the windows in
    // the rows below.
    static FocusRules sample()
    {
        FocusRules r;
        r.rules = {{QStringLiteral("firefox"), QStringLiteral("YouTube"), 5},
                   {QStringLiteral("Firefox"), QString(), 3},
                   {QStringLiteral("steam_app_570"), QString(), 2},
                   {QStringLiteral("xterm"), QString(), 4}};
        return r;
    }

private slots:
    void picksTheFirstMatchingRule_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("defaultProfile");
        QTest::addColumn<int>("expected");
        // The title rule comes first and wins only where the title holds it.
        QTest::newRow("title rule") << "firefox" << "" << "Music - youtube - Mozilla" << 0 << 5;
        QTest::newRow("title absent") << "firefox" << "" << "Mozilla Firefox" << 0 << 3;
        QTest::newRow("any case") << "FIREFOX" << "" << "" << 0 << 3;
        // X11: the class or the instance names the application.
        QTest::newRow("x11 instance") << "XTerm" << "xterm" << "bash" << 0 << 4;
        QTest::newRow("x11 class") << "Steam_App_570" << "steam_app_570" << "" << 0 << 2;
        // The application must match whole, so "fire" does not match "firefox".
        QTest::newRow("no substring of app") << "fire" << "" << "" << 0 << 0;
        QTest::newRow("no rule: keep") << "gimp" << "" << "" << 0 << 0;
        QTest::newRow("no rule: default") << "gimp" << "" << "" << 1 << 1;
        // A window with no id matches nothing and falls to the default.
        QTest::newRow("empty window") << "" << "" << "" << 6 << 6;
    }
    void picksTheFirstMatchingRule()
    {
        QFETCH(QString, appId);
        QFETCH(QString, instance);
        QFETCH(QString, title);
        QFETCH(int, defaultProfile);
        QFETCH(int, expected);
        FocusRules rules = sample();
        rules.defaultProfile = defaultProfile;
        QCOMPARE(focusrules::profileFor(rules, window(appId, instance, title)), expected);
    }

    void setAndRemoveKeepOrder()
    {
        FocusRules rules = sample();
        // The same application and title: replaced in place, precedence kept.
        focusrules::setRule(&rules, {QStringLiteral("FIREFOX"), QStringLiteral("youtube"), 1});
        QCOMPARE(rules.rules.size(), 4);
        QCOMPARE(rules.rules.at(0).profile, 1);
        // An application without a rule is appended at the end, so it is tried last.
        focusrules::setRule(&rules, {QStringLiteral("gimp"), QString(), 2});
        QCOMPARE(rules.rules.last().app, QStringLiteral("gimp"));
        // Removing an application drops its rules with and without titles.
        QVERIFY(focusrules::removeRule(&rules, QStringLiteral("firefox")));
        QCOMPARE(rules.rules.size(), 3);
        QCOMPARE(rules.rules.at(0).app, QStringLiteral("steam_app_570"));
        // Nothing left to remove returns false.
        QVERIFY(!focusrules::removeRule(&rules, QStringLiteral("firefox")));
    }

    void refusesBadText_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<bool>("ok");
        // Each text is checked both as an application and as a title.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("control") << "fire\nfox" << false;
        QTest::newRow("1 MB") << QString(1024 * 1024, QLatin1Char('a')) << false;
        // Exactly kMaxTextLength characters is accepted, so the bound is inclusive.
        QTest::newRow("longest") << QString(focusrules::kMaxTextLength, QLatin1Char('a')) << true;
        QTest::newRow("reverse domain") << "org.mozilla.firefox" << true;
    }
    void refusesBadText()
    {
        QFETCH(QString, app);
        QFETCH(bool, ok);
        QCOMPARE(focusrules::appProblem(app).isEmpty(), ok);
        // A title may be empty or blank, since a rule need not have one. Those rows therefore pass
        // as titles while failing as applications.
        QCOMPARE(focusrules::titleProblem(app).isEmpty(), ok || app.trimmed().isEmpty());
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        // The setting folder does not exist in the fresh temporary folder, so save must create it.
        const QString path = dir.filePath(QStringLiteral("setting/profile-rules.json"));
        FocusRules rules = sample();
        rules.defaultProfile = 2;
        rules.automatic = false;
        // Non-ASCII application and title text must come back unchanged.
        rules.rules << FocusRule{QStringLiteral("Ünïcode · 游戏"), QStringLiteral("タイトル"), 7};
        QVERIFY(focusrules::save(path, rules));
        FocusRules back;
        QCOMPARE(focusrules::load(path, &back).state, focusrules::LoadResult::State::Read);
        QCOMPARE(back, rules);
        // Written whole through a temporary file: nothing else is left beside it.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("setting"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("profile-rules.json")});
    }

    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        FocusRules rules = sample();
        // rules starts filled, so the comparison below shows that load resets it rather than
        // leaving it untouched.
        const auto result = focusrules::load(dir.filePath(QStringLiteral("none.json")), &rules);
        QCOMPARE(result.state, focusrules::LoadResult::State::Missing);
        QCOMPARE(rules, FocusRules());
    }

    void damagedFileIsKeptAside_data()
    {
        // Rows cover broken syntax, wrong JSON types and values out of range; each must count as
        // damaged.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("{\"rules\": [{\"app\": \"firefox\", \"prof");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage", 12);
        QTest::newRow("profile as text") << QByteArray("{\"rules\": [{\"app\": \"a\", \"profile\": \"3\"}]}");
        QTest::newRow("fractional profile") << QByteArray("{\"rules\": [{\"app\": \"a\", \"profile\": 2.5}]}");
        QTest::newRow("profile 0") << QByteArray("{\"rules\": [{\"app\": \"a\", \"profile\": 0}]}");
        QTest::newRow("empty app") << QByteArray("{\"rules\": [{\"app\": \"\", \"profile\": 1}]}");
        QTest::newRow("default too big") << QByteArray("{\"default\": 1e9, \"rules\": []}");
        QTest::newRow("automatic as text") << QByteArray("{\"automatic\": \"yes\"}");
        QTest::newRow("rules not a list") << QByteArray("{\"rules\": {\"app\": \"a\"}}");
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("profile-rules.json"));
        // Both rounds use the same path, so the second damaged file must be kept beside the first
        // copy rather than over it.
        for (int round = 1; round <= 2; ++round) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            FocusRules rules = sample();
            const auto result = focusrules::load(path, &rules);
            QCOMPARE(result.state, focusrules::LoadResult::State::Damaged);
            QVERIFY(!result.problem.isEmpty());
            // A damaged file leaves defaults, not the sample rules passed in.
            QCOMPARE(rules, FocusRules());
            // The damaged file is moved away, not copied, so the next load sees no file.
            QVERIFY(!QFile::exists(path));
            // The second damaged file does not replace the first one kept.
            QCOMPARE(result.keptAs, round == 1 ? path + QStringLiteral(".damaged") : path + QStringLiteral(".damaged.2"));
            QFile kept(result.keptAs);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), content);
        }
    }

    void unwritableFolderKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("profile-rules.json"));
        QVERIFY(focusrules::save(path, sample()));
        // The owner can still list and enter the folder but cannot create files in it, so save
        // cannot write its temporary file.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        FocusRules changed;
        QString error;
        const bool saved = focusrules::save(path, changed, &error);
        // Write permission is restored before any check, so a skip or failure still lets
        // QTemporaryDir remove the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A user who can write despite the permissions would make this test meaningless, so it is
        // skipped.
        if (saved)
            QSKIP("this user writes into read-only folders (root)");
        QVERIFY(!error.isEmpty());
        FocusRules back;
        // The file saved first must still hold the sample rules after the failed save.
        focusrules::load(path, &back);
        QCOMPARE(back, sample());
    }

    void choosesTheSourceBySession_data()
    {
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("wlr");
        QTest::addColumn<int>("kind");
        using K = FocusSourceKind;
        QTest::newRow("x11") << "x11" << "" << ":0" << "XFCE" << false << int(K::X11);
        QTest::newRow("x11 no session type") << "" << "" << ":1" << "" << false << int(K::X11);
        QTest::newRow("plasma wayland") << "wayland" << "wayland-0" << ":0" << "KDE" << false << int(K::KWin);
        // A KDE desktop gets KWin on X11 as well as on Wayland.
        QTest::newRow("plasma x11") << "x11" << "" << ":0" << "KDE" << false << int(K::KWin);
        // A desktop value that lists GNOME among other names still picks Gnome.
        QTest::newRow("ubuntu gnome") << "wayland" << "wayland-0" << ":0" << "ubuntu:GNOME" << false << int(K::Gnome);
        QTest::newRow("sway") << "wayland" << "wayland-1" << "" << "sway" << true << int(K::Wlr);
        // XWayland's DISPLAY does not see the Wayland windows.
        QTest::newRow("wayland without wlr") << "wayland" << "wayland-0" << ":0" << "" << false << int(K::None);
        QTest::newRow("nothing") << "tty" << "" << "" << "" << false << int(K::None);
    }
    void choosesTheSourceBySession()
    {
        QFETCH(QString, sessionType);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(QString, desktop);
        QFETCH(bool, wlr);
        QFETCH(int, kind);
        const FocusSession s{sessionType, waylandDisplay, display, desktop, wlr};
        const FocusSourceChoice choice = chooseFocusSource(s);
        QCOMPARE(int(choice.kind), kind);
        // Every choice, None included, must carry a reason.
        QVERIFY(!choice.reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFocusRules)
#include "tst_focus_rules.moc"
