#include "SoundBoard.h"
#include "TempModules.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

namespace {
// A short mono 16-bit PCM tone, so a player reaches its end quickly.
QByteArray wav(int milliseconds)
{
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 8) % 2 ? 4000 : -4000), pcm.data() + 2 * i);
    QByteArray out;
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    out += "RIFF"; u32(36 + pcm.size()); out += "WAVE";
    out += "fmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out += "data"; u32(pcm.size()); out += pcm;
    return out;
}

// Not made yet, or made and stopped without a source.
bool idle(const QMediaPlayer *p)
{
    return !p || (p->source().isEmpty() && p->playbackState() == QMediaPlayer::StoppedState);
}
} // namespace

class TestSoundBoard : public QObject
{
    Q_OBJECT
private slots:
    void disabledOrUnknownChangesNothing_data();
    void disabledOrUnknownChangesNothing();
    void effectPlaysFromItsFile();
    void backgroundFollowsOpeningAndLoops();
    void clearStopsTheLoopForGood();
    void clearWinsOverAPendingRestart();
    void unplayableFilesNeitherBlockNorStick();
    void playedListsWhatSoundedSinceTheLastClear();
};

void TestSoundBoard::disabledOrUnknownChangesNothing_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("index");
    QTest::newRow("disabled 4") << false << 4;
    QTest::newRow("disabled 0") << false << 0;
    QTest::newRow("index 5") << true << 5;
    QTest::newRow("index 7") << true << 7;
    QTest::newRow("index 255") << true << 255;
}

void TestSoundBoard::disabledOrUnknownChangesNothing()
{
    QFETCH(bool, enabled);
    QFETCH(int, index);
    TempModules tree{TempModules::Contents::Empty};
    for (const char *f : {"media/00.mp3", "media/01.wav", "media/02.wav", "media/03.wav", "media/04.wav"})
        tree.write(f, wav(200));
    SoundBoard board(tree.root(), nullptr);
    board.setAudioEnabled(enabled);
    board.playIndex(uchar(index));
    QCoreApplication::processEvents();
    for (int i = 0; i < SoundBoard::kPlayers; ++i)
        QVERIFY2(idle(board.player(i)), qPrintable(QString::number(i)));
    QVERIFY(board.playedSinceClear().isEmpty());
}

void TestSoundBoard::effectPlaysFromItsFile()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/04.wav", wav(2000));
    SoundBoard board(tree.root(), nullptr);
    board.playIndex(4);
    QMediaPlayer *p = board.player(4);
    QCOMPARE(p->source(), QUrl::fromLocalFile(QFileInfo(tree.path("media/04.wav")).absoluteFilePath()));
    QCOMPARE(p->playbackState(), QMediaPlayer::PlayingState);
    QTRY_VERIFY_WITH_TIMEOUT(p->position() > 0, 10000);

    // A second click starts it again from the start.
    board.playIndex(4);
    QCOMPARE(board.player(4)->playbackState(), QMediaPlayer::PlayingState);
    QVERIFY(board.player(4)->position() < 1000);
    for (int i : {0, 1, 2, 3})
        QVERIFY(idle(board.player(i)));

    // Switching sound off leaves a playing sound alone.
    board.setAudioEnabled(false);
    QVERIFY(!board.audioEnabled());
    QCOMPARE(board.player(4)->playbackState(), QMediaPlayer::PlayingState);
    board.clearAll();
    QVERIFY(idle(board.player(4)));
}

// Without any audio device the players still reach the end of their media.
void TestSoundBoard::backgroundFollowsOpeningAndLoops()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav(150));   // the content decides, not the name
    tree.write("media/01.wav", wav(150));
    SoundBoard board(tree.root(), nullptr);

    board.playIndex(1);
    QVERIFY(idle(board.player(0)));
    QTRY_VERIFY_WITH_TIMEOUT(!idle(board.player(0)), 10000);
    QCOMPARE(board.player(0)->source(), board.sourceFor(0));

    QSignalSpy ends(board.player(0), &QMediaPlayer::mediaStatusChanged);
    auto endCount = [&ends] {
        int n = 0;
        for (const QList<QVariant> &args : ends)
            n += args.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(endCount() >= 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(board.player(0)->playbackState(), QMediaPlayer::PlayingState, 10000);
}

void TestSoundBoard::clearStopsTheLoopForGood()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav(150));
    SoundBoard board(tree.root(), nullptr);
    board.playBackground();
    QSignalSpy status(board.player(0), &QMediaPlayer::mediaStatusChanged);
    QTRY_VERIFY_WITH_TIMEOUT(status.count() > 0, 10000);

    board.setAudioEnabled(false);
    board.clearAll();
    QVERIFY(idle(board.player(0)));
    QTest::qWait(600);   // several lengths of the track
    QVERIFY(idle(board.player(0)));

    board.setAudioEnabled(true);
    board.playIndex(0);
    QCOMPARE(board.player(0)->source(), board.sourceFor(0));
    QCOMPARE(board.player(0)->playbackState(), QMediaPlayer::PlayingState);
}

// The restart is queued; a clear in between must not be undone by it.
void TestSoundBoard::clearWinsOverAPendingRestart()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav(150));
    SoundBoard board(tree.root(), nullptr);
    board.playIndex(1);   // 01.wav is missing: it never ends by itself
    emit board.player(1)->mediaStatusChanged(QMediaPlayer::EndOfMedia);
    board.clearAll();
    QCoreApplication::processEvents();
    QVERIFY(idle(board.player(0)));

    emit board.player(1)->mediaStatusChanged(QMediaPlayer::EndOfMedia);
    QTRY_VERIFY(board.player(0) && board.player(0)->source() == board.sourceFor(0));
}

// A missing or broken file makes no sound and no error, and the player is
// ready again at the next clear (a failed GStreamer pipeline would otherwise
// hold every later stop for a second).
void TestSoundBoard::unplayableFilesNeitherBlockNorStick()
{
    TempModules tree{TempModules::Contents::Empty};
    QByteArray junk(4096, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) >> 3);
    tree.write("media/02.wav", junk);   // 00, 01, 03, 04 are missing
    SoundBoard board(tree.root(), nullptr);

    board.playBackground();
    for (uchar i = 1; i <= 4; ++i)
        board.playIndex(i);
    for (int i = 0; i < SoundBoard::kPlayers; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(board.player(i)->error() != QMediaPlayer::NoError, 10000);

    board.clearAll();
    for (int i = 0; i < SoundBoard::kPlayers; ++i) {
        QCOMPARE(board.player(i)->error(), QMediaPlayer::NoError);
        QVERIFY(idle(board.player(i)));
    }
    // And they play again once the files are there.
    tree.write("media/03.wav", wav(1000));
    board.playIndex(3);
    QCOMPARE(board.player(3)->playbackState(), QMediaPlayer::PlayingState);
    QTRY_VERIFY_WITH_TIMEOUT(board.player(3)->position() > 0, 10000);
}

// What the scene's tests read through the view: refused requests do not count,
// a clear starts afresh, and the record stays small.
void TestSoundBoard::playedListsWhatSoundedSinceTheLastClear()
{
    TempModules tree{TempModules::Contents::Empty};
    for (const char *f : {"media/00.mp3", "media/01.wav", "media/02.wav", "media/03.wav", "media/04.wav"})
        tree.write(f, wav(100));
    SoundBoard board(tree.root(), nullptr);
    board.playIndex(4);
    board.playIndex(0);
    board.playIndex(9);
    board.setAudioEnabled(false);
    board.playIndex(3);
    board.setAudioEnabled(true);
    board.playIndex(2);
    QCOMPARE(board.playedSinceClear(), (QList<int>{4, 0, 2}));

    board.clearAll();
    QVERIFY(board.playedSinceClear().isEmpty());
    for (int i = 0; i < SoundBoard::kPlayedKept + 3; ++i)
        board.playIndex(uchar(1 + i % 4));
    const QList<int> played = board.playedSinceClear();
    QCOMPARE(played.size(), SoundBoard::kPlayedKept);
    QCOMPARE(played.last(), 1 + (SoundBoard::kPlayedKept + 2) % 4);
    board.clearAll();
}

QTEST_MAIN(TestSoundBoard)
#include "tst_sound_board.moc"
