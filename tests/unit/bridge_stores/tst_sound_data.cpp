// Decoding the interface sounds into PCM: WAV by its chunks, MP3 through
// mpg123, and every damaged file a defined empty result.
#include "SoundData.h"
#include "WavFiles.h"

#include <QFile>
#include <QtTest>

using namespace wav;

// Feeds decodeSound byte arrays built in memory, plus the shipped MP3 read from the source tree.
// It checks rate, channels and the exact 16-bit samples, or an empty optional for damaged input.
class TestSoundData : public QObject
{
    Q_OBJECT
private slots:
    void wav_data();
    void wav();
    void damagedGivesNothing_data();
    void damagedGivesNothing();
    void shippedBackgroundDecodes();
    void cutMp3KeepsWhatIsThere();
};

void TestSoundData::wav_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("pcm");   // native 16-bit, little-endian here

    const QByteArray tone = samples16({0, 1000, -1000, 32767, -32768, 5});
    QTest::newRow("16-bit mono") << riff(chunk("fmt ", fmt(1, 1, 44100, 16)) + chunk("data", tone))
                                 << 44100 << 1 << tone;
    // tone holds 6 samples, 12 bytes. Its first 10 bytes leave 5 samples, and a stereo frame takes
    // 4 bytes, so only 2 whole frames (8 bytes) come back.
    QTest::newRow("16-bit stereo, odd last frame cut")
        << riff(chunk("fmt ", fmt(1, 2, 22050, 16)) + chunk("data", tone.left(10)))
        << 22050 << 2 << tone.left(8);
    // Unsigned 8-bit samples are centred and shifted: 0x80 gives 0, 0xFF gives 127 << 8, and 0x00
    // gives -128 << 8.
    QTest::newRow("8-bit unsigned widened")
        << riff(chunk("fmt ", fmt(1, 1, 8000, 8)) + chunk("data", QByteArray("\x80\xff\x00", 3)))
        << 8000 << 1 << samples16({0, 127 << 8, -128 << 8});
    // "abc" and "x" have odd sizes, which RIFF follows with a pad byte. The decoder must skip that
    // byte, or the next chunk's id would be read one byte off.
    QTest::newRow("chunks before and between, odd ones padded")
        << riff(chunk("LIST", "abc") + chunk("fmt ", fmt(1, 1, 16000, 16)) + chunk("fact", "x")
                + chunk("data", tone))
        << 16000 << 1 << tone;
    // Format tag 0xFFFE with its 22-byte extension: 16 valid bits, a channel mask and a 16-byte
    // sub-format starting with 1. It must decode like plain PCM.
    QByteArray extensible = fmt(0xFFFE, 1, 48000, 16) + u16(22) + u16(16) + u32(4) + u16(1)
                            + QByteArray(14, '\0');
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensible) + chunk("data", tone))
                                    << 48000 << 1 << tone;
    // A size beyond the end (a file cut short while written): what is there.
    QTest::newRow("data size past the end")
        << riff(chunk("fmt ", fmt(1, 1, 44100, 16)) + chunk("data", tone, 0xFFFFFFF0u))
        << 44100 << 1 << tone;
}

void TestSoundData::wav()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QByteArray, pcm);
    const std::optional<SoundPcm> sound = decodeSound(file);
    QVERIFY(sound);
    QCOMPARE(sound->sampleRate, rate);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->samples, pcm);
    QCOMPARE(sound->format().sampleFormat(), QAudioFormat::Int16);
    // Int16 frames take 2 bytes per channel, so 4 for stereo.
    QCOMPARE(sound->format().bytesPerFrame(), 2 * channels);
}

void TestSoundData::damagedGivesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray tone = samples16({1, 2, 3, 4});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("RIFF header only") << QByteArray("RIFF\x04\0\0\0WAVE", 12);
    QTest::newRow("data before fmt") << riff(chunk("data", tone) + chunk("fmt ", fmt(1, 1, 44100, 16)));
    QTest::newRow("float samples") << riff(chunk("fmt ", fmt(3, 1, 44100, 32)) + chunk("data", tone));
    QTest::newRow("24-bit") << riff(chunk("fmt ", fmt(1, 1, 44100, 24)) + chunk("data", tone));
    QTest::newRow("no channels") << riff(chunk("fmt ", fmt(1, 0, 44100, 16)) + chunk("data", tone));
    QTest::newRow("rate zero") << riff(chunk("fmt ", fmt(1, 1, 0, 16)) + chunk("data", tone));
    QTest::newRow("fmt cut short") << riff(chunk("fmt ", fmt(1, 1, 44100, 16).left(10)));
    // A data chunk with no samples gives no result at all, not an empty sound.
    QTest::newRow("empty data") << riff(chunk("fmt ", fmt(1, 1, 44100, 16)) + chunk("data", {}));
    // The oversized chunk here is LIST, before data, so skipping it runs past the end and no data
    // chunk is found. An oversized data chunk, by contrast, still yields its bytes.
    QTest::newRow("chunk size past the end, no data")
        << riff(chunk("fmt ", fmt(1, 1, 44100, 16)) + chunk("LIST", "ab", 0x7FFFFFFF) + chunk("data", tone));
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) >> 3);
    QTest::newRow("noise") << noise;
    QTest::newRow("text") << QByteArray("this is not a sound file\n").repeated(100);
}

void TestSoundData::damagedGivesNothing()
{
    QFETCH(QByteArray, file);
    QVERIFY(!decodeSound(file));
}

// The shipped background: 64 kbit/s mono at 44.1 kHz, some 24 seconds.
void TestSoundData::shippedBackgroundDecodes()
{
    const QString path = QStringLiteral(KORVAN_SOURCE_MODULES "/media/00.mp3");
    const std::optional<SoundPcm> sound = decodeSoundFile(path);
    QVERIFY(sound);
    QCOMPARE(sound->sampleRate, 44100);
    QCOMPARE(sound->channels, 1);
    const double seconds = sound->durationUs() / 1e6;
    // At a constant 64 kbit/s, seconds are bytes × 8 / 64000, so a 192,000-byte file gives 24 s.
    // The decoded length must fall within half a second of that.
    const double expected = QFileInfo(path).size() * 8 / 64000.0;
    QVERIFY2(qAbs(seconds - expected) < 0.5, qPrintable(QString::number(seconds)));
    // Fewer than half the PCM bytes may be zero, so a decode that yields silence fails.
    QVERIFY(sound->samples.count('\0') < sound->samples.size() / 2);   // not silence
    QVERIFY(!decodeSoundFile(path + QStringLiteral(".missing")));
}

// A file cut in half (a broken copy): the first half plays.
void TestSoundData::cutMp3KeepsWhatIsThere()
{
    QFile f(QStringLiteral(KORVAN_SOURCE_MODULES "/media/00.mp3"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    const std::optional<SoundPcm> full = decodeSound(whole);
    const std::optional<SoundPcm> half = decodeSound(whole.left(whole.size() / 2));
    QVERIFY(full && half);
    // The half file must decode to between 40 and 60 percent of the full length, and its samples
    // must be an exact prefix of the full decode.
    QVERIFY(half->durationUs() > full->durationUs() * 4 / 10);
    QVERIFY(half->durationUs() < full->durationUs() * 6 / 10);
    QCOMPARE(half->samples, full->samples.left(half->samples.size()));
}

QTEST_GUILESS_MAIN(TestSoundData)
#include "tst_sound_data.moc"
