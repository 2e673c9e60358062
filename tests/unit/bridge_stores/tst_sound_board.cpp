#include "SoundBoard.h"
#include "SoundPlayers.h"
#include "TempModules.h"

#include <QGuiApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <thread>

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

// Not made yet, or made and stopped.
bool idle(const QMediaPlayer *p)
{
    return !p || p->playbackState() == QMediaPlayer::StoppedState;
}
} // namespace

class TestSoundBoard : public QObject
{
    Q_OBJECT
private slots:
    void disabledOrUnknownChangesNothing_data();
    void disabledOrUnknownChangesNothing();
    void requestsNeverWaitForTheBackEnd();
    void backgroundFollowsTheOpeningOnTheAudioThread();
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
    int made = 0;
    board.inspect([&made](SoundPlayers &p) {
        for (int i = 0; i < SoundPlayers::kPlayers; ++i)
            made += !idle(p.player(i));
    });
    QCOMPARE(made, 0);
    QVERIFY(board.playedSinceClear().isEmpty());
}

// The window's thread only posts: with the audio thread held (as a GStreamer
// lock once held it), every request returns, and they play in order once it
// is free again.
void TestSoundBoard::requestsNeverWaitForTheBackEnd()
{
    TempModules tree{TempModules::Contents::Empty};
    for (const char *f : {"media/00.mp3", "media/01.wav", "media/02.wav", "media/03.wav", "media/04.wav"})
        tree.write(f, wav(2000));
    SoundBoard board(tree.root(), nullptr);

    QSemaphore gate, requestsDone;
    auto *onAudio = new QObject;
    onAudio->moveToThread(board.audioThread());
    QMetaObject::invokeMethod(onAudio, [&gate, onAudio] {
        gate.acquire();
        onAudio->deleteLater();
    }, Qt::QueuedConnection);
    // Frees the audio thread once the requests are made, or after a while in
    // any case, so a request that waits shows as a failure instead of a hang.
    std::atomic<bool> freedByWatchdog{false};
    std::thread watchdog([&] {
        if (!requestsDone.tryAcquire(1, 10000))
            freedByWatchdog = true;
        gate.release();
    });
    for (int round = 0; round < 100; ++round) {
        board.playIndex(uchar(1 + round % 4));
        board.playIndex(0);
        board.clearAll();
    }
    board.playIndex(2);
    const bool returnedWhileHeld = !freedByWatchdog;
    requestsDone.release();
    watchdog.join();
    QVERIFY2(returnedWhileHeld, "a request waited for the audio thread");

    QTRY_VERIFY_WITH_TIMEOUT(
        [&board] {
            bool playing = false;
            board.inspect([&playing, &board](SoundPlayers &p) {
                const QMediaPlayer *effect = p.player(2);
                playing = effect && effect->thread() == board.audioThread()
                          && effect->source() == board.sourceFor(2) && effect->position() > 0;
                for (int i : {0, 1, 3, 4})
                    playing = playing && idle(p.player(i));
            });
            return playing;
        }(),
        10000);
    board.playIndex(4);
    board.inspect([&board](SoundPlayers &p) {
        QCOMPARE(p.player(4)->source(), board.sourceFor(4));
    });
}

// On the audio thread too, the background starts when the opening sound ends.
void TestSoundBoard::backgroundFollowsTheOpeningOnTheAudioThread()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav(150));
    tree.write("media/01.wav", wav(150));
    SoundBoard board(tree.root(), nullptr);
    board.playIndex(1);
    const auto backgroundStarted = [&board] {
        bool started = false;
        board.inspect([&started, &board](SoundPlayers &p) {
            started = p.player(0) && p.player(0)->source() == board.sourceFor(0);
        });
        return started;
    };
    QTRY_VERIFY_WITH_TIMEOUT(backgroundStarted(), 10000);
}

void TestSoundBoard::effectPlaysFromItsFile()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/04.wav", wav(2000));
    SoundPlayers board(tree.root());
    board.playEffect(4);
    QMediaPlayer *p = board.player(4);
    QCOMPARE(p->source(), QUrl::fromLocalFile(QFileInfo(tree.path("media/04.wav")).absoluteFilePath()));
    QCOMPARE(p->playbackState(), QMediaPlayer::PlayingState);
    QTRY_VERIFY_WITH_TIMEOUT(p->position() > 0, 10000);

    // A second click starts it again from the start, on the same player and
    // source: GStreamer's parser is not run again (it once locked up there).
    QSignalSpy resourced(p, &QMediaPlayer::sourceChanged);
    board.playEffect(4);
    QCOMPARE(board.player(4), p);
    QCOMPARE(p->playbackState(), QMediaPlayer::PlayingState);
    QVERIFY(p->position() < 1000);
    board.clearAll();
    board.playEffect(4);
    QCOMPARE(p->playbackState(), QMediaPlayer::PlayingState);
    QCOMPARE(resourced.count(), 0);
    for (int i : {0, 1, 2, 3})
        QVERIFY(idle(board.player(i)));

    board.clearAll();
    QVERIFY(idle(board.player(4)));
}

// Without any audio device the players still reach the end of their media.
void TestSoundBoard::backgroundFollowsOpeningAndLoops()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav(150));   // the content decides, not the name
    tree.write("media/01.wav", wav(150));
    SoundPlayers board(tree.root());

    board.playEffect(1);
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
    SoundPlayers board(tree.root());
    board.playBackground();
    QSignalSpy status(board.player(0), &QMediaPlayer::mediaStatusChanged);
    QTRY_VERIFY_WITH_TIMEOUT(status.count() > 0, 10000);

    board.clearAll();
    QVERIFY(idle(board.player(0)));
    QTest::qWait(600);   // several lengths of the track
    QVERIFY(idle(board.player(0)));

    board.playBackground();
    QCOMPARE(board.player(0)->source(), board.sourceFor(0));
    QCOMPARE(board.player(0)->playbackState(), QMediaPlayer::PlayingState);
}

// The restart is queued; a clear in between must not be undone by it.
void TestSoundBoard::clearWinsOverAPendingRestart()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav(150));
    SoundPlayers board(tree.root());
    board.playEffect(1);   // 01.wav is missing: it never ends by itself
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
    SoundPlayers board(tree.root());

    board.playBackground();
    for (uchar i = 1; i <= 4; ++i)
        board.playEffect(i);
    for (int i = 0; i < SoundPlayers::kPlayers; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(board.player(i)->error() != QMediaPlayer::NoError, 10000);

    board.clearAll();
    for (int i = 0; i < SoundPlayers::kPlayers; ++i) {
        QCOMPARE(board.player(i)->error(), QMediaPlayer::NoError);
        QVERIFY(idle(board.player(i)));
    }
    // And they play again once the files are there.
    tree.write("media/03.wav", wav(1000));
    board.playEffect(3);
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
