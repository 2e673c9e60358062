#include "ProfileFollower.h"

#include <QSignalSpy>
#include <QTest>

// The program as the follower sees it: edits pending or not, the active
// profile, and every switch it was asked for.
struct Program
{
    QString pending;
    int active = 1;
    bool busy = false;
    QList<int> switches;
    // Runs inside a switch, as events do while the link waits.
    std::function<void()> during;
    bool inSwitch = false;

    ProfileFollower::Host host()
    {
        ProfileFollower::Host h;
        h.pendingEdits = [this] { return pending; };
        h.activeProfile = [this] { return active; };
        h.activate = [this](int profile, QString *) {
            // The link takes one operation at a time, as ConfigService does.
            if (busy || inSwitch)
                return ProfileFollower::Host::Result::Busy;
            switches << profile;
            active = profile;
            inSwitch = true;
            if (during)
                std::exchange(during, nullptr)();
            inSwitch = false;
            return ProfileFollower::Host::Result::Done;
        };
        return h;
    }
};

class TestFocusFollower : public QObject
{
    Q_OBJECT

private:
    static FocusedWindow app(const QString &id, qint64 pid = 0, const QString &title = QString())
    {
        FocusedWindow w;
        w.appId = id;
        w.pid = pid;
        w.title = title;
        return w;
    }
    static FocusRules rules(int defaultProfile = 0)
    {
        FocusRules r;
        r.rules = {{QStringLiteral("firefox"), QString(), 3}, {QStringLiteral("xterm"), QString(), 2}};
        r.defaultProfile = defaultProfile;
        return r;
    }

private slots:
    void switchesOncePerChange()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules());
        QSignalSpy followed(&follower, &ProfileFollower::followed);
        follower.focusChanged(app(QStringLiteral("firefox")));
        follower.focusChanged(app(QStringLiteral("Firefox"), 0, QStringLiteral("another tab")));
        follower.focusChanged(app(QStringLiteral("gimp")));      // no rule: keep
        follower.focusChanged(app(QStringLiteral("xterm")));
        QCOMPARE(program.switches, (QList<int>{3, 2}));
        QCOMPARE(followed.size(), 2);
        QCOMPARE(followed.at(0).at(0).toString(), QStringLiteral("firefox"));
        QCOMPARE(followed.at(0).at(1).toUInt(), 3u);
    }

    void ownWindowChangesNothing()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules(1));
        follower.setOwn(4242, {QStringLiteral("org.korvan.Config"), QStringLiteral("korvan-config")});
        follower.focusChanged(app(QStringLiteral("firefox")));
        // The user opens our window and picks another profile there.
        program.active = 5;
        follower.focusChanged(app(QStringLiteral("Korvan-config"), 4242));
        follower.focusChanged(app(QStringLiteral("org.korvan.Config")));
        follower.focusChanged(app(QStringLiteral("anything"), 4242));
        // No window in front (the desktop): nothing either.
        follower.focusChanged(FocusedWindow());
        QCOMPARE(program.switches, QList<int>{3});
        QCOMPARE(program.active, 5);
    }

    void pendingEditsHoldTheSwitch()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules());
        QSignalSpy waiting(&follower, &ProfileFollower::waitingChanged);
        program.pending = QStringLiteral("lighting");
        follower.focusChanged(app(QStringLiteral("firefox")));
        QVERIFY(program.switches.isEmpty());
        QCOMPARE(follower.waitingApp(), QStringLiteral("firefox"));
        QCOMPARE(follower.waitingProfile(), 3);
        // The latest application in front decides what waits.
        follower.focusChanged(app(QStringLiteral("xterm")));
        QCOMPARE(follower.waitingProfile(), 2);
        // Our own window (where the edits get applied) keeps it waiting,
        // and so does the moment without any window between two.
        follower.setOwn(1, {QStringLiteral("korvan-config")});
        follower.focusChanged(FocusedWindow());
        follower.focusChanged(app(QStringLiteral("korvan-config")));
        QCOMPARE(follower.waitingProfile(), 2);
        // An edit changed but some remain: still waiting.
        program.pending = QStringLiteral("keys");
        follower.retry();
        QVERIFY(program.switches.isEmpty());
        program.pending.clear();
        follower.retry();
        QCOMPARE(program.switches, QList<int>{2});
        QCOMPARE(follower.waitingProfile(), 0);
        QVERIFY(waiting.size() >= 3);
    }

    void noLongerDueIsNotSent()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules());
        program.pending = QStringLiteral("lighting");
        follower.focusChanged(app(QStringLiteral("firefox")));
        // Back to an application without rule (keep): nothing is due any more.
        follower.focusChanged(app(QStringLiteral("gimp")));
        QCOMPARE(follower.waitingProfile(), 0);
        program.pending.clear();
        follower.retry();
        QVERIFY(program.switches.isEmpty());
        // Turned off while waiting: nothing goes out either.
        program.pending = QStringLiteral("lighting");
        follower.focusChanged(app(QStringLiteral("xterm")));
        QCOMPARE(follower.waitingProfile(), 2);
        FocusRules off = rules();
        off.automatic = false;
        follower.setRules(off);
        program.pending.clear();
        follower.retry();
        follower.focusChanged(app(QStringLiteral("firefox")));
        QVERIFY(program.switches.isEmpty());
    }

    // A focus change that arrives while a switch waits for the link is
    // followed once that switch is done, not lost.
    void focusChangeDuringASwitchIsFollowed()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules());
        QSignalSpy followed(&follower, &ProfileFollower::followed);
        program.during = [&] { follower.focusChanged(app(QStringLiteral("xterm"))); };
        follower.focusChanged(app(QStringLiteral("firefox")));
        QCOMPARE(program.switches, (QList<int>{3, 2}));
        QCOMPARE(followed.size(), 2);
        QCOMPARE(followed.at(1).at(0).toString(), QStringLiteral("xterm"));
        // An edit made meanwhile holds the next one, and says so.
        QSignalSpy waiting(&follower, &ProfileFollower::waitingChanged);
        program.during = [&] {
            program.pending = QStringLiteral("keys");
            follower.focusChanged(app(QStringLiteral("firefox")));
        };
        follower.focusChanged(app(QStringLiteral("gimp")));   // keep: nothing sent
        QCOMPARE(program.switches, (QList<int>{3, 2}));
        program.pending.clear();
        program.during = nullptr;
        FocusRules withDefault = rules(4);
        follower.setRules(withDefault);
        program.during = [&] {
            program.pending = QStringLiteral("keys");
            follower.focusChanged(app(QStringLiteral("firefox")));
        };
        follower.focusChanged(app(QStringLiteral("gimp")));   // default P04, then firefox in its middle
        QCOMPARE(program.switches, (QList<int>{3, 2, 4}));
        QCOMPARE(follower.waitingProfile(), 3);
        QCOMPARE(waiting.size(), 1);
    }

    // Due while the link was busy, then held for edits: the window is told.
    void heldAfterBusyIsShown()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules());
        QSignalSpy waiting(&follower, &ProfileFollower::waitingChanged);
        program.busy = true;
        follower.focusChanged(app(QStringLiteral("firefox")));
        QCOMPARE(follower.waitingProfile(), 0);
        QCOMPARE(waiting.size(), 0);
        program.busy = false;
        program.pending = QStringLiteral("lighting");
        follower.retry();
        QCOMPARE(follower.waitingProfile(), 3);
        QCOMPARE(waiting.size(), 1);
        program.pending.clear();
        follower.retry();
        QCOMPARE(program.switches, QList<int>{3});
        QCOMPARE(waiting.size(), 2);
    }

    void busyLinkIsTriedAgain()
    {
        Program program;
        ProfileFollower follower(program.host());
        follower.setRules(rules());
        QSignalSpy busy(&follower, &ProfileFollower::busy);
        program.busy = true;
        follower.focusChanged(app(QStringLiteral("firefox")));
        QCOMPARE(busy.size(), 1);
        QVERIFY(program.switches.isEmpty());
        program.busy = false;
        follower.retry();
        QCOMPARE(program.switches, QList<int>{3});
        follower.retry();
        QCOMPARE(program.switches, QList<int>{3});
    }
};

QTEST_GUILESS_MAIN(TestFocusFollower)
#include "tst_focus_follower.moc"
