// The result line's sentence for each way a change can end, in English and
// in a translated pack: it names the profile and what happened.
#include "ApplyResult.h"
#include "LanguagePacks.h"
#include "ProfileWriter.h"

#include <QtTest>

// Each row sets one ChangeKind and one outcome word; sentences() turns the word into the
// WriteOutcome's flags and checks the English sentence, then the German one built from the pack.
class TestOutcomeText : public QObject
{
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
};

void TestOutcomeText::sentences_data()
{
    // Stored as int so the rows can stream it; sentences() casts it back to ChangeKind.
    QTest::addColumn<int>("kind");       // ChangeKind
    QTest::addColumn<QString>("how");    // sent, away, busy, refused, unsaved, nothing
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    const int apply = int(ChangeKind::Apply), replace = int(ChangeKind::Replace), reset = int(ChangeKind::Reset),
              undo = int(ChangeKind::Undo), owed = int(ChangeKind::Owed);
    QTest::newRow("apply sent") << apply << "sent" << "Saved to P03 and sent to the keyboard."
                                << "In P03 gespeichert und an die Tastatur gesendet.";
    QTest::newRow("apply away") << apply << "away"
                                << "Saved to P03. The keyboard is not connected: it gets these changes when it is plugged in."
                                << "In P03 gespeichert. Die Tastatur ist nicht verbunden: Sie erhält diese Änderungen, sobald sie eingesteckt ist.";
    QTest::newRow("load sent") << replace << "sent" << "P03 replaced by myprof.pf and sent to the keyboard."
                               << "P03 durch myprof.pf ersetzt und an die Tastatur gesendet.";
    QTest::newRow("load refused") << replace << "refused" << "myprof.pf could not be read: P03 is kept as it was."
                                  << "myprof.pf konnte nicht gelesen werden: P03 bleibt unverändert.";
    QTest::newRow("reset busy") << reset << "busy"
                                << "P03 reset to the factory settings, but the keyboard was busy: it gets this at the next connection."
                                << "P03 auf die Werkseinstellungen zurückgesetzt, aber die Tastatur war beschäftigt: Sie erhält es bei der nächsten Verbindung.";
    // The English sentence shows the "color" page as COLOR; the German one takes the page's name
    // from the pages map that sentences() builds from the pack.
    QTest::newRow("undo sent") << undo << "sent" << "Undone on P03: COLOR and sent to the keyboard."
                               << "Auf P03 rückgängig gemacht: FARBE und an die Tastatur gesendet.";
    // "nothing" leaves both areas and pages empty, so the sentence stops after the profile's name.
    QTest::newRow("undo of nothing that differs") << undo << "nothing" << "Undone on P03."
                                                  << "Auf P03 rückgängig gemacht.";
    // profilesSent {0, 2} is listed as "P01, P03": each index plus one, in two digits.
    QTest::newRow("owed delivered") << owed << "sent"
                                    << "Keyboard connected. The changes made to P01, P03 while it was away were sent."
                                    << "Tastatur verbunden. Die Änderungen an P01, P03 aus der Zeit ohne sie wurden gesendet.";
    // "unsaved" means delivered but not saved, so the sentence starts with the sending and names
    // notSaved's path.
    QTest::newRow("nowhere to write") << apply << "unsaved"
                                      << "Sent to the keyboard, but not saved to P03: /ro/p3.bin cannot be written."
                                      << "An die Tastatur gesendet, aber nicht in P03 gespeichert: /ro/p3.bin kann nicht geschrieben werden.";
}

void TestOutcomeText::sentences()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    QFETCH(QString, english);
    QFETCH(QString, german);
    WriteOutcome o;
    o.kind = ChangeKind(kind);
    // A zero-based index: 2 appears as P03 in every expected sentence.
    o.profile = 2;
    o.source = QStringLiteral("myprof.pf");
    o.areas = how == QLatin1String("nothing") ? QStringList() : QStringList{QStringLiteral("palette")};
    o.pages = how == QLatin1String("nothing") ? QStringList() : QStringList{QStringLiteral("color")};
    // Delivered holds for "unsaved" too; only saved tells the two apart.
    o.delivered = how == QLatin1String("sent") || how == QLatin1String("unsaved");
    o.busy = how == QLatin1String("busy");
    o.refused = how == QLatin1String("refused");
    o.saved = how != QLatin1String("unsaved");
    // Set in every row, but the expected sentences name this path only in the row where saved is
    // false.
    o.notSaved = QStringLiteral("/ro/p3.bin");
    // Only the Owed row's sentences list these profiles.
    o.profilesSent = {0, 2};
    // "away" is the only word that reports the keyboard as not found.
    const auto keyboard = how == QLatin1String("away") ? KeyboardStatus::State::NotFound
                                                       : KeyboardStatus::State::Connected;
    QCOMPARE(outcomeText(o, keyboard), english);

    const LanguagePack pack = readLanguagePack(QStringLiteral(KORVAN_SOURCE_MODULES), QStringLiteral("042000"));
    // The page's translated name is pack string 76; the undo row expects it as FARBE.
    const QHash<QString, QString> pages{{QStringLiteral("color"), pack.strings.value(76)}};
    QCOMPARE(outcomeText(o, keyboard, pack.status, pages), german);
}

QTEST_MAIN(TestOutcomeText)
#include "tst_outcome_text.moc"
