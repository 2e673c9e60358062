#include "SoundPlayers.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>


namespace {
const char *const kFiles[SoundPlayers::kPlayers] = {"00.mp3", "01.wav", "02.wav", "03.wav", "04.wav"};
// Each sound is written to the server this far ahead and topped up four
// times as often. Pushed, not pulled: a pulled sink wakes 50 times a second,
// and a burst of pulled restarts left a stream that never played.
constexpr int kAheadMs = 1000;
// After its last sample, an effect's stream stays open this long, so the
// server plays what it holds before the stream closes.
constexpr int kTailMs = 500;
} // namespace

SoundPlayers::SoundPlayers(const QString &modulesRoot, QObject *parent)
    : QObject(parent), root(modulesRoot)
{
    topUpTimer.setInterval(kAheadMs / 4);
    connect(&topUpTimer, &QTimer::timeout, this, &SoundPlayers::topUp);
    for (int i = 1; i < kPlayers; ++i) {
        QTimer &end = voices[size_t(i)].end;
        end.setParent(this);   // moves to the audio thread with us
        end.setSingleShot(true);
        connect(&end, &QTimer::timeout, this, [this, i] { soundEnded(i); });
    }
}

SoundPlayers::~SoundPlayers()
{
    for (int i = 0; i < kPlayers; ++i)
        stop(i);
}

QUrl SoundPlayers::sourceFor(const QString &root, int index)
{
    if (index < 0 || index >= kPlayers)
        return {};
    return QUrl::fromLocalFile(QFileInfo(root + QStringLiteral("/media/") + QLatin1String(kFiles[index]))
                                   .absoluteFilePath());
}

QUrl SoundPlayers::loadedSource(int index) const
{
    return index >= 0 && index < kPlayers ? voices[size_t(index)].source : QUrl();
}

bool SoundPlayers::isPlaying(int index) const
{
    return index >= 0 && index < kPlayers && voices[size_t(index)].playing;
}

qint64 SoundPlayers::playedUs(int index) const
{
    if (!isPlaying(index) || !voices[size_t(index)].sink)
        return 0;
    return voices[size_t(index)].sink->processedUSecs();
}

// Decodes the file when it is new or changed; a file that cannot be decoded
// leaves the number silent until it changes.
bool SoundPlayers::load(int index)
{
    Voice &v = voices[size_t(index)];
    const QUrl url = sourceFor(index);
    const QFileInfo file(url.toLocalFile());
    if (file.exists() && file.size() == v.fileSize && file.lastModified() == v.modified)
        return v.pcm.has_value();
    stop(index);
    delete v.sink;
    v.sink = nullptr;
    v.fileSize = file.exists() ? file.size() : -1;
    v.modified = file.lastModified();
    v.pcm = v.fileSize < 0 ? std::nullopt : decodeSoundFile(url.toLocalFile());
    v.source = v.pcm ? url : QUrl();
    return v.pcm.has_value();
}

void SoundPlayers::start(int index)
{
    // Nowhere to play: nothing is decoded (the background alone is 2 MB).
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || !load(index))
        return;
    Voice &v = voices[size_t(index)];
    if (!v.sink) {
        v.sink = new QAudioSink(output, v.pcm->format(), this);
        v.sink->setBufferSize(v.pcm->format().bytesForDuration(kAheadMs * 1000));
    }
    stop(index);
    v.input = v.sink->start();
    if (!v.input)
        return;
    v.at = 0;
    v.playing = true;
    if (index != 0)
        v.end.start(int(v.pcm->durationUs() / 1000));
    topUp();
    topUpTimer.start();
}

// Writes each sounding track on from where it stands; the background round
// and round.
void SoundPlayers::topUp()
{
    bool more = false;
    for (int i = 0; i < kPlayers; ++i) {
        Voice &v = voices[size_t(i)];
        if (!v.playing || !v.input)
            continue;
        const QByteArray &samples = v.pcm->samples;
        qint64 room = v.sink->bytesFree();
        while (room > 0 && v.at < samples.size()) {
            const qint64 written = v.input->write(samples.constData() + v.at,
                                                  qMin(room, qint64(samples.size()) - v.at));
            if (written <= 0)
                break;
            room -= written;
            v.at += written;
            if (i == 0 && v.at == samples.size())
                v.at = 0;
        }
        more = more || v.at < samples.size();
    }
    if (!more)
        topUpTimer.stop();
}

void SoundPlayers::stop(int index)
{
    Voice &v = voices[size_t(index)];
    v.playing = false;
    v.end.stop();
    v.input = nullptr;   // the sink's own, gone with its stop
    if (v.sink)
        v.sink->stop();
}

// The opening's end starts the background. Queued, so nothing is restarted
// inside the end's own notification; a clearAll() in between wins. The
// stream closes once the server has played what it holds: an open stream
// keeps the server and this thread busy with timing updates.
void SoundPlayers::soundEnded(int index)
{
    if (index < 1 || index >= kPlayers)
        return;
    Voice &v = voices[size_t(index)];
    v.playing = false;
    if (index == 1) {
        const quint64 cleared = clearCount;
        QMetaObject::invokeMethod(this, [this, cleared] {
            if (cleared == clearCount)
                playBackground();
        }, Qt::QueuedConnection);
    }
    const quint64 ends = ++v.ends;
    QTimer::singleShot(kTailMs, this, [this, index, ends] {
        Voice &ended = voices[size_t(index)];
        if (!ended.playing && ended.ends == ends)
            stop(index);
    });
}

void SoundPlayers::playEffect(int index)
{
    if (index < 1 || index >= kPlayers)
        return;
    start(index);
}

void SoundPlayers::playBackground()
{
    start(0);
}

void SoundPlayers::clearAll()
{
    ++clearCount;
    for (int i = 0; i < kPlayers; ++i)
        stop(i);
}
