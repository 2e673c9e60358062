#include "SoundPlayers.h"

#include <QAudioOutput>
#include <QFileInfo>

namespace {
const char *const kFiles[SoundPlayers::kPlayers] = {"00.mp3", "01.wav", "02.wav", "03.wav", "04.wav"};
}

SoundPlayers::SoundPlayers(const QString &modulesRoot, QObject *parent)
    : QObject(parent), root(modulesRoot)
{
}

QMediaPlayer *SoundPlayers::createPlayer(int index)
{
    auto *player = new QMediaPlayer(this);
    player->setAudioOutput(new QAudioOutput(player));
    players[size_t(index)] = player;

    // The background restarts when it ends, and starts when the opening sound ends.
    // Queued, so a player is not re-sourced inside its own notification; a
    // clearAll() in between wins.
    if (index == 0 || index == 1) {
        connect(player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status != QMediaPlayer::EndOfMedia)
                        return;
                    const quint64 cleared = clearCount;
                    QMetaObject::invokeMethod(this, [this, cleared] {
                        if (cleared == clearCount)
                            playBackground();
                    }, Qt::QueuedConnection);
                });
    }
    return player;
}

QMediaPlayer *SoundPlayers::player(int index) const
{
    if (index < 0 || index >= kPlayers)
        return nullptr;
    return players[size_t(index)];
}

QUrl SoundPlayers::sourceFor(const QString &root, int index)
{
    if (index < 0 || index >= kPlayers)
        return {};
    return QUrl::fromLocalFile(QFileInfo(root + QStringLiteral("/media/") + QLatin1String(kFiles[index]))
                                   .absoluteFilePath());
}

// Once GStreamer has failed on a file, every state change of that pipeline
// waits a second for an answer that never comes; a fresh player costs little.
QMediaPlayer *SoundPlayers::readyPlayer(int index)
{
    QMediaPlayer *p = players[size_t(index)];
    if (!p)
        return createPlayer(index);
    if (p->error() == QMediaPlayer::NoError && p->mediaStatus() != QMediaPlayer::InvalidMedia)
        return p;
    p->disconnect(this);
    delete p;
    return createPlayer(index);
}

void SoundPlayers::clearPlayer(int index)
{
    QMediaPlayer *p = players[size_t(index)];
    if (!p)
        return;
    readyPlayer(index)->stop();
}

// From the start, with the source given once per player: GStreamer's WAV
// parser has held a lock for good inside setSource() (with no sound server),
// so a click only stops and plays again.
void SoundPlayers::start(int index)
{
    QMediaPlayer *p = readyPlayer(index);
    const QUrl source = sourceFor(index);
    if (p->source() != source)
        p->setSource(source);
    else
        p->stop();
    p->play();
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
        clearPlayer(i);
}
