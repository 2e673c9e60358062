// The window's status line and the tray's tool tip when several things are
// the matter at once: each sentence once, in its place, no stray spaces.
#include "StatusLine.h"

#include <QtTest>

namespace {
// Short markers with their %1 and %2 kept, so an expected sentence shows which entry was used and
// which arguments filled it.
const QHash<QString, QString> kPack{
    {QStringLiteral("installationDamaged"), QStringLiteral("DMG")},
    {QStringLiteral("filesReadOnly"), QStringLiteral("RO(%1)")},
    {QStringLiteral("unsentSetAside"), QStringLiteral("US(%1,%2)")},
};
} // namespace

class TestStatusLine : public QObject
{
    Q_OBJECT
private slots:
    void composed_data()
    {
        // Stored as int and cast back to KeyboardStatus::State in composed().
        QTest::addColumn<int>("keyboard");       // KeyboardStatus::State
        QTest::addColumn<bool>("captureFails");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("setAside");
        // The window line's sentences in order: kb(keyboard), cap(ture), dmg, ro, us.
        QTest::addColumn<QStringList>("line");
        const int connected = int(KeyboardStatus::State::Connected),
                  notFound = int(KeyboardStatus::State::NotFound), unknown = int(KeyboardStatus::State::Unknown);
        QTest::newRow("all well") << connected << false << false << false << false << QStringList{};
        QTest::newRow("no keyboard") << notFound << false << false << false << false << QStringList{"kb"};
        QTest::newRow("damaged alone") << connected << false << true << false << false << QStringList{"dmg"};
        QTest::newRow("capture alone") << connected << true << false << false << false << QStringList{"cap"};
        // An Unknown keyboard, before any scan, adds no sentence of its own.
        QTest::newRow("set aside before the first scan")
            << unknown << false << false << false << true << QStringList{"us"};
        // The line's order is ro, dmg, kb, cap, us, not the order of the columns.
        QTest::newRow("everything") << notFound << true << true << true << true
                                    << QStringList{"ro", "dmg", "kb", "cap", "us"};
    }

    void composed()
    {
        QFETCH(int, keyboard);
        QFETCH(bool, captureFails);
        QFETCH(bool, damaged);
        QFETCH(bool, readOnly);
        QFETCH(bool, setAside);
        QFETCH(QStringList, line);

        KeyboardStatus found;
        found.state = KeyboardStatus::State(keyboard);
        InputSourceStatus input;
        // A capture failure is set up as an Evdev source whose access failed, with an error text.
        if (captureFails) {
            input.kind = InputSourceKind::Evdev;
            input.access = InputSourceStatus::Access::Failed;
            input.error = QStringLiteral("no such device");
        }
        FileTrouble files;
        files.installationDamaged = damaged;
        if (readOnly)
            files.unwritableFolder = QStringLiteral("/ro/setting");
        if (setAside)
            files.unsentSetAside = QStringLiteral("bad size");

        // The keyboard and capture sentences come from the objects' own windowText, so only the
        // file sentences are spelled out, with their arguments filled in; composeStatus supplies
        // the set-aside file's path as the second argument.
        const QHash<QString, QString> sentence{
            {"kb", found.windowText(kPack)},
            {"cap", input.windowText(kPack)},
            {"dmg", QStringLiteral("DMG")},
            {"ro", QStringLiteral("RO(/ro/setting)")},
            {"us", QStringLiteral("US(bad size,setting/unsent.bin.damaged)")},
        };
        QStringList expectedLine;
        for (const QString &part : line) {
            // Stops a row from naming a part whose sentence is empty, which would leave a gap or a
            // stray space in the joined line.
            QVERIFY2(!sentence.value(part).isEmpty(), qPrintable(part));
            expectedLine << sentence.value(part);
        }
        // The tool tip: the keyboard's, then one line each, in a fixed order.
        QString expectedTip = found.toolTip(kPack);
        // The tip uses the capture status's text, not its window text.
        if (captureFails)
            expectedTip += QLatin1Char('\n') + input.text(kPack);
        // The tip's order is dmg, ro, us, unlike the window line, where ro comes first.
        for (const auto &[on, part] : {std::pair{damaged, "dmg"}, {readOnly, "ro"}, {setAside, "us"}}) {
            if (on)
                expectedTip += QLatin1Char('\n') + sentence.value(QLatin1String(part));
        }

        const StatusLines shown = composeStatus(found, input, files, kPack);
        // With no parts the join gives an empty string, so a calm line must be empty, not a space.
        QCOMPARE(shown.line, expectedLine.join(QLatin1Char(' ')));
        QCOMPARE(shown.toolTip, expectedTip);
    }
};

QTEST_GUILESS_MAIN(TestStatusLine)
#include "tst_status_line.moc"
