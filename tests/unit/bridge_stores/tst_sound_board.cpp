#include "SoundBoard.h"
#include "SoundPlayers.h"
#include "TempModules.h"
#include "WavFiles.h"

#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {
const char *const kAllFiles[] = {"media/00.mp3", "media/01.wav", "media/02.wav", "media/03.wav", "media/04.wav"};

// Which sound numbers sound now.
QList<int> sounding(const SoundPlayers &p)
{
    QList<int> out;
    for (int i = 0; i < SoundPlayers::kPlayers; ++i)
        if (p.isPlaying(i))
            out << i;
    return out;
}
} // namespace

// Runs under tests/support/with-pulse: a sound server whose output is a null
// sink, so sounds play in real time and end. Qt Multimedia reaches it through
// its PulseAudio back-end (packages pulseaudio and pulseaudio-utils for the
// server and pactl); no media framework is loaded.
class TestSoundBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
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

void TestSoundBoard::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"), "run under tests/support/with-pulse");
    QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(), "the sound server offers no output");
}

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
    for (const char *f : kAllFiles)
        tree.write(f, wav::tone(200));
    SoundBoard board(tree.root(), nullptr);
    board.setAudioEnabled(enabled);
    board.playIndex(uchar(index));
    int touched = 0;
    board.inspect([&touched](SoundPlayers &p) {
        for (int i = 0; i < SoundPlayers::kPlayers; ++i)
            touched += p.isPlaying(i) || !p.loadedSource(i).isEmpty();
    });
    QCOMPARE(touched, 0);
    QVERIFY(board.playedSinceClear().isEmpty());
}

// The window's thread only posts: with the audio thread held (as a GStreamer
// lock once held it), every request returns, and they play in order once it
// is free again.
void TestSoundBoard::requestsNeverWaitForTheBackEnd()
{
    TempModules tree{TempModules::Contents::Empty};
    for (const char *f : kAllFiles)
        tree.write(f, wav::tone(2000));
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
                playing = p.thread() == board.audioThread() && sounding(p) == QList<int>{2}
                          && p.loadedSource(2) == board.sourceFor(2) && p.playedUs(2) > 0;
            });
            return playing;
        }(),
        10000);
    board.playIndex(4);
    board.inspect([&board](SoundPlayers &p) {
        QCOMPARE(p.loadedSource(4), board.sourceFor(4));
        QVERIFY(p.isPlaying(4));
    });
}

// On the audio thread too, the background starts when the opening sound ends.
void TestSoundBoard::backgroundFollowsTheOpeningOnTheAudioThread()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav::tone(150));
    tree.write("media/01.wav", wav::tone(150));
    SoundBoard board(tree.root(), nullptr);
    board.playIndex(1);
    const auto backgroundStarted = [&board] {
        bool started = false;
        board.inspect([&started, &board](SoundPlayers &p) {
            started = p.isPlaying(0) && p.loadedSource(0) == board.sourceFor(0);
        });
        return started;
    };
    QTRY_VERIFY_WITH_TIMEOUT(backgroundStarted(), 10000);
}

void TestSoundBoard::effectPlaysFromItsFile()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/04.wav", wav::tone(2000));
    SoundPlayers board(tree.root());
    board.playEffect(4);
    QCOMPARE(board.loadedSource(4), QUrl::fromLocalFile(QFileInfo(tree.path("media/04.wav")).absoluteFilePath()));
    QCOMPARE(sounding(board), QList<int>{4});
    QTRY_VERIFY_WITH_TIMEOUT(board.playedUs(4) > 300000, 10000);

    // A second click starts it again from the start.
    board.playEffect(4);
    QVERIFY(board.isPlaying(4));
    QVERIFY(board.playedUs(4) < 300000);
    board.clearAll();
    QCOMPARE(sounding(board), QList<int>{});
    board.playEffect(4);
    QCOMPARE(sounding(board), QList<int>{4});

    // Played out, the effect ends by itself and nothing follows it.
    board.clearAll();
    tree.write("media/04.wav", wav::tone(100));
    board.playEffect(4);
    QVERIFY(board.isPlaying(4));
    QTRY_VERIFY_WITH_TIMEOUT(!board.isPlaying(4), 10000);
    QTest::qWait(300);
    QCOMPARE(sounding(board), QList<int>{});
}

// The opening's end starts the background, which then loops without end.
void TestSoundBoard::backgroundFollowsOpeningAndLoops()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav::tone(150));   // the content decides, not the name
    tree.write("media/01.wav", wav::tone(150));
    SoundPlayers board(tree.root());

    board.playEffect(1);
    QVERIFY(!board.isPlaying(0));
    QTRY_VERIFY_WITH_TIMEOUT(board.isPlaying(0), 10000);
    QCOMPARE(board.loadedSource(0), board.sourceFor(0));
    // Many lengths of the track later it still sounds.
    QTRY_VERIFY_WITH_TIMEOUT(board.playedUs(0) > 8 * 150000, 20000);
    QVERIFY(board.isPlaying(0));
}

void TestSoundBoard::clearStopsTheLoopForGood()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav::tone(150));
    SoundPlayers board(tree.root());
    board.playBackground();
    QVERIFY(board.isPlaying(0));
    QTRY_VERIFY_WITH_TIMEOUT(board.playedUs(0) > 0, 10000);

    board.clearAll();
    QVERIFY(!board.isPlaying(0));
    QTest::qWait(600);   // several lengths of the track
    QVERIFY(!board.isPlaying(0));

    board.playBackground();
    QCOMPARE(board.loadedSource(0), board.sourceFor(0));
    QVERIFY(board.isPlaying(0));
}

// The background's start at the opening's end is queued; a clear in between
// must not be undone by it.
void TestSoundBoard::clearWinsOverAPendingRestart()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("media/00.mp3", wav::tone(150));
    tree.write("media/01.wav", wav::tone(60000));
    SoundPlayers board(tree.root());
    board.playEffect(1);
    board.soundEnded(1);
    board.clearAll();
    QCoreApplication::processEvents();
    QVERIFY(!board.isPlaying(0));

    board.soundEnded(1);
    QTRY_VERIFY(board.isPlaying(0));
}

// A missing or damaged file makes no sound and no error; once a playable
// file is there, the number plays again.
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
        QVERIFY(board.loadedSource(i).isEmpty());
    QCOMPARE(sounding(board), QList<int>{});
    board.clearAll();

    tree.write("media/03.wav", wav::tone(1000));
    board.playEffect(3);
    QCOMPARE(sounding(board), QList<int>{3});
    QTRY_VERIFY_WITH_TIMEOUT(board.playedUs(3) > 0, 10000);
    // Damaged after it played: silent again, the old sound is not kept.
    tree.write("media/03.wav", junk);
    board.playEffect(3);
    QVERIFY(board.loadedSource(3).isEmpty());
    QCOMPARE(sounding(board), QList<int>{});
}

// What the scene's tests read through the view: refused requests do not count,
// a clear starts afresh, and the record stays small.
void TestSoundBoard::playedListsWhatSoundedSinceTheLastClear()
{
    TempModules tree{TempModules::Contents::Empty};
    for (const char *f : kAllFiles)
        tree.write(f, wav::tone(100));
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
